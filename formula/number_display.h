#ifndef FORMULA_NUMBER_DISPLAY_H
#define FORMULA_NUMBER_DISPLAY_H

// Number boxes and the formats in which values are shown back to the user.

#include <cstddef>
#include <string_view>

#include "formula/display_settings.h"

struct FormulaStore;

// Reads a number box: removes spaces, validates in number mode, compiles the number slot
// and evaluates it at x = 0, y = 0. On failure returns false with the validation message
// in the store (a text longer than a box holds is an "INVALID ENTRY"). The indefinite
// flag is not consulted: `1/0` reads as 1e10, `0/0` as 1.
bool read_number_box(FormulaStore& store, std::string_view box_text, double& value);

// Removes trailing zeros after the decimal point, and the point when nothing remains.
void trim_zeros(char* text);

// The value with "%.15f" and trailing zeros removed.
void format_full_precision(char* out, std::size_t size, double value);
// The number a box filled with format_full_precision shows, read back: `value` rounded to
// fifteen decimals (4.94e-324 shows as 0).
double value_as_shown(double value);
// "pi*%.15f" of value / pi, untrimmed (each caller says whether it trims the PI form).
void format_pi_units(char* out, std::size_t size, double value);

// The short label of an axis value, at most 10 characters; `axis` is 'x', 'y' or 'z' and
// selects the PI-units setting. Returns the label's length. `buffer` needs 11 chars.
int format_label(char* buffer, double value, char axis);
// The same with the PI-units choice given directly.
int format_label_units(char* buffer, double value, bool pi_units);

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kE = 2.718281828459045;

#endif
