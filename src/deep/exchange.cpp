/*
 * Decides whether a move reaches a threshold through the captures it starts on its target square,
 * leaving the board itself unchanged. Two cheap tests settle the clear cases. Otherwise a loop
 * lets the sides take in turn, tracking only a swap balance, a result flag and an occupancy that
 * shrinks with each taker.
 */
#include "deep/exchange.h"

#include "board/slider_attacks.h"
#include "board/tables.h"

namespace deep {

namespace {

Bitmask Attackers_to(const Bitboard& b, int s, Bitmask occupied) {
    const auto& w = b.white_piece;
    const auto& k = b.black_piece;
    const Bitmask straight = w[Rook] | w[Queen] | k[Rook] | k[Queen];
    const Bitmask diagonal = w[Bishop] | w[Queen] | k[Bishop] | k[Queen];
    // Pawn lookups are reversed: the squares a white pawn takes s from are those a black pawn on s
    // would attack.
    return (black_pawn_attack[s] & w[Pawn]) | (white_pawn_attack[s] & k[Pawn]) |
           (knight_attack[s] & (w[Knight] | k[Knight])) | (king_attack[s] & (w[King] | k[King])) |
           (Rook_attacks(s, occupied) & straight) | (Bishop_attacks(s, occupied) & diagonal);
}

}  // namespace

template <Color Us>
bool Exchange_at_least(const Bitboard& b, Move move, int threshold) {
    const int kind = Move_kind_of(move);
    // Castling moves nothing into danger the generator has not checked.
    if (kind == kind_castling_queen || kind == kind_castling_king) return threshold <= 0;
    const int from = From_coord(move), to = To_coord(move);
    const int promoted = Promotion_piece(move);
    // swap: what the side that just took stands to lose, less what it already gained.
    int swap = exchange_value[Captured_name(move)] - threshold;
    if (promoted) swap += exchange_value[promoted] - exchange_value[Pawn];
    if (swap < 0) return false;
    swap = (promoted ? exchange_value[promoted] : exchange_value[Move_name(move)]) - swap;
    // Even losing the moved piece keeps the threshold: knight takes knight at threshold 0 gives
    // 320 - 320 = 0.
    if (swap <= 0) return true;

    // Clearing the origin keeps the mover from taking again and opens the lines behind it.
    Bitmask occupied = b.all_piece ^ coord_mask[from] ^ coord_mask[to];
    if (kind == kind_taking_passage) occupied ^= coord_mask[Us == White ? to - 8 : to + 8];
    Bitmask attackers = Attackers_to(b, to, occupied);
    const Bitmask straight =
        b.white_piece[Rook] | b.white_piece[Queen] | b.black_piece[Rook] | b.black_piece[Queen];
    const Bitmask diagonal =
        b.white_piece[Bishop] | b.white_piece[Queen] | b.black_piece[Bishop] | b.black_piece[Queen];
    Color side = Us;
    int result = 1;  // whether Us comes out at or above the threshold, as things stand
    for (;;) {
        side = Opponent(side);
        attackers &= occupied;
        const Bitmask own = attackers & (side == White ? b.all_white_piece : b.all_black_piece);
        if (!own) break;
        result ^= 1;
        const auto& pieces = side == White ? b.white_piece : b.black_piece;
        int code = Pawn;
        Bitmask found = 0;
        for (; code <= King; ++code)
            if ((found = own & pieces[code])) break;
        if (code == King) {
            // The king takes only when the other side has nothing left to take back with.
            const Bitmask others = attackers & ~own;
            return (others ? result ^ 1 : result) != 0;
        }
        swap = exchange_value[code] - swap;
        // Using result as the bound gives ties to Us. Rook takes a pawn guarded by a pawn,
        // threshold 0: swap runs 100, 400, then 100 - 400 = -300, below 0, so the answer is false.
        if (swap < result) break;
        occupied ^= found & (0 - found);
        // Only a taker that stood on a line to the square can uncover a slider behind it; a knight
        // never does.
        if (code == Pawn || code == Bishop || code == Queen)
            attackers |= Bishop_attacks(to, occupied) & diagonal;
        if (code == Rook || code == Queen) attackers |= Rook_attacks(to, occupied) & straight;
    }
    return result != 0;
}

template bool Exchange_at_least<White>(const Bitboard&, Move, int);
template bool Exchange_at_least<Black>(const Bitboard&, Move, int);

}  // namespace deep
