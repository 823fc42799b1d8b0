#include "search/search_state.h"

#include <algorithm>
#include <cstdint>
#include <utility>

Search_state search_state;
bool stop_at_end_of_input;
std::int32_t best_from;
std::int32_t best_to;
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

// Exchange sort of [begin, end) by score, highest first: each entry in turn is compared with
// every later one and exchanged with any that scores strictly higher. The order it leaves among
// equal scores is part of the engine's behaviour, so no other sort may replace it. The two
// versions below give exactly its result; they only skip comparisons that cannot lead to an
// exchange.

// One comparison of the sort: entry j and the running entry (move, score) change places when
// j scores strictly higher. Returns the score left at j.
inline std::int32_t Exchange_if_higher(Move_list& list, int j, Move& move, std::int32_t& score) {
    if (list.scores[j] > score) {
        std::swap(move, list.moves[j]);
        std::swap(score, list.scores[j]);
    }
    return list.scores[j];
}

// For short ranges. From sorted_from on the scores never rise. A pass that reaches that point
// with a running score at least as high as the first of them exchanges nothing further;
// otherwise it takes that first one, which is at least as high as the rest. Either way the
// pass stops there, and it ends the sort when the entries after its own are in order.
void Exchange_sort_short(Move_list& list, int begin, int end) {
    int sorted_from = end - 1;
    while (sorted_from > begin && list.scores[sorted_from - 1] >= list.scores[sorted_from])
        --sorted_from;
    for (int i = begin; sorted_from > i; ++i) {
        // Entry i is kept in registers while the later entries are compared with it.
        Move move = list.moves[i];
        std::int32_t score = list.scores[i];
        std::int32_t previous = INT32_MAX;
        int rise = i;  // the last entry that scores higher than the one before it
        for (int j = i + 1; j <= sorted_from; ++j) {
            const std::int32_t left = Exchange_if_higher(list, j, move, score);
            if (left > previous) rise = j;
            previous = left;
        }
        list.moves[i] = move;
        list.scores[i] = score;
        if (sorted_from + 1 < end && list.scores[sorted_from + 1] > previous)
            rise = sorted_from + 1;
        sorted_from = rise;
    }
}

// For long ranges, where most entries often share the lowest score (history 0). An entry with
// the lowest score is never exchanged as the later entry, so a pass visits only the others.
void Exchange_sort_long(Move_list& list, int begin, int end) {
    int unordered = begin + 1;
    while (unordered < end && list.scores[unordered] <= list.scores[unordered - 1])
        ++unordered;
    if (unordered >= end) return;

    std::int32_t lowest = list.scores[begin];
    for (int j = begin + 1; j < end; ++j)
        lowest = std::min(lowest, list.scores[j]);
    std::uint8_t higher[Max_moves];  // entries after the current one that score above lowest
    int head = 0, count = 0;
    for (int j = begin + 1; j < end; ++j) {
        if (list.scores[j] != lowest) higher[count++] = static_cast<std::uint8_t>(j);
    }

    for (int i = begin;; ++i) {
        if (head < count && higher[head] == i) ++head;
        // Only lowest scores left after i: nothing more is exchanged.
        if (head == count) return;
        Move move = list.moves[i];
        std::int32_t score = list.scores[i];
        const bool was_lowest = score == lowest;
        bool ordered = true;
        std::int32_t previous = INT32_MAX;
        for (int k = head; k < count; ++k) {
            const std::int32_t left = Exchange_if_higher(list, higher[k], move, score);
            if (left > previous) ordered = false;
            previous = left;
        }
        list.moves[i] = move;
        list.scores[i] = score;
        // A lowest score taken along was left at the first entry above it.
        if (was_lowest) {
            ++head;
            continue;
        }
        // The higher entries stand in order right after i, the lowest ones after them: no
        // later pass exchanges anything.
        if (ordered && higher[head] == i + 1 && higher[count - 1] == i + count - head) return;
    }
}

// Below this length the bookkeeping of the long version costs more than it saves.
constexpr int Long_range = 16;

}  // namespace

void Sort_range(Move_list& list, int begin, int end) {
    if (end - begin < Long_range)
        Exchange_sort_short(list, begin, end);
    else
        Exchange_sort_long(list, begin, end);
}

namespace {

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

void Sort_moves(Move_list& list) {
    Sort_range(list, 0, list.capture_count);
    Sort_range(list, list.capture_count, list.move_count);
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
