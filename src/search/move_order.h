// The order in which an interior node tries its moves: the captures sorted by score, then the
// quiet moves sorted by score, with a few moves (the killers, the table's move, the move of the
// shallower search) lifted to the front one after another. The order is exactly what sorting the
// whole list and lifting those moves in it would leave; the work is not. The quiet moves are
// sorted one pass at a time as the node reaches them, since most nodes cut off after a move or
// two, and the lifted moves are kept apart instead of being shifted through the list.
// The moves of a generated list are all different, which is what lets a lifted move be told
// apart from the rest by its word alone.
#pragma once

#include "board/bitboard.h"
#include "search/search_state.h"

inline constexpr int Order_front_capacity = 8;

struct Move_order {
    Move_list* list;  // the generated moves, sorted as far as sorted_to
    // The head of the order: moves lifted there, and the sorted entries they were lifted past.
    // A node lifts at most four moves, to places no later than the third.
    Move front[Order_front_capacity];
    unsigned front_count;
    int next;       // the next entry of the list to be read
    int sorted_to;  // entries before this stand where the whole sort leaves them
};

namespace move_order_detail {

// After this many single passes over the quiet moves, a node that is still going is likely to
// try them all, and the rest of the sort is done at once.
constexpr int Single_passes = 3;

inline bool In_front(const Move_order& order, Move move) {
    for (unsigned k = 0; k < order.front_count; ++k)
        if (order.front[k] == move) return true;
    return false;
}

// The next sorted entry that is not at the front; false when there is none left.
inline bool Take_sorted(Move_order& order, Move& move) {
    Move_list& list = *order.list;
    while (order.next < list.move_count) {
        if (order.next >= order.sorted_to) {
            // The passes made so far are the whole sort's first passes; the rest of the range
            // is sorted as the whole sort would go on.
            if (order.next - list.capture_count < Single_passes) {
                Sort_pass(list, order.next, list.move_count);
                order.sorted_to = order.next + 1;
            } else {
                Sort_range(list, order.next, list.move_count);
                order.sorted_to = list.move_count;
            }
        }
        move = list.moves[order.next++];
        if (!In_front(order, move)) return true;
    }
    return false;
}

}  // namespace move_order_detail

// Sorts the captures; the quiet moves wait until they are reached.
inline void Order_start(Move_order& order, Move_list& list) {
    Sort_captures(list);
    order.list = &list;
    order.front_count = 0;
    order.next = 0;
    order.sorted_to = list.capture_count;
}

// Lifts the first entry from `position` on that equals move to `position`, as a lift in the
// sorted list would; true when there was one.
inline bool Order_lift(Move_order& order, Move move, int position) {
    using namespace move_order_detail;
    // Never met in a search; the check keeps every write inside the head.
    if (position < 0 || position >= Order_front_capacity) return false;
    const auto place = static_cast<unsigned>(position);
    // The entries before the position are fixed at the head first.
    for (unsigned k = order.front_count; k < place; ++k) {
        if (!Take_sorted(order, order.front[k])) return false;
        order.front_count = k + 1;
    }
    auto head = order.front + place, end = order.front + order.front_count;
    auto found = head;
    while (found != end && *found != move)
        ++found;
    if (found == end) {
        // Not at the head: the rest of the order is the list's entries not at the head.
        const Move_list& list = *order.list;
        bool listed = false;
        for (int j = 0; j < list.move_count && !listed; ++j)
            listed = list.moves[j] == move;
        if (!listed || In_front(order, move) || order.front_count == Order_front_capacity)
            return false;
        ++order.front_count;
    }
    for (; found != head; --found)
        *found = *(found - 1);
    *head = move;
    return true;
}

// Writes the order's entry i into entry i of played; entries 0 to i - 1 must have been written.
inline void Order_next(Move_order& order, Move_list& played, int i) {
    Move move = 0;
    if (static_cast<unsigned>(i) < order.front_count)
        move = order.front[i];
    else
        move_order_detail::Take_sorted(order, move);
    played.moves[i] = move;
}
