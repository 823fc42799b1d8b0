// Decimal numbers as the protocol's values are read: leading white space, an optional sign,
// then digits up to the first other character; no digits read as 0. Values beyond the 32-bit
// range saturate.
#pragma once

#include <cstdint>
#include <string_view>

std::int32_t Decimal_value(std::string_view text);
