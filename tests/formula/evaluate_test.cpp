// Compilation (bracketing, constant extraction) and evaluation by bracket reduction.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "formula/formula_store.h"
#include "formula/number_display.h"

namespace {

// Validates and compiles `typed` in equation mode (so y is allowed) and returns the slot.
FormulaSlot& compiled(FormulaStore& store, const char* typed, ValidationMode mode = ValidationMode::equation) {
    // validate takes a writable char array, so the literal is copied first. strcpy checks no
    // length, which limits `typed` to kMaxTypedLength characters.
    char text[kMaxTypedLength + 1];
    std::strcpy(text, typed);
    EXPECT_TRUE(store.validate(text, mode)) << typed << ": " << store.validation_message;
    // compile gets no text, only the slot that belongs to the mode. Two calls with the same mode
    // on one store therefore share a slot, and a reference from the earlier call then sees the
    // later formula.
    store.compile(slot_of_mode(mode));
    return store.slot(slot_of_mode(mode));
}

std::string bracketed(const char* validated) {
    FormulaSlot slot;
    std::strcpy(slot.text, validated);
    bracket_by_precedence(slot);
    EXPECT_EQ(slot.length, static_cast<int>(std::strlen(slot.text)));
    return slot.text;
}

TEST(Compile, BracketsByPrecedence) {
    // An operator that binds tighter than its neighbour gets its own pair, while a chain of one
    // level shares a pair: `a*b/c` gains only the outer one, and `2^3^2` stays flat so that it can
    // be reduced from left to right. Repeated factorials nest, one pair each. The outer pair is
    // added even around text that is already bracketed, as in `((x*2))`.
    const std::pair<const char*, const char*> cases[] = {
        {"2*x^2", "(2*(x^2))"},       {"-x^2", "(-(x^2))"},         {"s(x)^2", "(s(x)^2)"},
        {"2^x*3", "((2^x)*3)"},       {"a*b/c", "(a*b/c)"},         {"x+2*x", "(x+(2*x))"},
        {"x*2+x", "((x*2)+x)"},       {"2^3^2", "(2^3^2)"},         {"x!", "(x!)"},
        {"x!!", "((x!)!)"},           {"x+x!", "(x+(x!))"},         {"x^2!", "(x^(2!))"},
        {"(x+1)!*2", "(((x+1)!)*2)"}, {"s(x)+2*p", "(s(x)+(2*p))"}, {"x", "(x)"},
        {"(x*2)", "((x*2))"},         {"-x*2", "(-(x*2))"},         {"x/(x+1)^2", "(x/((x+1)^2))"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(bracketed(input), expected) << input;
}

TEST(Compile, InsertCharShiftsAndTerminates) {
    FormulaSlot slot;
    std::strcpy(slot.text, "x+1");
    // The arguments are the position 1 and the current length 3; the result is the new length. The
    // string comparison below also proves that the terminator moved along with the tail.
    EXPECT_EQ(insert_char(slot, 1, 3, '('), 4);
    EXPECT_STREQ(slot.text, "x(+1");
}

TEST(Compile, ExtractsConstantsAtTheirPositions) {
    FormulaStore store;
    FormulaSlot& slot = compiled(store, "sin(x)+2*pi", ValidationMode::function);
    EXPECT_STREQ(slot.text, "(s(x)+(k*k))");
    // A constant is stored under the index of its `k` in the compiled text, not under a running
    // count. In `(s(x)+(k*k))` the two k's stand at 7 and 9.
    EXPECT_EQ(slot.constant_values[7], 2.0);
    EXPECT_EQ(slot.constant_values[9], kPi);

    // `e-5.` must read as the constant e, a minus and the number 5, not as an exponent, and the
    // trailing point belongs to the 5.
    FormulaSlot& numbers = compiled(store, "12.5+x*e-5.");
    EXPECT_STREQ(numbers.text, "(k+(x*k)-k)");
    EXPECT_EQ(numbers.constant_values[1], 12.5);
    EXPECT_EQ(numbers.constant_values[6], kE);
    EXPECT_EQ(numbers.constant_values[9], 5.0);
}

struct EvalCase {
    const char* formula;
    double x;
    double y;
    double expected;  // ignored when indefinite
    bool indefinite;
};

// Fills the expected column of indefinite rows. It is never compared, since NaN equals nothing,
// itself included.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rules that differ from plain C arithmetic: a nonzero number over zero gives 1e10 with the
// numerator's sign, and only 0/0 is indefinite. Powers run left to right, so `2^3^2` is 8^2 = 64.
// A negative base accepts the constant exponent 3 but not an `x` that happens to be 3. Factorials
// drop the fraction (3.9! is 3! = 6), give 1 for -3 and become infinite from 171. Sqr is
// indefinite at 0 as well as below it.
const EvalCase kEvalCases[] = {
    // additive
    {"x+1", 2, 0, 3, false},
    {"-x", 2, 0, -2, false},
    {"-x+3-1", 2, 0, 0, false},
    {"x-(-x)", 2, 0, 4, false},
    // multiplicative, including division by zero
    {"2*x*3", 2, 0, 12, false},
    {"8/2/2", 0, 0, 2, false},
    {"x/0", 1, 0, 1e10, false},
    {"x/0", -1, 0, -1e10, false},
    {"x/x", 0, 0, kNaN, true},
    {"x/x", 2, 0, 1, false},
    {"0/0*5", 0, 0, kNaN, true},
    // powers, left to right, with the sign rules
    {"x^2", -3, 0, 9, false},
    {"x^2", -2, 0, 4, false},
    {"-x^2", 3, 0, -9, false},
    {"2^3^2", 0, 0, 64, false},
    {"2*3^2", 0, 0, 18, false},
    {"(-2)^3", 0, 0, -8, false},
    {"(-2)^x", 3, 0, kNaN, true},
    {"(-8)^(1/3)", 0, 0, kNaN, true},
    {"0^0.5", 0, 0, kNaN, true},
    {"x^(2*x)", -1, 0, kNaN, true},  // a variable inside the exponent's bracket
    {"x^sin(x)", -1, 0, kNaN, true},
    {"(-2)^(1+1)", 0, 0, 4, false},
    {"2^Sqr(x)", 4, 0, 4, false},
    {"2^x", 10, 0, 1024, false},
    {"e^x", 1, 0, kE, false},
    // factorials
    {"5!", 0, 0, 120, false},
    {"3.9!", 0, 0, 6, false},
    {"(-3)!", 0, 0, 1, false},
    {"0!", 0, 0, 1, false},
    {"x!!", 3, 0, 720, false},
    {"22!", 0, 0, 1124000727777607680000.0, false},
    {"170!*0", 0, 0, 0, false},
    {"x!", 171, 0, HUGE_VAL, false},
    {"x!", 1e300, 0, HUGE_VAL, false},
    // functions and their undefined cases
    {"sin(x)", kPi / 2, 0, 1, false},
    {"cos(x)", 0, 0, 1, false},
    {"tan(x)", 0, 0, 0, false},
    {"atan(x)*4", 1, 0, kPi, false},
    {"asin(x)", 1, 0, kPi / 2, false},
    {"asin(x)", 1.0000001, 0, kNaN, true},
    {"acos(x)", -1, 0, kPi, false},
    {"acos(x)", -1.5, 0, kNaN, true},
    {"Sqr(x)", 4, 0, 2, false},
    {"Sqr(x)", 0, 0, kNaN, true},
    {"Sqr(x)", -1, 0, kNaN, true},
    {"ln(x)", kE, 0, 1, false},
    {"ln(x)", 0, 0, kNaN, true},
    {"log(x)", 1000, 0, 3, false},
    {"log(x)", 0, 0, kNaN, true},
    {"log(x)", -1, 0, kNaN, true},
    // an undefined step anywhere makes the whole value indefinite
    {"1+Sqr(x)*0", -1, 0, kNaN, true},
    // composite formulas and y
    {"sin(x)+2*pi", 0, 0, 2 * kPi, false},
    {"x^2+y^2-1", 0.6, 0.8, 0, false},
    {"x*y-y/x", 2, 3, 4.5, false},
    {"(x+1)!*2", 2, 0, 12, false},
    {"Sqr(1-x^2)", 0.6, 0, 0.8, false},
};

TEST(Evaluate, ReducersGiveTheirValuesAndUndefinedCases) {
    for (const EvalCase& c : kEvalCases) {
        FormulaStore store;
        FormulaSlot& slot = compiled(store, c.formula);
        double value = store.evaluate(c.x, &slot, c.y);
        SCOPED_TRACE(std::string(c.formula) + " at x=" + std::to_string(c.x));
        // The flag decides whether the value means anything, so a wrong flag ends the test before
        // any value is compared.
        ASSERT_EQ(store.indefinite != 0, c.indefinite) << "value " << value;
        if (!c.indefinite) {
            // An infinite expectation needs an exact comparison: the scaled tolerance below would
            // be infinite too and would let a finite value pass.
            if (std::isinf(c.expected)) {
                EXPECT_EQ(value, c.expected);
            } else {
                // The tolerance is absolute up to 1 and relative above it. For 22!, about 1.1e21,
                // it allows about 1.1e9.
                EXPECT_NEAR(value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
            }
        }
    }
}

TEST(Evaluate, RestoresTheCompiledTextSoRepeatsAgree) {
    FormulaStore store;
    FormulaSlot& slot = compiled(store, "(sin(x)^2+cos(x)^2)*log(x^2+1)-atan(x)/3");
    // A std::string copy is needed here, because a pointer to slot.text would only be compared
    // with itself afterwards.
    std::string text = slot.text;
    double first = store.evaluate(1.7, &slot, 0);
    EXPECT_EQ(slot.text, text);
    EXPECT_EQ(store.evaluate(1.7, &slot, 0), first);
    // The indefinite flag is cleared by the next evaluation.
    FormulaSlot& root = compiled(store, "Sqr(x)");
    // `root` is the same equation slot as `slot` above, now holding the new formula. The value is
    // ignored; only the flag counts.
    store.evaluate(-1, &root, 0);
    EXPECT_TRUE(store.indefinite);
    store.evaluate(1, &root, 0);
    EXPECT_FALSE(store.indefinite);
}

TEST(Evaluate, LogBaseAppliesToLogOnlyAndToFormulasCompiledEarlier) {
    FormulaStore store;
    // Both formulas are compiled before the base changes, so the test passes only if the base is
    // applied during evaluation and not fixed by compile.
    FormulaSlot& log_slot = compiled(store, "log(x)", ValidationMode::function);
    FormulaSlot& ln_slot = compiled(store, "ln(x)", ValidationMode::second_function);
    EXPECT_TRUE(store.set_log_base(2));
    EXPECT_NEAR(store.evaluate(8, &log_slot), 3, 1e-15);
    EXPECT_NEAR(store.evaluate(kE, &ln_slot), 1, 1e-15);
    // A refused base does not keep the previous 2: the store falls back to base 10, whose factor
    // is 1.
    EXPECT_FALSE(store.set_log_base(-2));
    EXPECT_EQ(store.log_base, 10);
    EXPECT_EQ(store.log_factor, 1);
}

TEST(Evaluate, WithoutSlotFollowsTheSecondFunctionFlag) {
    FormulaStore store;
    compiled(store, "x+1", ValidationMode::function);
    compiled(store, "x+2", ValidationMode::second_function);
    // The flag is a global, so it is set before each call instead of relying on what an earlier
    // test left. At x = 1 the results 2 and 3 tell which slot was used.
    g_second_function_flag = 0;
    EXPECT_EQ(store.evaluate(1), 2);
    g_second_function_flag = 1;
    EXPECT_EQ(store.evaluate(1), 3);
    g_second_function_flag = 0;
}

TEST(Evaluate, CopiedStoreEvaluatesApartFromTheOriginal) {
    // The user-interface thread's copy taken before a worker starts gives the same values.
    FormulaStore store;
    compiled(store, "sin(x)/x*80", ValidationMode::function);
    // The copy is made after compile and nothing is compiled again, so the compiled slot itself
    // has to survive the copy. The results must match exactly, not just closely.
    FormulaStore copy = store;
    EXPECT_EQ(copy.evaluate(0.3, SlotId::first_function), store.evaluate(0.3, SlotId::first_function));
}

}  // namespace
