// The engine's entry point: prepare the streams and the key tables, then run one command per
// input line until input ends.
#include <cstdint>

#include "board/zobrist.h"
#include "io/clock.h"
#include "io/input.h"
#include "play/strength.h"
#include "uci/uci_command.h"

int main() {
    Streams_init();
    Zobrist_init();
    // A limited strength picks its moves at random: another game every time the engine starts.
    strength_random.state ^= static_cast<std::uint64_t>(Clock_ms()) * 0x2545F4914F6CDD1Dull;
    while (Read_line(command_line))
        Uci_command(command_line, bitboard, moves_text, node_start);
    return 0;
}
