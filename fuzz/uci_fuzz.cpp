// libFuzzer target: arbitrary bytes become command lines for the command loop's dispatcher.
// Build with -DTOVEK_FUZZ=ON (clang); fuzz/run.sh builds and runs it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/output.h"
#include "uci_replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Replay_init();
    output_muted = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
