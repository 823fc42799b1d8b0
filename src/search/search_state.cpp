#include "search/search_state.h"

#include <cstdint>
#include <utility>

Search_state search_state;
bool stop_at_end_of_input;
std::int32_t best_from;
std::int32_t best_to;
std::int32_t history[64][64];
Move killer_1[Max_ply];
Move killer_2[Max_ply];
Move path_move[Max_ply];
std::uint64_t path_key[Max_ply];
PV_record best_line;

void History_add(Move move) {
    std::int32_t& entry = history[From_coord(move)][To_coord(move)];
    if (++entry <= 100000) return;
    // Halving keeps old cut-offs from outweighing new ones forever.
    for (auto& row : history) {
        for (std::int32_t& count : row)
            count /= 2;
    }
}

namespace {

// Exchange sort of [begin, end) by score, highest first. The order it leaves among equal
// scores is part of the engine's behaviour, so no other sort may replace it.
void Exchange_sort(Move_list& list, int begin, int end) {
    for (int i = begin; i < end; ++i) {
        // Entry i is kept in registers while the later entries are compared with it.
        Move move = list.moves[i];
        std::int32_t score = list.scores[i];
        // Once the entries after i are in order, no later pass exchanges anything.
        bool ordered = true;
        std::int32_t previous = INT32_MAX;
        for (int j = i + 1; j < end; ++j) {
            if (list.scores[j] > score) {
                std::swap(move, list.moves[j]);
                std::swap(score, list.scores[j]);
            }
            if (list.scores[j] > previous) ordered = false;
            previous = list.scores[j];
        }
        list.moves[i] = move;
        list.scores[i] = score;
        if (ordered) return;
    }
}

// Moves entry j to position p, shifting p .. j - 1 up by one.
void Lift_to(Move_list& list, int j, int p) {
    const Move move = list.moves[j];
    const std::int32_t score = list.scores[j];
    for (int k = j; k > p; --k) {
        list.moves[k] = list.moves[k - 1];
        list.scores[k] = list.scores[k - 1];
    }
    list.moves[p] = move;
    list.scores[p] = score;
}

// Brings the first entry from position p on that equals move to position p, if any.
bool Bring_to(Move_list& list, Move move, int p) {
    for (int j = p; j < list.move_count; ++j) {
        if (list.moves[j] == move) {
            Lift_to(list, j, p);
            return true;
        }
    }
    return false;
}

}  // namespace

void Sort_captures(Move_list& list) {
    Exchange_sort(list, 0, list.capture_count);
}

void Sort_moves(Move_list& list) {
    Exchange_sort(list, 0, list.capture_count);
    Exchange_sort(list, list.capture_count, list.move_count);
}

bool Move_to_front(Move_list& list, Move move) {
    return Bring_to(list, move, 0);
}

void Killers_to_front(Move_list& list, int position, int ply) {
    Bring_to(list, killer_1[ply], position);
    Bring_to(list, killer_2[ply], position + 1);
}

void PV_save(PV_record& record) {
    for (int k = 0; k < best_line.length; ++k)
        record.moves[k] = best_line.moves[k];
    record.score_move = best_line.score_move;
    record.length = best_line.length;
}

void PV_from_path(int ply, int score) {
    for (int k = 0; k < ply; ++k)
        best_line.moves[k] = path_move[k];
    best_line.score_move = score;
    best_line.length = ply;
}

void PV_publish(const PV_record& record) {
    for (int k = 0; k < record.length; ++k)
        best_line.moves[k] = record.moves[k];
    best_line.score_move = record.score_move;
    best_line.length = record.length;
}
