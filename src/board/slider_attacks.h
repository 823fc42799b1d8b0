// Squares a rook or a bishop attacks from a square, the nearest blocker in each direction
// included, looked up in one table read. Generation, the attack tests and the evaluation share it.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

#if defined(TOVEK_PEXT)
#include <immintrin.h>
#endif

namespace slider_detail {

// One square's entry: the squares whose occupancy matters (the rays without the edge square
// at their end), the multiplier that hashes that occupancy without collisions, and where the
// square's slice of the attack table starts.
struct Slider_entry {
    Bitmask mask;
    Bitmask magic;
    std::uint32_t offset;
    std::uint32_t shift;
};

extern Slider_entry rook_entry[64];
extern Slider_entry bishop_entry[64];
extern Bitmask slider_table[];

// Whether the lookups use the processor's pext instruction: chosen at start-up where the
// processor has a fast one, unless the build fixes it. The two methods fill the table each in
// its own order.
#if defined(TOVEK_PEXT)
inline constexpr bool use_pext = true;
#elif defined(__x86_64__) && defined(__GNUC__)
#define TOVEK_PEXT_AT_RUN_TIME 1
extern bool use_pext;
#else
inline constexpr bool use_pext = false;
#endif

inline Bitmask Parallel_extract(Bitmask occupied, Bitmask mask) {
#if defined(TOVEK_PEXT)
    return _pext_u64(occupied, mask);
#elif defined(TOVEK_PEXT_AT_RUN_TIME)
    // Written out so that the rest of the build stays free of BMI2 and runs on any x86-64;
    // only run where the processor has it.
    Bitmask extracted;
    asm("pextq %2, %1, %0" : "=r"(extracted) : "r"(occupied), "rm"(mask));
    return extracted;
#else
    (void)occupied;
    (void)mask;
    return 0;
#endif
}

inline std::uint32_t Index(const Slider_entry& e, Bitmask occupied) {
    if (use_pext) return e.offset + static_cast<std::uint32_t>(Parallel_extract(occupied, e.mask));
    return e.offset + static_cast<std::uint32_t>(((occupied & e.mask) * e.magic) >> e.shift);
}

// Chooses the method and fills the table for it; run once before main, and by tests that
// check both methods.
void Slider_tables_fill(bool pext);

}  // namespace slider_detail

inline Bitmask Rook_attacks(int square, Bitmask occupied) {
    using namespace slider_detail;
    return slider_table[Index(rook_entry[square], occupied)];
}

inline Bitmask Bishop_attacks(int square, Bitmask occupied) {
    using namespace slider_detail;
    return slider_table[Index(bishop_entry[square], occupied)];
}

inline Bitmask Queen_attacks(int square, Bitmask occupied) {
    return Rook_attacks(square, occupied) | Bishop_attacks(square, occupied);
}
