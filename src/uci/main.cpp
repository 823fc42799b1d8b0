#include "board/zobrist.h"
#include "uci/input.h"

int main() {
    Streams_init();
    Zobrist_init();
    static char line[Line_capacity];
    while (Read_line(line)) {
    }
    return 0;
}
