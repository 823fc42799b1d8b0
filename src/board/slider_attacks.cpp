#include "board/slider_attacks.h"

#include "board/tables.h"

#if defined(TOVEK_PEXT_AT_RUN_TIME)
#include <cpuid.h>
#endif

namespace slider_detail {

namespace {

// Multipliers found by a search that tried sparse random words until one mapped every
// occupancy of the square's mask to its own slot (or to a slot with the same attack set).
constexpr Bitmask rook_magic[64] = {
    0x1080004008801020ull, 0x0840092002C03000ull, 0x1900200010400900ull, 0x0880100008000480ull,
    0x4200100420080200ull, 0x8100020100080400ull, 0x0200040110886200ull, 0x0200008040220411ull,
    0x0404800084400220ull, 0x0000401000402000ull, 0x0086001081220440ull, 0x0408800800100280ull,
    0x000A001201040820ull, 0x8848800200840080ull, 0x4001000100040200ull, 0x0442000102105084ull,
    0x9080010020804100ull, 0x0040404000201009ull, 0x0000808010002009ull, 0x2200090021D00100ull,
    0x0008008008040080ull, 0x0004004002010040ull, 0x0011040008015042ull, 0x00000A0001768104ull,
    0x0000800080204009ull, 0x2010004140002001ull, 0x9800200280100080ull, 0x1000100080080080ull,
    0x0442000A00049020ull, 0x2100040080020080ull, 0x0800120400900148ull, 0x0010040A00128541ull,
    0x2800804000800030ull, 0x1010002000400041ull, 0x4000200011004100ull, 0x0610008410800800ull,
    0x0400802402800800ull, 0xC100020080800400ull, 0x0002000802000401ull, 0x0182085882000401ull,
    0x0220204000808000ull, 0x2860100040024022ull, 0x0001002004110040ull, 0x99101042000A0020ull,
    0x0004080004008080ull, 0x0010040002008080ull, 0x2012004881020004ull, 0x8300842444820011ull,
    0x0088403882010200ull, 0x0820400080210100ull, 0x0110910040A00300ull, 0x0801100280080480ull,
    0x0242009008200600ull, 0x1002000489500200ull, 0x0040800200010080ull, 0x0091800041000080ull,
    0x0000209300488001ull, 0x04C1002414824001ull, 0x020020000B001041ull, 0x7000100004200901ull,
    0x8002002004100802ull, 0x30010002084C0007ull, 0x0888221800813004ull, 0x4000002840840112ull,
};
constexpr Bitmask bishop_magic[64] = {
    0xA010041108003100ull, 0x006082020A002900ull, 0x6810010619200000ull, 0x08281A0520000408ull,
    0x0001104001000400ull, 0x0018901008048400ull, 0x00040A0210245280ull, 0x000200210808A402ull,
    0x9140048410821200ull, 0x0800091010820041ull, 0x20504804832202C0ull, 0x0100091401081000ull,
    0x8021011140000012ull, 0x0810020804450400ull, 0x208B0542109008A2ull, 0x0080084A08040204ull,
    0x0040E2A80811244Cull, 0x2505022008008108ull, 0x0430220100420040ull, 0x010A040420220040ull,
    0x1105000290400000ull, 0x0093001200822120ull, 0x4000A62048043004ull, 0x280120048A015004ull,
    0x006090002A020814ull, 0x44042000240800D0ull, 0x01102800040A4400ull, 0x1004080080220040ull,
    0x0001001011004024ull, 0x0010044000805040ull, 0x0914041200820100ull, 0x0004821012821480ull,
    0x0024040500C05021ull, 0x0088611002080200ull, 0x0116080A00040020ull, 0x4000020080080080ull,
    0x2450450140840040ull, 0x0000880201484100ull, 0x0222020404020092ull, 0x8081110600002E00ull,
    0x2842101105000801ull, 0x1100809008001025ull, 0x00020202221C0400ull, 0x0422014022009020ull,
    0x0210046102100C00ull, 0xC004008082029102ull, 0x00AA461801101200ull, 0x0404080080201108ull,
    0x020542108C205002ull, 0x0410544804100100ull, 0x0040910841100000ull, 0x0400200042021100ull,
    0x00004204850400C0ull, 0x0200100410A42102ull, 0x1040020801210102ull, 0x0805040410420000ull,
    0x2884804130100200ull, 0x800C262201242000ull, 0x1058000194108800ull, 0x0014221054420204ull,
    0x0104000012A02200ull, 0x0200881003300100ull, 0x0140400202840100ull, 0x0402020801010201ull,
};

// Rook squares: 4096 for each corner down to 1024 inside; bishop squares: 32 to 512.
constexpr int Rook_slots = 102400;
constexpr int Bishop_slots = 5248;

// The squares a slider on s reaches along the given rays, stopping at the first occupied one.
template <Direction... Ds>
Bitmask Reach(int s, Bitmask occupied) {
    return (Ray_reach<Ds>(s, occupied) | ...);
}

// A ray without its last square: a piece on the board's edge hides nothing behind it.
template <Direction D>
Bitmask Inner(int s) {
    const Bitmask ray = Ray_table<D>()[s];
    if (!ray) return 0;
    const int last = Ray_ascends<D> ? Bit_scan_reverse(ray) : Bit_scan_forward(ray);
    return ray ^ coord_mask[last];
}

template <Direction... Ds>
std::uint32_t Fill(Slider_entry (&entries)[64], const Bitmask (&magics)[64], std::uint32_t offset) {
    for (int s = 0; s < 64; ++s) {
        Slider_entry& e = entries[s];
        e.mask = (Inner<Ds>(s) | ...);
        e.magic = magics[s];
        e.offset = offset;
        e.shift = static_cast<std::uint32_t>(64 - Bit_count(e.mask));
        // Every subset of the mask, by the carry-rippler walk.
        Bitmask occupied = 0;
        do {
            slider_table[Index(e, occupied)] = Reach<Ds...>(s, occupied);
            occupied = (occupied - e.mask) & e.mask;
        } while (occupied);
        offset += std::uint32_t{1} << Bit_count(e.mask);
    }
    return offset;
}

#if defined(TOVEK_PEXT_AT_RUN_TIME)
// pext is fast on Intel processors and on AMD's from Zen 3 (family 19h) on; the AMD processors
// before have it in microcode, many times slower than the multiplication.
bool Fast_pext() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx) || eax < 7) return false;
    const bool intel = ebx == 0x756E6547 && edx == 0x49656E69 && ecx == 0x6C65746E;  // GenuineIntel
    const bool amd = ebx == 0x68747541 && edx == 0x69746E65 && ecx == 0x444D4163;    // AuthenticAMD
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    if (!((ebx >> 8) & 1)) return false;  // no BMI2
    __cpuid(1, eax, ebx, ecx, edx);
    const unsigned family = ((eax >> 8) & 0xF) + ((eax >> 20) & 0xFF);
    return intel || (amd && family >= 0x19);
}
#endif

// Fills the tables before main runs; nothing looks a slider up earlier.
struct Filler {
    Filler() {
#if defined(TOVEK_PEXT_AT_RUN_TIME)
        Slider_tables_fill(Fast_pext());
#else
        Slider_tables_fill(use_pext);
#endif
    }
};

}  // namespace

Slider_entry rook_entry[64];
Slider_entry bishop_entry[64];
Bitmask slider_table[Rook_slots + Bishop_slots];
#if defined(TOVEK_PEXT_AT_RUN_TIME)
bool use_pext = false;
#endif

void Slider_tables_fill([[maybe_unused]] bool pext) {
#if defined(TOVEK_PEXT_AT_RUN_TIME)
    use_pext = pext;
#endif
    const std::uint32_t end = Fill<Up, Left, Down, Right>(rook_entry, rook_magic, 0);
    Fill<Up_right, Up_left, Down_left, Down_right>(bishop_entry, bishop_magic, end);
}

namespace {
const Filler filler;
}  // namespace

}  // namespace slider_detail
