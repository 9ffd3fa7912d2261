// Evaluation by innermost-bracket reduction. The working text is the slot's own: each
// reduced bracket is overwritten by the value marker `f` and filler characters, its value
// kept in the work value at the bracket's position; the compiled text is restored from
// the saved text at the end. Nothing is allocated.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "formula/formula_store.h"

FormulaStore g_formula;
AtomicFlag g_second_function_flag;
char g_first_function_text[kMaxTypedLength + 1];
char g_second_function_text[kMaxTypedLength + 1];
char g_equation_text[kMaxTypedLength + 1];

namespace {

constexpr char kValueMarker = 'f';
constexpr char kFiller = '@';
constexpr char kPowerMarker = 'v';
constexpr double kDivideByZeroFactor = 10000000000.0;

struct Reduction {
    FormulaSlot& slot;
    double x;
    double y;
    double log_factor;
    std::uint8_t& indefinite;
    int limit;              // scans never go past this position
    double running = 0;     // the value a power chain has reached (marked by `v`)

    static bool is_code_letter(char c) {
        switch (c) {
            case 's': case 'c': case 't': case 'S': case 'C': case 'T': case 'l': case 'L': case 'q': return true;
        }
        return false;
    }

    double function_value(char code, double a) {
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

    double atom(int p) {
        if (p < 0 || p >= limit) return 0;
        char c = slot.text[p];
        switch (c) {
            case 'x': return x;
            case 'y': return y;
            case 'k': return slot.constant_values[p];
            case kValueMarker: return slot.work_values[p];
            case kPowerMarker: return running;
        }
        if (is_code_letter(c) && p + 1 < limit) return function_value(c, slot.work_values[p + 1]);
        return 0;
    }

    // The position after the next `first` or `second` character in (p, close), or -1.
    int next_item(int p, int close, char first, char second) const {
        for (int i = p + 1; i < close; ++i) {
            char c = slot.text[i];
            if (c == first || c == second) return i + 1;
        }
        return -1;
    }

    double additive(int open, int close) {
        double sum = 0;
        int p = open + 1;
        if (slot.text[p] == '-') ++p;
        while (p >= 0 && p < close) {
            double term = atom(p);
            if (slot.text[p - 1] == '-') term = -term;
            sum += term;
            p = next_item(p, close, '+', '-');
        }
        return sum;
    }

    double multiplicative(int open, int close) {
        double product = 1;
        int p = open + 1;
        while (p >= 0 && p < close) {
            double factor = atom(p);
            if (slot.text[p - 1] == '/') {
                if (factor == 0) {
                    if (product == 0) {
                        product = 1;  // 0/0
                        indefinite = 1;
                    } else {
                        product *= kDivideByZeroFactor;
                    }
                    p = next_item(p, close, '*', '/');
                    continue;
                }
                factor = 1 / factor;
            }
            product *= factor;
            p = next_item(p, close, '*', '/');
        }
        return product;
    }

    // Whether the exponent written at `p` in the saved text contains x or y.
    bool exponent_is_variable(int p) const {
        const char* saved = slot.saved_text;
        char c = saved[p];
        if (c == 'x' || c == 'y') return true;
        if (c != '(' && !is_code_letter(c)) return false;
        int depth = 0;
        for (int i = p; i < limit && saved[i] != '\0'; ++i) {
            if (saved[i] == '(') {
                ++depth;
            } else if (saved[i] == ')') {
                if (--depth <= 0) break;
            } else if (saved[i] == 'x' || saved[i] == 'y') {
                return true;
            }
        }
        return false;
    }

    static bool is_integer(double value) {
        if (!(value >= -2147483648.0 && value < 2147483648.0)) return false;
        return static_cast<double>(static_cast<std::int32_t>(value)) == value;
    }

    // Power chains go from left to right: a^b^c is (a^b)^c.
    double power(int open, int close) {
        running = atom(open + 1);
        int caret = open + 1;
        while ((caret = next_item(caret, close, '^', '^')) >= 0) {
            int exponent_at = caret;
            --caret;
            double exponent = atom(exponent_at);
            if (running <= 0 && !(is_integer(exponent) && !exponent_is_variable(exponent_at))) indefinite = 1;
            if (!indefinite) running = std::pow(running, exponent);
            slot.text[caret] = kFiller;
            slot.text[open + 1] = kPowerMarker;
        }
        return running;
    }

    double factorial(int open) {
        double n = std::trunc(atom(open + 1));
        if (n > 170) return HUGE_VAL;  // beyond 170! a double overflows anyway
        double product = 1;
        for (double k = 2; k <= n; ++k) product *= k;
        return product;
    }

    double run() {
        int scan = 0;
        for (;;) {
            int close = scan;
            while (close < limit && slot.text[close] != ')') ++close;
            if (close >= limit) return 0;  // cannot happen with compiled text
            int open = close - 1;
            while (open >= 0 && slot.text[open] != '(') --open;
            if (open < 0) return 0;

            char kind = ')';
            for (int i = open + 1; i <= close && kind == ')'; ++i) {
                switch (slot.text[i]) {
                    case '+': case '-': case '*': case '/': case '^': case '!': kind = slot.text[i]; break;
                    case ')': i = close; break;
                }
            }
            double value;
            switch (kind) {
                case '+':
                case '-': value = additive(open, close); break;
                case '*':
                case '/': value = multiplicative(open, close); break;
                case '^': value = power(open, close); break;
                case '!': value = factorial(open); break;
                default: value = atom(open + 1); break;
            }
            slot.work_values[open] = value;
            if (open == 0) return value;
            slot.text[open] = kValueMarker;
            for (int i = open + 1; i <= close; ++i) slot.text[i] = kFiller;
            scan = close + 1;
        }
    }
};

}  // namespace

double evaluate_slot(FormulaSlot& slot, double x, double y, double log_factor, std::uint8_t& indefinite) {
    indefinite = 0;
    int length = static_cast<int>(strnlen(slot.text, kSlotCapacity - 1));
    std::memcpy(slot.saved_text, slot.text, static_cast<std::size_t>(length) + 1);
    int limit = slot.length < length ? slot.length : length;
    if (limit < 0) limit = 0;
    Reduction reduction{slot, x, y, log_factor, indefinite, limit};
    double value = reduction.run();
    std::memcpy(slot.text, slot.saved_text, static_cast<std::size_t>(length) + 1);
    return value;
}

double FormulaStore::evaluate(double x, FormulaSlot* chosen, double y) {
    if (chosen == nullptr) chosen = &slot(g_second_function_flag ? SlotId::second_function : SlotId::first_function);
    return evaluate_slot(*chosen, x, y, log_factor, indefinite);
}

bool FormulaStore::set_log_base(double base) {
    if (!(base > 0)) {
        log_base = 10;
        log_factor = 1;
        return false;
    }
    log_base = base;
    log_factor = 1 / std::log10(base);
    return true;
}
