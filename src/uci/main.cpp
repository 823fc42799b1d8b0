// The engine's entry point: prepare the streams and the key tables, then run one command per
// input line until input ends.
#include "board/zobrist.h"
#include "io/input.h"
#include "uci/uci_command.h"

int main() {
    Streams_init();
    Zobrist_init();
    while (Read_line(command_line))
        Uci_command(command_line, bitboard, moves_text, node_start);
    return 0;
}
