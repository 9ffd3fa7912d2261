/*
 * Turns typed box text into numbers, and numbers into text for display and axis labels. Reading
 * runs the store's validate, compile and evaluate in that order and overwrites its number slot.
 * Writing prints a set number of decimals; labels are then trimmed to a ten-character field and
 * follow the per-axis pi settings.
 */
#include "formula/number_display.h"

#include <cmath>
#include <cstring>

#include "formula/c_format.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"

PiUnitSettings g_pi_units;
GridSettings g_grid;

bool read_number_box(FormulaStore& store, std::string_view box_text, double& value) {
    char text[kMaxTypedLength + 1];
    if (!take_box_text(store, box_text, text) || !store.validate(text, ValidationMode::number)) return false;
    store.compile(SlotId::number);
    // True means only that the text was accepted; the store's indefinite flag tells whether the
    // value has a meaning.
    value = store.evaluate(0, SlotId::number, 0);
    return true;
}

void trim_zeros(char* text) {
    int last = static_cast<int>(std::strlen(text)) - 1;
    while (last >= 0 && text[last] == '0') --last;
    // Searching back from the last nonzero character leaves "100" whole, as no point is found,
    // while "5.000" becomes "5".
    int point = last;
    while (point >= 0 && text[point] != '.') --point;
    if (point < 0) return;
    text[point == last ? last : last + 1] = '\0';
}

void format_full_precision(char* out, std::size_t size, double value) {
    format_fixed(out, size, value, 15);
    trim_zeros(out);
}

double value_as_shown(double value) {
    if (!std::isfinite(value)) return value;
    // Holds the largest double: 309 digits, sign, point and 15 decimals.
    char text[400];
    format_full_precision(text, sizeof text, value);
    double shown = value;
    parse_double(text, shown);
    return shown;
}

void format_pi_units(char* out, std::size_t size, double value) {
    if (size < 4) {
        if (size > 0) out[0] = '\0';
        return;
    }
    std::memcpy(out, "pi*", 3);
    format_fixed(out + 3, size - 3, value / kPi, 15);
}

namespace {

// Drops the zeros after the point of "1.2300" and a point left at the end.
void trim_mantissa(char* text) {
    char* exponent = std::strchr(text, 'e');
    if (exponent == nullptr) {
        trim_zeros(text);
        return;
    }
    // The exponent is set aside because its own zeros would go too: "1.500e+10" would end as
    // "1.500e+1".
    char tail[16];
    std::strncpy(tail, exponent, sizeof tail - 1);
    tail[sizeof tail - 1] = '\0';
    *exponent = '\0';
    trim_zeros(text);
    std::strcat(text, tail);
}

}  // namespace

int format_label_units(char* buffer, double value, bool pi_units) {
    constexpr int kField = 10;
    if (std::fabs(value) < 0.000001) {
        std::strcpy(buffer, "0");
        return 1;
    }
    const char* prefix = value < 0 ? "-" : "";
    if (pi_units) {
        value /= kPi;
        prefix = value > 0 ? "pi*" : "-pi*";
    }
    double magnitude = std::fabs(value);
    // Dividing by pi can bring a value under the limit: 0.000002 passes the first test but is
    // about 0.00000064 here.
    if (magnitude <= 0.000001) {
        std::strcpy(buffer, "0");
        return 1;
    }
    int prefix_length = static_cast<int>(std::strlen(prefix));
    int width = kField - prefix_length;
    char digits[400];
    // Under this limit the cut at the width drops decimals only, without rounding: -12345.678
    // times pi leaves width 6 and gives "-pi*12345".
    if (magnitude < std::pow(10.0, width - 1)) {
        format_fixed(digits, sizeof digits, magnitude, 6);
        digits[width] = '\0';
        trim_zeros(digits);
    } else {
        // Too large for the field in plain digits: a short exponent form, "1.235e+09".
        int decimals = width - 7;
        for (;; --decimals) {
            format_exponent(digits, sizeof digits, magnitude, decimals < 0 ? 0 : decimals);
            trim_mantissa(digits);
            if (static_cast<int>(std::strlen(digits)) <= width || decimals <= 0) break;
        }
    }
    std::strcpy(buffer, prefix);
    std::strcat(buffer, digits);
    return static_cast<int>(std::strlen(buffer));
}

int format_label(char* buffer, double value, char axis) {
    bool pi_units = axis == 'x' ? g_pi_units.x : axis == 'y' ? g_pi_units.y : g_pi_units.z;
    return format_label_units(buffer, value, pi_units);
}
