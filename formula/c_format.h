#ifndef FORMULA_C_FORMAT_H
#define FORMULA_C_FORMAT_H

// Locale-free stand-ins for the C formats the program prints and reads its numbers with
// ("%f", "%.15f", "%e", "%.17g", "%lf"). A desktop with a decimal-comma locale must not
// turn 1.5 into "1,5" or stop a number at its point, so none of these consult the locale.

#include <cstddef>

// "%.<precision>f"; returns the length written (the text is always terminated).
int format_fixed(char* out, std::size_t size, double value, int precision);
// "%.<precision>e"
int format_exponent(char* out, std::size_t size, double value, int precision);
// "%.<precision>g" with "inf", "-inf" and "nan" for the special values.
int format_general(char* out, std::size_t size, double value, int precision);
// "%.17g", the form that reads back to the same double.
int format_general17(char* out, std::size_t size, double value);

// "%lf" over the digits and points of a constant marker: reads the longest number at the
// start of [first, last) and returns the number of characters used (0 when none).
int parse_leading_double(const char* first, const char* last, double& value);

// A whole text as one decimal number (optional sign, digits, point, exponent); false when
// anything is left over.
bool parse_double(const char* text, double& value);

#endif
