/*
 * Reads the text in one pass, holding the magnitude in 64 bits until the sign is applied.
 */
#include "uci/decimal.h"

#include <cstddef>

std::int32_t Decimal_value(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // The cap is one past INT32_MAX so that "-2147483648" keeps its value; capping at each
        // digit stops long input from overflowing.
        if (value > INT32_MAX + std::int64_t{1}) value = INT32_MAX + std::int64_t{1};
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}
