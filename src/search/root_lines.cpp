/*
 * Narrows the root's move list to the allowed moves before it is sorted, and ranks searched lines
 * by insertion; both change the caller's arrays in place.
 */
#include "search/root_lines.h"

Root_setup root_setup{1, false, false, 0, {}};
Root_lines root_lines;

void Root_setup_reset() {
    root_setup.lines_wanted = 1;
    root_setup.lines_numbered = false;
    root_setup.silent = false;
    // A zero count is enough: old entries of allowed stay but are not read.
    root_setup.allowed_count = 0;
}

void Root_keep_allowed(Move_list& list) {
    if (root_setup.allowed_count <= 0) return;
    int kept = 0, kept_captures = 0;
    for (int i = 0; i < list.move_count; ++i) {
        bool allowed = false;
        for (int k = 0; k < root_setup.allowed_count && !allowed; ++k)
            allowed = root_setup.allowed[k] == list.moves[i];
        if (!allowed) continue;
        // Captures lead the list and the sorts split it at capture_count, so that count must
        // shrink with them.
        if (i < list.capture_count) ++kept_captures;
        list.moves[kept] = list.moves[i];
        list.scores[kept] = list.scores[i];
        ++kept;
    }
    list.capture_count = kept_captures;
    list.move_count = kept;
}

template <Color Us>
void Root_lines_insert(Root_lines& lines, int wanted, Move move, int score, const PV_record& line) {
    int place = lines.count;
    while (place > 0 && Better<Us>(score, lines.lines[place - 1].score))
        --place;
    if (place >= wanted) return;
    const int last = lines.count < wanted ? lines.count : wanted - 1;
    for (int k = last; k > place; --k)
        lines.lines[k] = lines.lines[k - 1];
    lines.lines[place] = Root_line{move, score, line};
    if (lines.count < wanted) ++lines.count;
}

template void Root_lines_insert<White>(Root_lines&, int, Move, int, const PV_record&);
template void Root_lines_insert<Black>(Root_lines&, int, Move, int, const PV_record&);
