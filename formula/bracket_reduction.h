#ifndef FORMULA_BRACKET_REDUCTION_H
#define FORMULA_BRACKET_REDUCTION_H

// The bracket reducer: repeatedly finds the innermost bracket of the working text, computes
// it with the reducer of the operator class inside it, keeps its value at the bracket's
// position and overwrites the bracket by the value marker `f` and filler characters, until
// the outermost bracket is done.
//
// Which brackets are reduced, in which order, and which atoms each reducer combines depends
// on the text alone, never on a value. The reduction is therefore written once over an
// arithmetic: the text reducer (formula_evaluate.cpp) runs it on doubles, and the program
// recorder (formula_program.cpp) runs it once per compile on value references, writing down
// each step instead of computing it.
//
// An Arithmetic provides the type Value and zero(), one(), x(), y(), constant(double),
// add(sum, term), add_negated(sum, term), multiply(product, factor), divide(product,
// divisor), power(base, exponent, exponent_is_variable), factorial(operand) and
// function(code, argument).

#include "formula/formula_steps.h"

inline constexpr char kValueMarker = 'f';
inline constexpr char kFiller = '@';
inline constexpr char kPowerMarker = 'v';

template <typename Arithmetic>
struct BracketReduction {
    using Value = typename Arithmetic::Value;

    Arithmetic& arithmetic;
    char* text;                     // the working text, overwritten bracket by bracket
    const char* saved_text;         // the compiled text as it stood before this reduction
    const double* constant_values;  // the value of the `k` at each position
    Value* work;                    // the value of the bracket reduced at each position
    int limit;                      // scans never go past this position
    Value running{};                // the value a power chain has reached (marked by `v`)

    Value atom(int p) {
        if (p < 0 || p >= limit) return arithmetic.zero();
        char c = text[p];
        switch (c) {
            case 'x': return arithmetic.x();
            case 'y': return arithmetic.y();
            case 'k': return arithmetic.constant(constant_values[p]);
            case kValueMarker: return work[p];
            case kPowerMarker: return running;
        }
        if (is_function_letter(c) && p + 1 < limit) return arithmetic.function(c, work[p + 1]);
        return arithmetic.zero();
    }

    // The position after the next `first` or `second` character in (p, close), or -1.
    int next_item(int p, int close, char first, char second) const {
        for (int i = p + 1; i < close; ++i) {
            char c = text[i];
            if (c == first || c == second) return i + 1;
        }
        return -1;
    }

    // A sum from 0: each term's atom, negated after a `-`, added in turn.
    Value additive(int open, int close) {
        Value sum = arithmetic.zero();
        int p = open + 1;
        if (text[p] == '-') ++p;
        while (p >= 0 && p < close) {
            Value term = atom(p);
            sum = text[p - 1] == '-' ? arithmetic.add_negated(sum, term) : arithmetic.add(sum, term);
            p = next_item(p, close, '+', '-');
        }
        return sum;
    }

    // A product from 1: each factor multiplied in, or divided after a `/`.
    Value multiplicative(int open, int close) {
        Value product = arithmetic.one();
        int p = open + 1;
        while (p >= 0 && p < close) {
            Value factor = atom(p);
            product = text[p - 1] == '/' ? arithmetic.divide(product, factor) : arithmetic.multiply(product, factor);
            p = next_item(p, close, '*', '/');
        }
        return product;
    }

    // Whether the exponent written at `p` in the saved text contains x or y.
    bool exponent_is_variable(int p) const {
        char c = saved_text[p];
        if (c == 'x' || c == 'y') return true;
        if (c != '(' && !is_function_letter(c)) return false;
        int depth = 0;
        for (int i = p; i < limit && saved_text[i] != '\0'; ++i) {
            if (saved_text[i] == '(') {
                ++depth;
            } else if (saved_text[i] == ')') {
                if (--depth <= 0) break;
            } else if (saved_text[i] == 'x' || saved_text[i] == 'y') {
                return true;
            }
        }
        return false;
    }

    // Power chains go from left to right: a^b^c is (a^b)^c.
    Value power(int open, int close) {
        running = atom(open + 1);
        int caret = open + 1;
        while ((caret = next_item(caret, close, '^', '^')) >= 0) {
            int exponent_at = caret;
            --caret;
            Value exponent = atom(exponent_at);
            running = arithmetic.power(running, exponent, exponent_is_variable(exponent_at));
            text[caret] = kFiller;
            text[open + 1] = kPowerMarker;
        }
        return running;
    }

    // Reduces the whole text; the value of the outermost bracket.
    Value run() {
        int scan = 0;
        for (;;) {
            int close = scan;
            while (close < limit && text[close] != ')') ++close;
            if (close >= limit) return arithmetic.zero();  // cannot happen with compiled text
            int open = close - 1;
            while (open >= 0 && text[open] != '(') --open;
            if (open < 0) return arithmetic.zero();

            char kind = ')';
            for (int i = open + 1; i <= close && kind == ')'; ++i) {
                switch (text[i]) {
                    case '+':
                    case '-':
                    case '*':
                    case '/':
                    case '^':
                    case '!': kind = text[i]; break;
                    case ')': i = close; break;
                }
            }
            Value value;
            switch (kind) {
                case '+':
                case '-': value = additive(open, close); break;
                case '*':
                case '/': value = multiplicative(open, close); break;
                case '^': value = power(open, close); break;
                case '!': value = arithmetic.factorial(atom(open + 1)); break;
                default: value = atom(open + 1); break;
            }
            work[open] = value;
            if (open == 0) return value;
            text[open] = kValueMarker;
            for (int i = open + 1; i <= close; ++i) text[i] = kFiller;
            scan = close + 1;
        }
    }
};

#endif
