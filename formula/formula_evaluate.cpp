// Evaluation. A compiled slot runs its recorded program (formula_program.cpp). The text
// reducer stays beside it as the reference the program is checked against: it works on
// the slot's own text, each reduced bracket overwritten by the value marker `f` and filler
// characters and its value kept in the work value at the bracket's position, and restores
// the compiled text from the saved text at the end. Neither path allocates.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "formula/bracket_reduction.h"
#include "formula/formula_store.h"

FormulaStore g_formula;
AtomicFlag g_second_function_flag;
char g_first_function_text[kMaxTypedLength + 1];
char g_second_function_text[kMaxTypedLength + 1];
char g_equation_text[kMaxTypedLength + 1];

namespace {

// The reducer's arithmetic on doubles: every step computed as the text is reduced.
struct TextArithmetic {
    using Value = double;
    double x_value;
    double y_value;
    double log_factor;
    std::uint8_t& indefinite;

    double zero() const { return 0; }
    double one() const { return 1; }
    double x() const { return x_value; }
    double y() const { return y_value; }
    double constant(double value) const { return value; }
    double add(double sum, double term) const { return sum + term; }
    double add_negated(double sum, double term) const { return sum + -term; }
    double multiply(double product, double factor) const { return product * factor; }
    double divide(double product, double divisor) { return divide_step(product, divisor, indefinite); }
    double power(double base, double exponent, bool variable) {
        return power_step(base, exponent, variable, indefinite);
    }
    double factorial(double operand) const { return factorial_by_product(operand); }
    double function(char code, double argument) { return function_step(code, argument, log_factor, indefinite); }
};

}  // namespace

double reduce_slot_text(FormulaSlot& slot, double x, double y, double log_factor, std::uint8_t& indefinite) {
    indefinite = 0;
    int length = static_cast<int>(strnlen(slot.text, kSlotCapacity - 1));
    std::memcpy(slot.saved_text, slot.text, static_cast<std::size_t>(length) + 1);
    int limit = slot.length < length ? slot.length : length;
    if (limit < 0) limit = 0;
    TextArithmetic arithmetic{x, y, log_factor, indefinite};
    BracketReduction<TextArithmetic> reduction{arithmetic,           slot.text,        slot.saved_text,
                                               slot.constant_values, slot.work_values, limit};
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
