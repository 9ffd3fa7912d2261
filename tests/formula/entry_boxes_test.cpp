// The shared readers of the range and limit boxes: what every dialog and verb accepts and
// the message and box of each refusal.

#include "formula/entry_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "formula/formula_store.h"

namespace {

// These 121 characters would otherwise read as the valid number 1e120, so only the length can be
// the reason for the refusal.
const std::string kTooLong = "1" + std::string(120, '0');  // a box holds 99 characters

// Each pair is read with a store of its own. The expected messages also fix the order of the
// checks: with both ends infinite it is X_BEG that is named, and a value that is not finite is
// reported before the order of the two.
TEST(FunctionRange, RefusesWhatIsNotAFiniteIncreasingPair) {
    // Box 0 is the beginning and box 1 the end. When the fault lies in the pair, as with a
    // reversed or too wide range, the beginning is named.
    struct Case {
        const char* begin;
        std::string end;
        int box;
        const char* message;  // nullptr: accepted
    };
    // 20*170! is about 1.45e308 and still finite, but the distance between the two ends is about
    // 2.9e308 and overflows. The text with a NUL needs the explicit length 3, and its literal is
    // split so that "\0" and "2" are not read as one octal escape.
    const Case cases[] = {
        {"-2*pi", "2*pi", 0, nullptr},
        {"171!-171!", "1", 0, "X_BEG IS NOT A FINITE NUMBER"},  // NaN passes a plain `>=` check
        {"0", "171!-171!", 1, "X_END IS NOT A FINITE NUMBER"},
        {"0", "171!", 1, "X_END IS NOT A FINITE NUMBER"},
        {"-171!", "171!", 0, "X_BEG IS NOT A FINITE NUMBER"},
        {"-20*170!", "20*170!", 0, "X_END - X_BEG IS TOO LARGE"},  // finite ends, no step across
        {"2", "1", 0, "X_BEG MUST BE LESS THAN X_END"},
        {"1", "1", 0, "X_BEG MUST BE LESS THAN X_END"},
        {"2*", "1", 0, "ERROR IN X_BEG EDIT BOX:\nTWO OPERATORS TOGETHER"},
        {"0", "x", 1, "ERROR IN X_END EDIT BOX:\nNUMBER IS NOT A CONSTANT"},
        {"0", kTooLong, 1, "ERROR IN X_END EDIT BOX:\nINVALID ENTRY"},
        {"0",
         std::string("1\0"
                     "2",
                     3),
         1, "ERROR IN X_END EDIT BOX:\nINVALID ENTRY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " .. " + c.end);
        FormulaStore store;
        double begin = 0, end = 0;
        const BoxRefusal refusal = read_function_range(store, c.begin, c.end, begin, end);
        if (c.message == nullptr) {
            EXPECT_TRUE(refusal.accepted()) << refusal.message;
            continue;
        }
        EXPECT_EQ(refusal.message, c.message);
        EXPECT_EQ(refusal.box, c.box);
        // The validation flag is true just when the text itself was refused, which these messages
        // show by naming an EDIT BOX. Range faults leave it false.
        EXPECT_EQ(refusal.validation, refusal.message.find("EDIT BOX") != std::string::npos);
    }
}

// All four texts are read before any order is compared: with x reversed as "2" and "-2" and a "("
// in the last box, the refusal names box 3 and not the x range.
TEST(Region, ReadsTheFourBoxesBeforeEitherOrder) {
    struct Case {
        std::string_view texts[4];
        int box;
        const char* message;
    };
    const Case cases[] = {
        {{"-2", "2", "-1", "1"}, 0, nullptr},
        {{"2", "-2", "-1", "1"}, 0, "X BEG MUST BE LESS THAN X END"},
        {{"0", "171!", "-1", "1"}, 1, "X END IS NOT A FINITE NUMBER"},
        {{"-20*170!", "20*170!", "-1", "1"}, 0, "X END - X BEG IS TOO LARGE"},
        {{"-2", "2", "171!-171!", "1"}, 2, "Y BEG IS NOT A FINITE NUMBER"},
        {{"-2", "2", "-1", "171!-171!"}, 3, "Y END IS NOT A FINITE NUMBER"},
        {{"-2", "2", "-20*170!", "20*170!"}, 2, "Y END - Y BEG IS TOO LARGE"},
        {{"-2", "2", "1", "-1"}, 2, "Y BEG MUST BE LESS THAN Y END"},
        {{"2", "-2", "-1", "("}, 3, "ERROR IN Y END EDIT BOX:\nBRACKETS DO NOT MATCH"},
        {{"-2", "2", "x", "1"}, 2, "ERROR IN Y BEG EDIT BOX:\nNUMBER IS NOT A CONSTANT"},
        {{"-2", "2", "-1", {}}, 3, "ERROR IN Y END EDIT BOX:\nBOX IS EMPTY"},  // a view without data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        FormulaStore store;
        double ranges[4] = {};
        const BoxRefusal refusal = read_region(store, c.texts, ranges);
        if (c.message == nullptr) {
            EXPECT_TRUE(refusal.accepted()) << refusal.message;
            // The last range value is Y END, which is 1 in the one accepted case.
            EXPECT_EQ(ranges[3], 1);
            continue;
        }
        EXPECT_EQ(refusal.message, c.message);
        EXPECT_EQ(refusal.box, c.box);
    }
}

// The graph runs from 0 to 5 here, so -1 falls below it and 6 above. Unlike the function range,
// limits in the wrong order are blamed on the upper box.
TEST(IntegralLimits, StayInsideTheGraphAndInOrder) {
    struct Case {
        const char* lower;
        const char* upper;
        int box;
        const char* message;
    };
    // 171! lies outside the graph as well, but must be reported as not finite, so that check comes
    // before the range check.
    const Case cases[] = {
        {"0", "pi", 0, nullptr},
        {"171!-171!", "1", 0, "X_BEGIN IS NOT A FINITE NUMBER"},
        {"-171!", "1", 0, "X_BEGIN IS NOT A FINITE NUMBER"},
        {"-1", "1", 0, "X_BEGIN IS OUTSIDE THE RANGE OF FUNCTION"},
        {"0", "171!-171!", 1, "X_END IS NOT A FINITE NUMBER"},
        {"0", "171!", 1, "X_END IS NOT A FINITE NUMBER"},
        {"0", "6", 1, "X_END IS OUTSIDE THE RANGE OF FUNCTION"},
        {"1", "1", 1, "X_END MUST BE GREATER THAN X_BEGIN"},
        {"1+", "2", 0, "ERROR IN X_BEG EDIT BOX:\nTWO OPERATORS TOGETHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " .. " + c.upper);
        FormulaStore store;
        double a = 0, b = 0;
        const BoxRefusal refusal = read_integral_limits(store, LimitBoxes{c.lower, c.upper}, 0, 5, a, b);
        if (c.message == nullptr) {
            EXPECT_TRUE(refusal.accepted()) << refusal.message;
            EXPECT_EQ(b, 3.141592653589793);
            continue;
        }
        EXPECT_EQ(refusal.message, c.message);
        EXPECT_EQ(refusal.box, c.box);
    }
}

TEST(IntegralLimits, AnUneditedBoxKeepsTheFullPrecisionLimit) {
    FormulaStore store;
    double a = 1.0000000000000002, b = 4;  // the boxes show them rounded to 15 decimals
    // The two flags tell which box was edited, lower first. The lower one was not, so a keeps its
    // last digit although its box shows "1"; the upper one was, so b changes from 4 to 3.
    LimitBoxes boxes{"1", "3", false, true};
    ASSERT_TRUE(read_integral_limits(store, boxes, 0, 5, a, b).accepted());
    EXPECT_EQ(a, 1.0000000000000002);
    EXPECT_EQ(b, 3);
    // An unedited box is still read: a text that fails is refused all the same.
    boxes.lower_text = "1+";
    EXPECT_FALSE(read_integral_limits(store, boxes, 0, 5, a, b).accepted());
}

TEST(BoxText, KeepsWhatABoxHoldsAndRefusesTheRest) {
    FormulaStore store;
    // One more than the longest text, for the terminating zero. The full-length case below fills
    // the buffer exactly.
    char text[kMaxTypedLength + 1];
    // All spaces go, those inside the formula as well as those around it.
    ASSERT_TRUE(take_box_text(store, " sin (x) ", text));
    EXPECT_STREQ(text, "sin(x)");
    const std::string full(kMaxTypedLength, '1');
    ASSERT_TRUE(take_box_text(store, full, text));
    EXPECT_EQ(std::string(text), full);
    for (const std::string& refused : {full + "1", std::string("x\0+1", 4)}) {
        // Emptying the message first proves that each refusal sets it anew, and that the second
        // does not pass on what the first left.
        store.set_message("");
        EXPECT_FALSE(take_box_text(store, refused, text));
        EXPECT_STREQ(store.validation_message, "INVALID ENTRY");
    }
}

}  // namespace
