#ifndef FORMULA_FORMULA_STEPS_H
#define FORMULA_FORMULA_STEPS_H

// The arithmetic of one reduction step: what the bracket reducer computes for a quotient's
// divisor, a power's exponent, a function letter and a factorial. The text reducer and the
// compiled program both call these, so the two paths do the same operations in the same
// order and give the same doubles.

#include <cmath>
#include <cstdint>

inline constexpr double kDivideByZeroFactor = 10000000000.0;  // n/0 is n times 1e10

// The function code letters of the compiled text.
inline bool is_function_letter(char c) {
    switch (c) {
        case 's':
        case 'c':
        case 't':
        case 'S':
        case 'C':
        case 'T':
        case 'l':
        case 'L':
        case 'q': return true;
    }
    return false;
}

// A function letter applied to a; undefined arguments raise the flag and give 0.
inline double function_step(char code, double a, double log_factor, std::uint8_t& indefinite) {
    switch (code) {
        case 's': return std::sin(a);
        case 'c': return std::cos(a);
        case 't': return std::tan(a);
        case 'T': return std::atan(a);
        case 'S':
            if (std::fabs(a) > 1) break;
            return std::asin(a);
        case 'C':
            if (std::fabs(a) > 1) break;
            return std::acos(a);
        case 'l':
            if (a <= 0) break;
            return std::log(a);
        case 'L':
            if (a <= 0) break;
            return std::log10(a) * log_factor;
        case 'q':
            if (a <= 0) break;  // Sqr(0) is indefinite too
            return std::sqrt(a);
    }
    indefinite = 1;
    return 0;
}

// The product so far times one divisor: a divisor of exactly 0 multiplies by 1e10, and 0/0
// gives 1 with the flag raised. Any other divisor is multiplied in as its reciprocal.
inline double divide_step(double product, double divisor, std::uint8_t& indefinite) {
    if (divisor == 0) {
        if (product == 0) {
            indefinite = 1;
            return 1;
        }
        return product * kDivideByZeroFactor;
    }
    return product * (1 / divisor);
}

// Whether an exponent's value survives the truncation to a 32-bit integer unchanged.
inline bool is_integer_exponent(double value) {
    if (!(value >= -2147483648.0 && value < 2147483648.0)) return false;
    return static_cast<double>(static_cast<std::int32_t>(value)) == value;
}

// The power itself. A square is the correctly rounded product, which pow need not give in
// its last bit.
inline double raise(double base, double exponent) { return exponent == 2 ? base * base : std::pow(base, exponent); }

// One step of a power chain. A base of 0 or below takes only an integer exponent written
// without x or y; once the flag is up (from this step or any before it in the same
// evaluation) the chain keeps its running value.
inline double power_step(double base, double exponent, bool exponent_is_variable, std::uint8_t& indefinite) {
    if (base <= 0 && !(is_integer_exponent(exponent) && !exponent_is_variable)) indefinite = 1;
    return indefinite ? base : raise(base, exponent);
}

// n! for the operand truncated toward zero: 2 * 3 * ... * n, and 1 below 2; beyond 170 a
// double overflows anyway. Multiplied up one factor at a time, as the reducer always did.
inline double factorial_by_product(double operand) {
    double n = std::trunc(operand);
    if (n > 170) return HUGE_VAL;
    double product = 1;
    for (double k = 2; k <= n; ++k) product *= k;
    return product;
}

#endif
