/*
 * Scores a position from White's side as a middlegame sum and an ending sum, then blends the two
 * by the material left. Evaluate_white first puts both sides' pawn attacks and king zones in an
 * Eval_state; the piece terms record there what each side attacks, and the king and threat terms
 * read those records afterwards. The terms are templates on the colour: each returns a sum from
 * its own side's view, and Black's is subtracted from White's. Their weights pass through Add,
 * which also counts them in eval_trace when that is set; the king danger is noted there
 * separately.
 */
#include "deep/deep_eval.h"

#include <cstdlib>

#include "board/slider_attacks.h"
#include "board/tables.h"
#include "deep/eval_weights.h"

namespace deep {

namespace {

constexpr Bitmask File_mask(int f) {
    return file_a_squares << f;
}

constexpr Bitmask Rank_mask(int r) {
    return Bitmask{0xFF} << (8 * r);
}

constexpr Bitmask Adjacent_files(int f) {
    return (f > 0 ? File_mask(f - 1) : 0) | (f < 7 ? File_mask(f + 1) : 0);
}

// The squares in front of s for Us, on its file.
template <Color Us>
constexpr Bitmask Forward_file(int s) {
    const int f = s & 7, r = s >> 3;
    Bitmask m = 0;
    if constexpr (Us == White) {
        for (int k = r + 1; k < 8; ++k)
            m |= Bitmask{1} << (8 * k + f);
    } else {
        for (int k = r - 1; k >= 0; --k)
            m |= Bitmask{1} << (8 * k + f);
    }
    return m;
}

template <Color Us>
struct Forward_tables {
    Bitmask file[64];             // in front, on the file
    Bitmask passed[64];           // in front, on the file and the two beside it
    Bitmask behind_adjacent[64];  // beside and behind, where a defending pawn would stand
};

// The squares behind s for Us are those in front of it for Them, so the same helper builds both.
// For White on e4, behind_adjacent holds d1 to d4 and f1 to f4. The file tests keep s - 1 and s +
// 1 from wrapping to the neighbouring rank.
template <Color Us>
constexpr Forward_tables<Us> Make_forward() {
    Forward_tables<Us> t{};
    for (int s = 0; s < 64; ++s) {
        const int f = s & 7;
        t.file[s] = Forward_file<Us>(s);
        Bitmask sides = 0;
        if (f > 0) sides |= Forward_file<Us>(s - 1);
        if (f < 7) sides |= Forward_file<Us>(s + 1);
        t.passed[s] = t.file[s] | sides;
        constexpr Color Them = Opponent(Us);
        Bitmask back = 0;
        if (f > 0) back |= Forward_file<Them>(s - 1) | (Bitmask{1} << (s - 1));
        if (f < 7) back |= Forward_file<Them>(s + 1) | (Bitmask{1} << (s + 1));
        t.behind_adjacent[s] = back;
    }
    return t;
}

constexpr Forward_tables<White> white_forward = Make_forward<White>();
constexpr Forward_tables<Black> black_forward = Make_forward<Black>();

template <Color Us>
constexpr const Forward_tables<Us>& Forward() {
    if constexpr (Us == White)
        return white_forward;
    else
        return black_forward;
}

// 0 is the side's own back rank and 7 the rank its pawns promote on, for either colour.
template <Color Us>
constexpr int Relative_rank(int s) {
    return Us == White ? s >> 3 : 7 - (s >> 3);
}

// Exclusive-or with 56 flips the rank and keeps the file, so one table of square weights serves
// both colours: e7 (52) for Black reads the entry of e2 (12).
template <Color Us>
constexpr int Relative_square(int s) {
    return Us == White ? s : s ^ 56;
}

// Pawns on the edge file are masked off before each shift, or they would wrap round the board: a2
// (8) shifted by 7 would land on h2 (15). A square attacked by two pawns is still a single bit.
template <Color Us>
inline Bitmask Pawn_attacks_of(Bitmask pawns) {
    if constexpr (Us == White)
        return (pawns & ~file_a_squares) << 7 | (pawns & ~file_h_squares) << 9;
    else
        return (pawns & ~file_a_squares) >> 9 | (pawns & ~file_h_squares) >> 7;
}

template <Color Us>
inline Bitmask Push(Bitmask set) {
    if constexpr (Us == White)
        return set << 8;
    else
        return set >> 8;
}

// The number of king moves between two squares on an empty board: the larger of the file and rank
// differences.
int Distance(int a, int b) {
    const int df = std::abs((a & 7) - (b & 7)), dr = std::abs((a >> 3) - (b >> 3));
    return df > dr ? df : dr;
}

}  // namespace

// One pointer shared by all threads, and the counts are plain additions, so it may be set only
// while a single thread evaluates.
Eval_trace* eval_trace = nullptr;

namespace {

// Adds a weight `count` times to one side's sum, and notes it for the tuner when it listens.
template <Color Us>
inline void Add(Pair& p, const Pair& weight, int count = 1) {
    // The sum is from the view of Us but the counts are White's less Black's, hence the sign. Pass
    // the member of eval_weights itself as the weight, since Pair_index places it within that
    // struct.
    p += weight * count;
    if (eval_trace)
        eval_trace->counts[Pair_index(eval_weights, weight)] += Us == White ? count : -count;
}

// What one side's pieces attack, filled while its terms are counted and read by the other's.
struct Side_attacks {
    Bitmask pawns;
    Bitmask all;          // every piece, pawns and king included
    Bitmask by_piece[7];  // by piece code, knights to queens
};

// Must start zeroed, because the piece terms only add to it. The entries under a colour are
// complete once that colour's Pieces_terms has returned.
struct Eval_state {
    Side_attacks attacks[2];
    Bitmask king_zone[2];  // by the colour of the king
    int attack_units[2];   // on the zone of the other side's king, by the attacker's colour
    int attackers[2];
};

// Placement, mobility and the attacks of the pieces of Us; the pawns' attacks of both sides
// are already known.
template <Color Us>
Pair Pieces_terms(const Bitboard& b, Eval_state& st) {
    constexpr Color Them = Opponent(Us);
    const Eval_weights& w = eval_weights;
    const auto& own = Pieces_of<Us>(b);
    const auto& their = Pieces_of<Them>(b);
    const Bitmask occupied = b.all_piece;
    const Bitmask own_all = All_of<Us>(b);
    // Mobility counts captures and empty squares alike, but no square held by an own piece or
    // attacked by an enemy pawn.
    const Bitmask open = ~own_all & ~st.attacks[Them].pawns;
    const Bitmask their_zone = st.king_zone[Them];
    Side_attacks& att = st.attacks[Us];
    Pair p{0, 0};

    // One zone square hit adds the piece's weight once and each further one adds half of it again:
    // a weight of 4 with three squares hit gives 4 * 4 / 2 = 8. A piece counts as one attacker
    // however many squares it hits. Without an enemy king the zone is empty and nothing is added.
    const auto zone_hit = [&](Bitmask reach, int code) {
        if (reach & their_zone) {
            st.attack_units[Us] +=
                w.king_attack_units[code] * (1 + Bit_count(reach & their_zone)) / 2;
            ++st.attackers[Us];
        }
    };

    const auto& fw = Forward<Us>();
    // Squares on the enemy's half an own pawn guards and no enemy pawn can ever attack.
    const auto outpost = [&](int s) {
        // Relative ranks 3 to 5 are the fourth to the sixth. Taking the file out of passed leaves
        // the two neighbouring files ahead, the only squares from which an enemy pawn could come
        // to attack s.
        const int r = Relative_rank<Us>(s);
        return r >= 3 && r <= 5 && (st.attacks[Us].pawns & (Bitmask{1} << s)) &&
               !(fw.passed[s] & ~fw.file[s] & their[Pawn]);
    };
    // Moving the pawns one step the enemy's way gives the squares right behind them: a white pawn
    // on e4 marks e3.
    const Bitmask own_pawns_behind = Push<Them>(own[Pawn]);
    Add<Us>(p, w.minor_behind_pawn, Bit_count((own[Knight] | own[Bishop]) & own_pawns_behind));
    // Clearing the lowest set bit each round visits every knight once; the loops below work the
    // same way.
    for (Bitmask set = own[Knight]; set; set &= set - 1) {
        const int s = Bit_scan_forward(set);
        const Bitmask reach = knight_attack[s];
        Add<Us>(p, w.square[Knight][Relative_square<Us>(s)]);
        // The count is the index, so the mobility tables need an entry for every possible reach:
        // up to 8 for a knight, 13 for a bishop, 14 for a rook and 27 for a queen.
        Add<Us>(p, w.knight_mobility[Bit_count(reach & open)]);
        if (outpost(s)) Add<Us>(p, w.knight_outpost);
        att.by_piece[Knight] |= reach;
        att.all |= reach;
        zone_hit(reach, Knight);
    }
    for (Bitmask set = own[Bishop]; set; set &= set - 1) {
        const int s = Bit_scan_forward(set);
        // Seen through own queens: a battery.
        const Bitmask reach = Bishop_attacks(s, occupied & ~own[Queen]);
        Add<Us>(p, w.square[Bishop][Relative_square<Us>(s)]);
        Add<Us>(p, w.bishop_mobility[Bit_count(reach & open)]);
        if (outpost(s)) Add<Us>(p, w.bishop_outpost);
        att.by_piece[Bishop] |= reach;
        att.all |= reach;
        zone_hit(reach, Bishop);
    }
    for (Bitmask set = own[Rook]; set; set &= set - 1) {
        const int s = Bit_scan_forward(set);
        // Rooks look through own queens and other own rooks, so of two doubled rooks the rear one
        // also attacks what lies beyond the front one. The squares of those own pieces stay in
        // reach, where they count as defended, though not as mobility.
        const Bitmask reach = Rook_attacks(s, occupied & ~own[Queen] & ~own[Rook]);
        Add<Us>(p, w.square[Rook][Relative_square<Us>(s)]);
        Add<Us>(p, w.rook_mobility[Bit_count(reach & open)]);
        const Bitmask file = File_mask(s & 7);
        if (!(file & own[Pawn]))
            Add<Us>(p, (file & their[Pawn]) ? w.rook_half_open_file : w.rook_open_file);
        // The bonus needs a target: enemy pawns on that rank or the enemy king on its back rank.
        // The masks take absolute ranks, so Black's seventh is rank index 1 and its eighth is 0.
        if (Relative_rank<Us>(s) == 6) {
            const Bitmask seventh = Rank_mask(s >> 3);
            const Bitmask eighth = Rank_mask(Us == White ? 7 : 0);
            if ((seventh & their[Pawn]) || (eighth & their[King])) Add<Us>(p, w.rook_seventh);
        }
        att.by_piece[Rook] |= reach;
        att.all |= reach;
        zone_hit(reach, Rook);
    }
    for (Bitmask set = own[Queen]; set; set &= set - 1) {
        const int s = Bit_scan_forward(set);
        // Unlike the bishops and rooks above, a queen stops at every piece, own ones included.
        const Bitmask reach = Queen_attacks(s, occupied);
        Add<Us>(p, w.square[Queen][Relative_square<Us>(s)]);
        Add<Us>(p, w.queen_mobility[Bit_count(reach & open)]);
        att.by_piece[Queen] |= reach;
        att.all |= reach;
        zone_hit(reach, Queen);
    }
    if (Bit_count(own[Bishop]) >= 2) Add<Us>(p, w.bishop_pair);
    return p;
}

// Pawn structure and passed pawns of Us.
template <Color Us>
Pair Pawn_terms(const Bitboard& b) {
    constexpr Color Them = Opponent(Us);
    const Eval_weights& w = eval_weights;
    const Bitmask own = Pieces_of<Us>(b)[Pawn];
    const Bitmask their = Pieces_of<Them>(b)[Pawn];
    const Bitmask own_attacks = Pawn_attacks_of<Us>(own);
    const Bitmask their_attacks = Pawn_attacks_of<Them>(their);
    const auto& fw = Forward<Us>();
    const int own_king = Bit_scan_forward(Pieces_of<Us>(b)[King] | 1);
    const int their_king = Bit_scan_forward(Pieces_of<Them>(b)[King] | 1);
    Pair p{0, 0};
    for (Bitmask set = own; set; set &= set - 1) {
        const int s = Bit_scan_forward(set), f = s & 7;
        const int r = Relative_rank<Us>(s);
        Add<Us>(p, w.square[Pawn][Relative_square<Us>(s)]);
        // Only a pawn with an own pawn ahead of it is counted, so two on a file cost one penalty
        // and three cost two.
        if (fw.file[s] & own) Add<Us>(p, w.doubled_pawn);
        const bool isolated = !(Adjacent_files(f) & own);
        if (isolated) Add<Us>(p, w.isolated_pawn);
        const Bitmask beside =
            (f > 0 ? Bitmask{1} << (s - 1) : 0) | (f < 7 ? Bitmask{1} << (s + 1) : 0);
        // Either an own pawn guards this one or one stands right beside it; the file tests above
        // keep the neighbours on the same rank.
        const bool connected = (own_attacks & (Bitmask{1} << s)) || (beside & own);
        if (connected) Add<Us>(p, w.connected_pawn[r]);
        // A pawn on its last rank (a position set up so) has no square in front of it.
        if (r == 7) continue;
        // Backward: no pawn beside or behind on the next files, and its stop guarded by a pawn.
        const int stop = Us == White ? s + 8 : s - 8;
        // An isolated pawn is left out because it has had its own penalty. White pawns on d4 and
        // e3 against a black one on d5 make e3 backward: nothing supports it, and d5 guards e4.
        if (!isolated && !connected && !(fw.behind_adjacent[s] & own) &&
            (their_attacks & (Bitmask{1} << stop)))
            Add<Us>(p, w.backward_pawn);
        // An own pawn ahead also rules it out, so of doubled pawns only the front one can be
        // passed. An enemy pawn level with it on the next file does not stop it.
        if (!(fw.passed[s] & their) && !(fw.file[s] & own)) {
            Add<Us>(p, w.passed_pawn[r]);
            if (!(b.all_piece & (Bitmask{1} << stop))) Add<Us>(p, w.passed_free[r]);
            const int lead = Distance(their_king, stop) - Distance(own_king, stop);
            Add<Us>(p, w.passed_king_near[r], lead < -4 ? -4 : lead > 4 ? 4 : lead);
        }
    }
    return p;
}

// Needs the piece terms of both colours finished: it reads the other side's attacks and attacker
// counts as well as this side's attacks.
template <Color Us>
Pair King_terms(const Bitboard& b, const Eval_state& st) {
    constexpr Color Them = Opponent(Us);
    const Eval_weights& w = eval_weights;
    Pair p{0, 0};
    const Bitmask king = Pieces_of<Us>(b)[King];
    // Scanning an empty set would give 64, past the end of the square tables.
    if (!king) return p;
    const int k = Bit_scan_forward(king);
    Add<Us>(p, w.square[King][Relative_square<Us>(k)]);
    const Bitmask own_pawns = Pieces_of<Us>(b)[Pawn];
    // The shelter: own pawns on the king's three files, one or two ranks in front.
    const int f = k & 7;
    const Bitmask files = File_mask(f) | Adjacent_files(f);
    // For a white king on g1, front covers f2 to h3 and the second push extends the zone to f4, g4
    // and h4.
    const Bitmask front = Push<Us>(king_attack[k] | king);
    const Bitmask shelter_zone = (front | Push<Us>(front)) & files;
    const int shelter = Bit_count(shelter_zone & own_pawns);
    // The zone can hold more than three pawns, while the index stops at 3.
    Add<Us>(p, w.king_shelter[shelter > 3 ? 3 : shelter]);
    // A king on an edge file has two files to test instead of three. Enemy pawns make no
    // difference here.
    for (int file = f > 0 ? f - 1 : f; file <= (f < 7 ? f + 1 : f); ++file)
        if (!(File_mask(file) & own_pawns)) Add<Us>(p, w.king_open_file);
    // Checks the enemy can give on squares this side does not guard.
    {
        const Side_attacks& their = st.attacks[Them];
        const Bitmask safe = ~All_of<Them>(b) & ~st.attacks[Us].all;
        // Sliding attacks work both ways, so looking out from the king finds the squares from
        // which a bishop, rook or queen would give check. Each kind of piece scores at most once,
        // however many such squares it reaches.
        const Bitmask diagonal = Bishop_attacks(k, b.all_piece) & safe;
        const Bitmask straight = Rook_attacks(k, b.all_piece) & safe;
        Pair q{0, 0};
        if (knight_attack[k] & safe & their.by_piece[Knight]) Add<Them>(q, w.safe_check[Knight]);
        if (diagonal & their.by_piece[Bishop]) Add<Them>(q, w.safe_check[Bishop]);
        if (straight & their.by_piece[Rook]) Add<Them>(q, w.safe_check[Rook]);
        if ((diagonal | straight) & their.by_piece[Queen]) Add<Them>(q, w.safe_check[Queen]);
        // The checks were summed from the enemy's view, so that Add notes them under the right
        // sign, and count against this side.
        p -= q;
    }
    // The danger from the attackers of the zone, growing with their square.
    if (st.attackers[Them] >= 2 || (st.attackers[Them] == 1 && Pieces_of<Them>(b)[Queen])) {
        // Every attacker after the first adds 2. Two attackers with 6 units give 8, and 8 * 8 / 16
        // makes the danger four times the scale.
        const int units = st.attack_units[Them] + (st.attackers[Them] - 1) * 2;
        const int danger = units * units * w.king_danger_scale / 16;
        // The cap holds for the middlegame part alone: a danger of 1600 costs 1200 there and 200
        // in the ending.
        const Pair loss{danger < 1200 ? danger : 1200, danger / 8};
        p -= loss;
        if (eval_trace) eval_trace->danger += Us == White ? Pair{0, 0} - loss : loss;
    }
    return p;
}

// Enemy pieces under attack by lesser pieces, or attacked and not defended.
template <Color Us>
Pair Threat_terms(const Bitboard& b, const Eval_state& st) {
    constexpr Color Them = Opponent(Us);
    const Eval_weights& w = eval_weights;
    const auto& their = Pieces_of<Them>(b);
    const Side_attacks& att = st.attacks[Us];
    Pair p{0, 0};
    const Bitmask pieces = their[Knight] | their[Bishop] | their[Rook] | their[Queen];
    // Counts the pieces attacked and not their attackers, so a knight attacked by two pawns scores
    // once. One piece can score under several of these terms.
    Add<Us>(p, w.pawn_threat, Bit_count(att.pawns & pieces));
    const Bitmask by_minor = att.by_piece[Knight] | att.by_piece[Bishop];
    Add<Us>(p, w.minor_threat, Bit_count(by_minor & (their[Rook] | their[Queen])));
    Add<Us>(p, w.rook_threat, Bit_count(att.by_piece[Rook] & their[Queen]));
    // The pawns are added again because a side without a king never had them put into all.
    const Bitmask defended = st.attacks[Them].all | st.attacks[Them].pawns;
    Add<Us>(p, w.hanging, Bit_count(att.all & pieces & ~defended));
    return p;
}

// Endings the material alone cannot win are scaled down, in 64ths.
int Ending_scale(const Bitboard& b, int eg) {
    // An ending sum of 0 goes to Black, which does not matter for the score: any scale leaves it
    // 0.
    const Color strong = eg > 0 ? White : Black;
    const auto& s = strong == White ? b.white_piece : b.black_piece;
    const auto& o = strong == White ? b.black_piece : b.white_piece;
    const int strong_non_pawn = strong == White ? b.white_non_pawn : b.black_non_pawn;
    const int other_non_pawn = strong == White ? b.black_non_pawn : b.white_non_pawn;
    // A scale of 0 wipes out the ending part and 8 leaves an eighth of it. A side with 400 against
    // nothing gets 0; 800 against 400 gets 8.
    if (!s[Pawn]) {
        // Without pawns, a minor piece more is not enough.
        if (strong_non_pawn - other_non_pawn <= 400) return strong_non_pawn < 800 ? 0 : 8;
    }
    // Bishops of opposite colours with nothing else.
    if (strong_non_pawn == 400 && other_non_pawn == 400 && Bit_count(s[Bishop]) == 1 &&
        Bit_count(o[Bishop]) == 1) {
        // a1 is bit 0 and dark, so the lowest byte is 0x55 and the pattern alternates from rank to
        // rank.
        constexpr Bitmask dark = 0xAA55AA55AA55AA55ull;
        const bool strong_dark = (s[Bishop] & dark) != 0, other_dark = (o[Bishop] & dark) != 0;
        if (strong_dark != other_dark) return 24;
    }
    return 64;
}

}  // namespace

int Game_phase(const Bitboard& b) {
    // The full set gives 4 + 4 + 8 + 8 = 24. Promotions can exceed that, and without the cap the
    // ending's share, 24 - phase, would turn negative.
    const int phase = Bit_count(b.white_piece[Knight] | b.black_piece[Knight]) +
                      Bit_count(b.white_piece[Bishop] | b.black_piece[Bishop]) +
                      2 * Bit_count(b.white_piece[Rook] | b.black_piece[Rook]) +
                      4 * Bit_count(b.white_piece[Queen] | b.black_piece[Queen]);
    return phase > 24 ? 24 : phase;
}

// The early return for bare material comes before anything is traced, so eval_trace then stays as
// the caller left it.
int Evaluate_white(const Bitboard& b) {
    // No pawns and at most a minor piece a side: nobody can mate.
    if (!(b.white_piece[Pawn] | b.black_piece[Pawn]) && b.white_non_pawn <= 400 &&
        b.black_non_pawn <= 400)
        return 0;
    const Eval_weights& w = eval_weights;
    Eval_state st{};
    // Both colours' pawn attacks must be known before either side's pieces are counted, because
    // mobility leaves out squares the enemy pawns attack.
    st.attacks[White].pawns = Pawn_attacks_of<White>(b.white_piece[Pawn]);
    st.attacks[Black].pawns = Pawn_attacks_of<Black>(b.black_piece[Pawn]);
    for (const Color c : {White, Black}) {
        const Bitmask king = c == White ? b.white_piece[King] : b.black_piece[King];
        if (!king) continue;
        const int k = Bit_scan_forward(king);
        st.king_zone[c] = king_attack[k] | king;
        st.attacks[c].all = king_attack[k] | st.attacks[c].pawns;
    }
    Pair p{0, 0};
    for (int code = Pawn; code <= Queen; ++code) {
        Add<White>(p, w.material[code], Bit_count(b.white_piece[code]));
        Add<White>(p, w.material[code], -Bit_count(b.black_piece[code]));
    }
    p += Pawn_terms<White>(b) - Pawn_terms<Black>(b);
    // These two fill the attack records and so must both run before the king and threat terms;
    // which of them goes first makes no difference.
    p += Pieces_terms<White>(b, st);
    p -= Pieces_terms<Black>(b, st);
    p += King_terms<White>(b, st) - King_terms<Black>(b, st);
    p += Threat_terms<White>(b, st) - Threat_terms<Black>(b, st);
    const int phase = Game_phase(b);
    const int scale = Ending_scale(b, p.eg);
    if (eval_trace) {
        eval_trace->phase = phase;
        eval_trace->scale = scale;
    }
    const int eg = p.eg * scale / 64;
    // At phase 12 both parts weigh the same: 60 in the middlegame and 20 in the ending give 40.
    // The ending's scale leaves the middlegame part alone.
    return (p.mg * phase + eg * (24 - phase)) / 24;
}

template <Color Us>
int Evaluate(const Bitboard& b) {
    const int white = Evaluate_white(b);
    const Pair tempo = eval_weights.tempo;
    const int phase = Game_phase(b);
    const int edge = (tempo.mg * phase + tempo.eg * (24 - phase)) / 24;
    // The edge is added after the sign is turned, so it goes to the side to move whichever colour
    // that is.
    return (Us == White ? white : -white) + edge;
}

// The template's body is visible only here, so these two instantiations are what other callers
// link to.
template int Evaluate<White>(const Bitboard&);
template int Evaluate<Black>(const Bitboard&);

}  // namespace deep
