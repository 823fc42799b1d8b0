/*
 * Text gathers at `length`, which must start at zero, and both writes pass through the string_view
 * overload, where muting is checked.
 */
#include "io/output.h"

#include <charconv>
#include <cstring>

#include "io/platform.h"

bool output_muted = false;

void Append(Output_text& text, std::string_view part) {
    const std::size_t room = sizeof text.data - text.length;
    // With 4090 bytes held, a 10-byte part keeps its first 6.
    const std::size_t n = part.size() < room ? part.size() : room;
    std::memcpy(text.data + text.length, part.data(), n);
    text.length += n;
}

void Append_number(Output_text& text, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    Append(text, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void Write_output(std::string_view part) {
    if (output_muted || part.empty()) return;
    Platform_write(part.data(), part.size());
}

void Write_output(Output_text& text) {
    Write_output(std::string_view(text.data, text.length));
    // Emptied even when muted, so the next line starts afresh.
    text.length = 0;
}
