/*
 * Checks typed text, parses it and stores it as the log base, returning a message on failure or
 * nullptr; malformed text leaves the stored base untouched.
 */
#include "formula/log_base.h"

#include "formula/c_format.h"
#include "formula/formula_store.h"

namespace {

bool is_plain_decimal(const char* text) {
    int digits = 0;
    int points = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            if (++points > 1) return false;
        } else if (!(c == '-' && i == 0)) {
            return false;
        }
    }
    // Without a digit, "", "-" and "." fail here; "5." and "-.5" pass.
    return digits > 0;
}

}  // namespace

const char* set_log_base_text(FormulaStore& store, const char* text) {
    if (!is_plain_decimal(text)) return "ENTER A VALID NUMBER";
    double base = 0;
    parse_double(text, base);
    if (!store.set_log_base(base)) return "LOG BASE MUST BE A POSITIVE NUMBER";
    // log10(1) is 0: the log factor would be infinite and log(x) a vertical line.
    if (base == 1) {
        // The call above has already accepted 1, so base and factor must be replaced together.
        store.set_log_base(10);
        return "LOG BASE MUST NOT BE 1";
    }
    return nullptr;
}
