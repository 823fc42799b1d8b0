#include "io/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The table starts out empty: every byte reads zero, the last one included, and every byte can
// be written without touching a neighbour's table.
TEST(Platform_table, IsZeroedWritableAndSeparate) {
    for (const std::size_t bytes : {std::size_t{64}, std::size_t{4096 + 64},
                                    (std::size_t{32} << 20) + 64, (std::size_t{3} << 20) + 1}) {
        auto* first = static_cast<unsigned char*>(Platform_table_alloc(bytes));
        auto* second = static_cast<unsigned char*>(Platform_table_alloc(bytes));
        ASSERT_NE(first, nullptr) << bytes;
        ASSERT_NE(second, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u) << bytes;
        for (std::size_t i = 0; i < bytes; i += 4093)
            ASSERT_EQ(first[i], 0) << bytes << " at " << i;
        EXPECT_EQ(first[bytes - 1], 0) << bytes;
        EXPECT_EQ(second[bytes - 1], 0) << bytes;
        std::memset(first, 0xA5, bytes);
        EXPECT_EQ(second[0], 0) << bytes;
        EXPECT_EQ(second[bytes - 1], 0) << bytes;
        Platform_table_free(first, bytes);
        Platform_table_free(second, bytes);
    }
}

// More than any machine has: refused with a null, which the caller reports, never a crash.
TEST(Platform_table, RefusesWhatCannotBeHad) {
    EXPECT_EQ(Platform_table_alloc(std::size_t{1} << 62), nullptr);
    Platform_table_free(nullptr, 0);
}

}  // namespace
