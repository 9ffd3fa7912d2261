// Validation: every message, the order of the checks, the rewriting of names, and the
// Use Prompts completion.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formula/formula_store.h"

namespace {

struct ValidationCase {
    ValidationMode mode;
    const char* typed;
    const char* expected;  // compiled text on success, else the validation message
    bool valid;
};

constexpr auto kNumber = ValidationMode::number;
constexpr auto kFunction = ValidationMode::function;
constexpr auto kEquation = ValidationMode::equation;

const char* kEmpty = "BOX IS EMPTY";
const char* kNotConstant = "NUMBER IS NOT A CONSTANT";
const char* kMayNot = "NUMBER MAY NOT BE A VALID CONSTANT";
const char* kInvalid = "INVALID ENTRY";
const char* kBrackets = "BRACKETS DO NOT MATCH";
const char* kBefore = "A WRONG CHARACTER BEFORE A BRACKET";
const char* kAfter = "A WRONG CHARACTER AFTER A BRACKET";
const char* kTwoOps = "TWO OPERATORS TOGETHER";

const ValidationCase kCases[] = {
    // accepted, with their compiled text
    {kFunction, "sin(x)+2*pi", "s(x)+2*p", true},
    {kFunction, "Sqr(asin(x))", "q(S(x))", true},
    {kFunction, "cos(x)*tan(x)", "c(x)*t(x)", true},
    {kFunction, "acos(x)-atan(x)", "C(x)-T(x)", true},
    {kFunction, "log(x)+ln(x)", "L(x)+l(x)", true},
    {kFunction, "-x^2", "-x^2", true},
    {kFunction, "x^(-2)", "x^(-2)", true},
    {kFunction, "Sqr(x)", "q(x)", true},
    {kFunction, "5.", "5.", true},
    {kFunction, "2*pi", "2*p", true},
    {kFunction, "e^x", "e^x", true},
    {kFunction, "x!", "x!", true},
    {kFunction, "(x+1)!", "(x+1)!", true},
    {kFunction, "x!!", "x!!", true},
    {kFunction, "(x+1)!*2", "(x+1)!*2", true},
    {kFunction, "x!^2", "x!^2", true},
    {kFunction, "1.25*x", "1.25*x", true},
    {kNumber, "pi*2", "p*2", true},
    {kNumber, "-3", "-3", true},
    {kNumber, "5!", "5!", true},
    {kNumber, "atan(1)*4", "T(1)*4", true},
    {kNumber, "tan(1)/2", "t(1)/2", true},
    {kEquation, "x^2+y^2-1", "x^2+y^2-1", true},
    {kEquation, "y*sin(x)-x*y", "y*s(x)-x*y", true},
    // BOX IS EMPTY
    {kFunction, "", kEmpty, false},
    {kNumber, "", kEmpty, false},
    // number mode
    {kNumber, "x", kNotConstant, false},
    {kNumber, "2*x+log(2)", kNotConstant, false},
    {kNumber, "2^10", kMayNot, false},
    {kNumber, "2^3", kMayNot, false},
    {kNumber, "log(5)", kMayNot, false},
    {kNumber, "ln(5)", kMayNot, false},
    {kNumber, "Sqr(4)", kMayNot, false},
    {kNumber, "asin(1)", kMayNot, false},
    {kNumber, "acos(1)", kMayNot, false},
    {kNumber, "log(2)*x", kMayNot, false},  // the first offending character decides
    // INVALID ENTRY: names and characters
    {kFunction, "sinx", kInvalid, false},
    {kFunction, "SIN(x)", kInvalid, false},
    {kFunction, "sqrt(x)", kInvalid, false},
    {kFunction, "y+1", kInvalid, false},  // y only in equation mode
    {kFunction, "2sin(x)", kInvalid, false},
    {kFunction, "2log(x)", kInvalid, false},
    {kFunction, "xln(x)", kInvalid, false},
    {kFunction, "2asin(x)", kInvalid, false},
    {kFunction, "x<2", kInvalid, false},
    {kFunction, "q(x)", kInvalid, false},  // code letters cannot be typed
    {kFunction, "x\t+1", kInvalid, false},
    {kFunction, "1e5", kInvalid, false},
    // INVALID ENTRY: points
    {kFunction, "1.2.3", kInvalid, false},
    {kFunction, ".5", kInvalid, false},
    {kFunction, "x+.5", kInvalid, false},
    {kFunction, "5.+x", kInvalid, false},
    // INVALID ENTRY: operands side by side, and after a factorial
    {kFunction, "2pi", kInvalid, false},
    {kFunction, "xx", kInvalid, false},
    {kFunction, "ex", kInvalid, false},
    {kFunction, "x2", kInvalid, false},
    {kFunction, "pi2", kInvalid, false},
    {kFunction, "2x", kInvalid, false},
    {kEquation, "xy", kInvalid, false},
    {kFunction, "x!2", kInvalid, false},
    {kFunction, "x!x", kInvalid, false},
    {kFunction, "x!pi", kInvalid, false},
    {kFunction, "2!e", kInvalid, false},
    {kEquation, "x!y", kInvalid, false},
    {kFunction, "!x", kInvalid, false},
    // brackets
    {kFunction, "(x))", kBrackets, false},
    {kFunction, "((x)", kBrackets, false},
    {kFunction, "sin(x", kBrackets, false},
    {kFunction, "()", kBefore, false},
    {kFunction, "(5.)", kBefore, false},
    {kFunction, "(x+)", kBefore, false},
    {kFunction, "2(x)", kBefore, false},
    {kFunction, "(x)(x)", kAfter, false},  // the ")" is checked first
    {kFunction, "x!(x)", kBefore, false},
    {kFunction, "(x)x", kAfter, false},
    {kFunction, "(x)2", kAfter, false},
    {kFunction, "(!x)", kAfter, false},
    {kFunction, "(*x)", kAfter, false},
    {kFunction, "x*(+x)", kAfter, false},
    // operators
    {kFunction, "x*-2", kTwoOps, false},
    {kFunction, "x^-2", kTwoOps, false},
    {kFunction, "--x", kTwoOps, false},
    {kFunction, "x+", kTwoOps, false},
    {kFunction, "*x", kTwoOps, false},
    {kFunction, "-", kTwoOps, false},
    {kFunction, "x+!", kTwoOps, false},
};

TEST(Validate, CasesGiveTheirCompiledTextOrMessage) {
    for (const ValidationCase& c : kCases) {
        FormulaStore store;
        char buffer[kMaxTypedLength + 1];
        std::strcpy(buffer, c.typed);
        bool valid = store.validate(buffer, c.mode);
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(valid, c.valid) << store.validation_message;
        if (c.valid) {
            EXPECT_STREQ(buffer, c.expected);
            EXPECT_STREQ(store.slot(slot_of_mode(c.mode)).text, c.expected);
        } else {
            EXPECT_STREQ(store.validation_message, c.expected);
        }
    }
}

TEST(Validate, SpacesAreRemovedButOtherBlanksStay) {
    char text[kMaxTypedLength + 1] = " sin ( x ) + 2 ";
    remove_spaces(text);
    EXPECT_STREQ(text, "sin(x)+2");
    char spaced_name[kMaxTypedLength + 1] = "sin x";
    remove_spaces(spaced_name);
    EXPECT_STREQ(spaced_name, "sinx");
    char tab[kMaxTypedLength + 1] = "x\t";
    remove_spaces(tab);
    EXPECT_STREQ(tab, "x\t");
}

TEST(Validate, EachModeFillsItsOwnSlotAndFailuresChangeNoSlot) {
    FormulaStore store;
    char text[kMaxTypedLength + 1] = "x+1";
    ASSERT_TRUE(store.validate(text, ValidationMode::second_function));
    EXPECT_STREQ(store.slot(SlotId::second_function).text, "x+1");
    EXPECT_STREQ(store.slot(SlotId::first_function).text, "");

    std::strcpy(text, "x^2");
    ASSERT_TRUE(store.validate(text, ValidationMode::function));
    std::strcpy(text, "sin(x");
    ASSERT_FALSE(store.validate(text, ValidationMode::function));
    EXPECT_STREQ(store.slot(SlotId::first_function).text, "x^2");

    // A success leaves the message of the last failure in place.
    std::strcpy(text, "x");
    ASSERT_TRUE(store.validate(text, ValidationMode::function));
    EXPECT_STREQ(store.validation_message, "BRACKETS DO NOT MATCH");
}

TEST(Validate, TextsLongerThanABoxAreRefused) {
    FormulaStore store;
    std::string longest(kMaxTypedLength, 'x');
    for (int i = 1; i < kMaxTypedLength; i += 2) longest[i] = '+';
    char text[kMaxTypedLength + 2];
    std::strcpy(text, longest.c_str());
    EXPECT_TRUE(store.validate(text, ValidationMode::function));
    std::strcpy(text, (longest + "+").c_str());
    EXPECT_FALSE(store.validate(text, ValidationMode::function));
}

TEST(Validate, PromptCheckAcceptsOpenBracketsAndLeavesSlotsAlone) {
    FormulaStore store;
    char text[kMaxTypedLength + 1] = "x^2";
    ASSERT_TRUE(store.validate(text, ValidationMode::function));
    std::strcpy(text, "sin()");
    EXPECT_TRUE(store.validate(text, ValidationMode::function, true));
    std::strcpy(text, "2*(sin()");
    EXPECT_TRUE(store.validate(text, ValidationMode::function, true));
    EXPECT_STREQ(store.slot(SlotId::first_function).text, "x^2");
}

struct PromptCase {
    const char* remembered;
    const char* box;
    bool on;
    int caret;
    const char* remembered_after;
};

const PromptCase kPromptCases[] = {
    {"", "s", true, 4, "sin()"},          {"", "c", true, 4, "cos()"},
    {"", "t", true, 4, "tan()"},          {"", "S", true, 4, "Sqr()"},
    {"x+", "x+s", true, 6, "x+sin()"},    {"a", "as", true, 5, "asin()"},
    {"l", "lo", true, 4, "log()"},        {"l", "ln", true, 3, "ln()"},
    {"x", "xs", true, 0, "xsin()"},        // xsin() does not validate: box left alone
    {"x", "xs", false, 0, "xs"},           // prompts off: remembered follows the box
    {"x", "x+", true, 0, "x+"},            // no completion for +
    {"sin()", "sin()", true, 0, "sin()"},  // the change caused by a completion
    {"x+1", "x", true, 0, "x"},            // deletions only update the remembered text
    {"x+1", "x+12+3", true, 0, "x+12+3"},  // pasted text
    {"2*", "2*(s", true, 0, "2*(s"},       // two characters at once
    {"x", "s", true, 4, "sin()"},          // a one-character text replaced
};

TEST(CompletePrompt, CasesGiveCaretAndRememberedText) {
    for (const PromptCase& c : kPromptCases) {
        FormulaStore store;
        char remembered[kMaxTypedLength + 1];
        std::strcpy(remembered, c.remembered);
        SCOPED_TRACE(std::string(c.remembered) + " -> " + c.box);
        EXPECT_EQ(complete_prompt(store, ValidationMode::function, remembered, c.box, c.on), c.caret);
        EXPECT_STREQ(remembered, c.remembered_after);
    }
}

TEST(CompletePrompt, DoubledLetterMovesTheTypedPositionLeft) {
    // "ss": the typed letter is taken to be the first s, so the completion goes after it.
    FormulaStore store;
    char remembered[kMaxTypedLength + 1] = "s";
    EXPECT_EQ(complete_prompt(store, ValidationMode::function, remembered, "ss", true), 4);
    EXPECT_STREQ(remembered, "sin()s");
}

TEST(CompletePrompt, TypeOverHoldsOnlyForTheTextItsCompletionLeft) {
    FormulaStore store;
    char remembered[kMaxTypedLength + 1] = "((";
    EXPECT_EQ(complete_prompt(store, ValidationMode::function, remembered, "((c", true), 6);
    EXPECT_STREQ(remembered, "((cos()");
    // Another text with an "o" typed at the position where "cos(" would take one.
    std::strcpy(remembered, "12*x+lg(x)");
    EXPECT_EQ(complete_prompt(store, ValidationMode::function, remembered, "12*x+log(x)", true), 9);
    EXPECT_STREQ(remembered, "12*x+log()g(x)");
}

TEST(CompletePrompt, UsesTheCallersModeForTheCheck) {
    FormulaStore store;
    char remembered[kMaxTypedLength + 1] = "y*";
    EXPECT_EQ(complete_prompt(store, ValidationMode::equation, remembered, "y*s", true), 6);
    std::strcpy(remembered, "y*");
    EXPECT_EQ(complete_prompt(store, ValidationMode::function, remembered, "y*s", true), 0);
}

// The keys typed one by one at the caret of a box with Use Prompts on, as the entry
// dialogs apply the completion: the box text after the last key.
std::string typed_with_prompts(const char* keys, ValidationMode mode = ValidationMode::function) {
    FormulaStore store;
    char remembered[kMaxTypedLength + 1] = "";
    std::string box;
    std::size_t caret = 0;
    for (const char* key = keys; *key != '\0'; ++key) {
        box.insert(caret++, 1, *key);
        const int completed = complete_prompt(store, mode, remembered, box.c_str(), true);
        if (completed < 1) continue;
        box = remembered;
        caret = static_cast<std::size_t>(completed);
        complete_prompt(store, mode, remembered, box.c_str(), true);  // the change the dialog's own set makes
    }
    return box;
}

// A formula typed in full and one typed the completion's way give the same text; the
// letters of a completed name, its "(" and a closing ")" go over what the completion
// inserted. Where the typed text is a formula as it stands, it stays.
TEST(CompletePrompt, NamesTypedInFullGoOverTheirCompletion) {
    struct Case {
        const char* keys;
        const char* box;
    };
    const Case cases[] = {
        {"sin(x)/x*80", "sin(x)/x*80"},
        {"sx)/x*80", "sin(x)/x*80"},  // the completion's way, stepping over its ")"
        {"sx", "sin(x)"},
        {"cos(x)+tan(x)", "cos(x)+tan(x)"},
        {"Sqr(x^2+1)", "Sqr(x^2+1)"},
        {"log(x)*asin(x)*acos(x)*atan(x)", "log(x)*asin(x)*acos(x)*atan(x)"},
        {"sin(cos(x))", "sin(cos(x))"},
        {"scx", "sin(cos(x))"},
        {"tasx", "tan(asin(x))"},  // "a" after "tan(" began a name of its own
        {"tan(asin(x))", "tan(asin(x))"},
        {"(sx))*2", "(sin(x))*2"},
        {"ln(x)+1", "ln(x)+1"},
        {"s(x)+1", "sin(x)+1"},          // a "(" after the completed name goes over its "("
        {"ln((x+1)*2)", "ln((x+1)*2)"},  // a second "(" stays
        {"tan((x))", "tan((x))"},
        {"sin(x)+ln(((x)))", "sin(x)+ln(((x)))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(typed_with_prompts(c.keys), c.box);
    }
    EXPECT_EQ(typed_with_prompts("x*sin(y)", ValidationMode::equation), "x*sin(y)");
}

// Every name of the language typed in full, with an argument and an operator beside it,
// gives exactly the keys typed, in every mode.
TEST(CompletePrompt, EveryNameTypedInFullStaysAsTyped) {
    struct Mode {
        ValidationMode mode;
        const char* argument;
        std::vector<std::string> constants;
    };
    const Mode modes[] = {
        {ValidationMode::number, "2", {"pi", "e"}},
        {ValidationMode::function, "x", {"pi", "e", "x"}},
        {ValidationMode::second_function, "x", {"pi", "e", "x"}},
        {ValidationMode::equation, "y", {"pi", "e", "x", "y"}},
    };
    const char* const functions[] = {"sin", "cos", "tan", "Sqr", "asin", "acos", "atan", "log", "ln"};
    for (const Mode& m : modes) {
        std::vector<std::string> operands = m.constants;
        for (const char* name : functions) operands.push_back(std::string(name) + "(" + m.argument + ")");
        for (const std::string& operand : operands) {
            for (const char* op : {"+", "-", "*", "/", "^"}) {
                for (const std::string& keys : {operand + op + m.argument, std::string(m.argument) + op + operand}) {
                    SCOPED_TRACE(keys + " in mode " + std::to_string(static_cast<int>(m.mode)));
                    EXPECT_EQ(typed_with_prompts(keys.c_str(), m.mode), keys);
                }
            }
        }
    }
}

}  // namespace
