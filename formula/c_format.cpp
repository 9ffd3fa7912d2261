/*
 * Converts between doubles and text with std::to_chars and std::from_chars, which ignore the
 * locale. The formatters write into a caller's buffer, and finish turns the library's result into
 * a terminated string and its length. The parsers report success by a character count or by a full
 * match of the text.
 */
#include "formula/c_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Callers pass out + size - 1 as the limit, which keeps a byte for the terminator. With size 4,
// 1.25 at precision 2 needs four characters but has three, so the result is an empty string and 0.
int finish(char* out, std::size_t size, std::to_chars_result result) {
    if (result.ec != std::errc() || result.ptr >= out + size) {
        if (size > 0) out[0] = '\0';
        return 0;
    }
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - out);
}

}  // namespace

int format_fixed(char* out, std::size_t size, double value, int precision) {
    if (size == 0) return 0;
    return finish(out, size, std::to_chars(out, out + size - 1, value, std::chars_format::fixed, precision));
}

int format_exponent(char* out, std::size_t size, double value, int precision) {
    if (size == 0) return 0;
    return finish(out, size, std::to_chars(out, out + size - 1, value, std::chars_format::scientific, precision));
}

int format_general(char* out, std::size_t size, double value, int precision) {
    if (size == 0) return 0;
    // NaN is written by hand because to_chars may add a sign or a payload to it.
    if (std::isnan(value)) {
        std::strncpy(out, "nan", size - 1);
        out[size - 1] = '\0';
        return static_cast<int>(std::strlen(out));
    }
    return finish(out, size, std::to_chars(out, out + size - 1, value, std::chars_format::general, precision));
}

int format_general17(char* out, std::size_t size, double value) { return format_general(out, size, value, 17); }

int parse_leading_double(const char* first, const char* last, double& value) {
    // from_chars leaves value untouched when it fails, so it is cleared first. "1.2.3" gives 1.2
    // and returns 3.
    value = 0;
    auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Like "%lf", a number too large for a double reads as infinity.
        value = HUGE_VAL;
        return static_cast<int>(result.ptr - first);
    }
    if (result.ec != std::errc()) return 0;
    return static_cast<int>(result.ptr - first);
}

bool parse_double(const char* text, double& value) {
    const char* end = text + std::strlen(text);
    const char* start = text;
    // from_chars does not accept a leading plus.
    if (start != end && *start == '+') ++start;
    if (start == end) return false;
    auto result = std::from_chars(start, end, value, std::chars_format::general);
    // "12x" returns false although value is already 12, so callers must test the result first.
    return result.ec == std::errc() && result.ptr == end;
}
