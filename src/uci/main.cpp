// TEMPORARY (uncommitted) driver until the command loop lands
#include <cstring>
#include "board/zobrist.h"
#include "search/hash_table.h"
#include "uci/fen_parse.h"
#include "uci/go_command.h"
#include "uci/input.h"
int main() {
    Streams_init();
    Zobrist_init();
    static char line[Line_capacity];
    static Bitboard b;
    std::int64_t node_start = 0;
    Hash_alloc();
    Hash_clear();
    while (Read_line(line)) {
        if (std::strncmp(line, "position ", 9) == 0) {
            const char* f = std::strstr(line, "fen ");
            Fen_parse(b, f ? f : Start_position_text);
        }
        if (std::strncmp(line, "go", 2) == 0) {
            Hash_clear();
            Hash_key_full(b);
            Go_command(line, b, "", node_start);
        }
        if (std::strcmp(line, "quit") == 0) return 1;
    }
    return 0;
}
