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

inline std::uint32_t Index(const Slider_entry& e, Bitmask occupied) {
#if defined(TOVEK_PEXT)
    return e.offset + static_cast<std::uint32_t>(_pext_u64(occupied, e.mask));
#else
    return e.offset + static_cast<std::uint32_t>(((occupied & e.mask) * e.magic) >> e.shift);
#endif
}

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
