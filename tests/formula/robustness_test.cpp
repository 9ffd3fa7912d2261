// Random and adversarial texts through validate, compile and evaluate: no crash, no
// access outside a slot (run under AddressSanitizer), and the compiled text restored.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "formula/formula_store.h"

namespace {

// Pieces that make random texts likely to pass validation now and then.
const char* kPieces[] = {"x",    "y",    "+",    "-",    "*",     "/",     "^",     "!",    "(",   ")",
                         "sin(", "cos(", "tan(", "Sqr(", "asin(", "acos(", "atan(", "log(", "ln(", "pi",
                         "e",    "1",    "2.5",  "0",    ".",     "9",     " ",     "((",   "))"};

std::string random_text(std::mt19937& random, bool any_bytes) {
    std::string text;
    std::size_t length = random() % 121;
    while (text.size() < length) {
        if (any_bytes) {
            text.push_back(static_cast<char>(random() % 255 + 1));
        } else {
            text += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
        }
    }
    text.resize(length);
    return text;
}

void run_through(FormulaStore& store, const std::string& typed, int& accepted) {
    const ValidationMode modes[] = {ValidationMode::number, ValidationMode::function, ValidationMode::equation};
    for (ValidationMode mode : modes) {
        char text[128];
        std::strncpy(text, typed.c_str(), sizeof text - 1);
        text[sizeof text - 1] = '\0';
        remove_spaces(text);
        store.validate(text, mode, true);  // the prompt check must be as safe
        std::strncpy(text, typed.c_str(), sizeof text - 1);
        remove_spaces(text);
        if (!store.validate(text, mode)) continue;
        ++accepted;
        SlotId id = slot_of_mode(mode);
        store.compile(id);
        FormulaSlot& slot = store.slot(id);
        ASSERT_LT(std::strlen(slot.text), static_cast<std::size_t>(kSlotCapacity));
        std::string compiled_text = slot.text;
        const double points[] = {0, -1, 1, 0.5, -3.7, 1e300, -1e300};
        for (double x : points) {
            store.evaluate(x, &slot, -x / 2);
            ASSERT_EQ(compiled_text, slot.text) << typed;
        }
    }
}

TEST(Robustness, RandomTextsNeverBreakASlot) {
    std::mt19937 random(20261218);
    FormulaStore store;
    int accepted = 0;
    for (int i = 0; i < 30000; ++i) run_through(store, random_text(random, i % 3 == 0), accepted);
    EXPECT_GT(accepted, 100);  // the generator must reach the compiler, not only the checks
}

TEST(Robustness, AdversarialTextsNeverBreakASlot) {
    FormulaStore store;
    int accepted = 0;
    std::string deepest = std::string(49, '(') + "x" + std::string(49, ')');
    std::string operators;  // the most bracket pairs the compiler can add to 99 characters
    for (int i = 0; i < 49; ++i) operators += i % 2 ? "x^" : "x*";
    operators += "x";
    std::string factorials = "x" + std::string(98, '!');
    std::string powers;
    for (int i = 0; i < 33; ++i) powers += i ? "^x!" : "x!";
    const std::string cases[] = {deepest,
                                 operators,
                                 factorials,
                                 powers,
                                 std::string(99, '9'),
                                 std::string(120, 'x'),
                                 "(-(-(-(-x))))",
                                 std::string(1, '\x80') + "x",
                                 "x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x!^x"};
    for (const std::string& text : cases) run_through(store, text, accepted);
    EXPECT_GE(accepted, 5);
}

TEST(Robustness, EvaluatingAnUncompiledSlotStaysInside) {
    // A slot that was never compiled (or holds garbage) gives 0 instead of running away.
    FormulaStore store;
    FormulaSlot& slot = store.slot(SlotId::spare);
    std::memset(slot.text, '(', sizeof slot.text);
    slot.length = kSlotCapacity + 50;
    store.evaluate(1, &slot, 0);
    std::strcpy(slot.text, "))x((");
    slot.length = 5;
    EXPECT_EQ(store.evaluate(1, &slot, 0), 0);
}

}  // namespace
