// Number boxes, trim_zeros, the full-precision and PI displays and format_label, also
// under a decimal-comma locale.

#include "formula/number_display.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/log_base.h"

namespace {

TEST(NumberBox, ReadsConstantExpressions) {
    // Division by zero keeps its 1e10 here, but 0/0, which is indefinite in a formula, is accepted
    // by a number box and reads as 1. Spaces around and inside the text are ignored.
    const std::pair<const char*, double> cases[] = {
        {"pi", 3.141592653589793},
        {"-pi/2", -1.5707963267948966},
        {"5!", 120},
        {" 2 * 3 ", 6},
        {"1/0", 1e10},
        {"0/0", 1},
        {"atan(1)*4", kPi},
        {"-3", -3},
    };
    for (const auto& [text, expected] : cases) {
        FormulaStore store;
        double value = 0;
        // An assertion, because `value` would still be the initial 0 or meaningless after a failed
        // read.
        ASSERT_TRUE(read_number_box(store, text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(NumberBox, FailuresLeaveTheValidationMessage) {
    // Being constant is not enough: `2^10` is refused with a message of its own. Text of spaces
    // alone counts as empty, and `2pi` fails because a product needs its `*`.
    const std::pair<const char*, const char*> cases[] = {
        {"x", "NUMBER IS NOT A CONSTANT"},
        {"2^10", "NUMBER MAY NOT BE A VALID CONSTANT"},
        {"", "BOX IS EMPTY"},
        {"   ", "BOX IS EMPTY"},
        {"2pi", "INVALID ENTRY"},
    };
    for (const auto& [text, message] : cases) {
        FormulaStore store;
        double value = 0;
        EXPECT_FALSE(read_number_box(store, text, value)) << text;
        // The function returns only success or failure, so the reason has to be read from the
        // store.
        EXPECT_STREQ(store.validation_message, message) << text;
    }
}

TEST(NumberBox, LeavesTheFunctionSlotsAlone) {
    FormulaStore store;
    char text[kMaxTypedLength + 1] = "x^2";
    ASSERT_TRUE(store.validate(text, ValidationMode::function));
    store.compile(SlotId::first_function);
    double value = 0;
    ASSERT_TRUE(read_number_box(store, "2*pi", value));
    // 3^2 = 9 shows that x^2 is still compiled in its slot; had the box overwritten it, the result
    // would be 2*pi.
    EXPECT_EQ(store.evaluate(3, SlotId::first_function), 9);
}

TEST(TrimZeros, RemovesZerosAfterThePointOnly) {
    // The point goes too once no decimals are left, as in `10.0`. Without a point nothing is cut,
    // or `100` would turn into `1`.
    const std::pair<const char*, const char*> cases[] = {
        {"2.000000", "2"},   {"2.500000", "2.5"}, {"100", "100"}, {"0.000000000000000", "0"},
        {"-0.250", "-0.25"}, {"1.05", "1.05"},    {"", ""},       {"10.0", "10"},
    };
    for (const auto& [input, expected] : cases) {
        char text[32];
        std::strcpy(text, input);
        trim_zeros(text);
        EXPECT_STREQ(text, expected) << input;
    }
}

TEST(FullPrecision, PrintsFifteenDecimalsTrimmedAndPiUnits) {
    char text[64];
    format_full_precision(text, sizeof text, 2.5);
    EXPECT_STREQ(text, "2.5");
    format_full_precision(text, sizeof text, -1.0 / 3);
    EXPECT_STREQ(text, "-0.333333333333333");
    format_full_precision(text, sizeof text, 1e10);
    EXPECT_STREQ(text, "10000000000");
    // The pi form keeps all fifteen decimals, unlike the plain form above, which is trimmed.
    format_pi_units(text, sizeof text, kPi / 2);
    EXPECT_STREQ(text, "pi*0.500000000000000");
}

TEST(FormatLabel, ShortLabelsWithinTenCharacters) {
    // Labels have at most ten characters, sign and `pi*` included. Decimals that don't fit are
    // cut, not rounded: -123456.7891 ends in .78. From 1e9 on the exponent form takes over, with
    // fewer digits when a minus needs the room. Values below 1e-6 in size become a bare `0`
    // without sign or `pi*`; with pi units this is tested after the division, so 2e-6 / pi, about
    // 6.4e-7, counts as zero.
    const struct {
        double value;
        bool pi;
        const char* expected;
    } cases[] = {
        {2.5, false, "2.5"},
        {-0.25, false, "-0.25"},
        {6.283185307, true, "pi*2"},
        {-3.14159265, true, "-pi*1"},
        {123456.7891, false, "123456.789"},
        {-123456.7891, false, "-123456.78"},
        {1e-7, false, "0"},
        {-1e-7, true, "0"},
        {2e-6, true, "0"},  // falls below 1e-6 through the division by pi
        {0.1234567, false, "0.123457"},
        {1, false, "1"},
        {999999999, false, "999999999"},
        {1234567890, false, "1.235e+09"},
        {-1234567890, false, "-1.23e+09"},
        {1e9, false, "1e+09"},
        {1e300, true, "pi*3e+299"},
        {-1e20, true, "-pi*3e+19"},
    };
    for (const auto& c : cases) {
        // The array is larger than a label may be, so one that is somewhat too long fails the
        // length check below instead of overrunning it.
        char label[64];
        int length = format_label_units(label, c.value, c.pi);
        EXPECT_STREQ(label, c.expected) << c.value;
        EXPECT_EQ(length, static_cast<int>(std::strlen(label)));
        EXPECT_LE(length, 10) << c.value;
    }
}

TEST(FormatLabel, ReadsThePiSettingOfItsAxis) {
    char label[16];
    // The settings are global: they start from defaults here and are put back at the end, so other
    // tests don't inherit the y setting.
    g_pi_units = PiUnitSettings{};
    g_pi_units.y = true;
    format_label(label, kPi, 'x');
    EXPECT_STREQ(label, "3.141593");
    format_label(label, kPi, 'y');
    EXPECT_STREQ(label, "pi*1");
    format_label(label, kPi, 'z');
    EXPECT_STREQ(label, "3.141593");
    g_pi_units = PiUnitSettings{};
}

TEST(LogBase, OtherBoxMustBeAPlainPositiveNumber) {
    FormulaStore store;
    // A null result means the base was accepted; otherwise the result is the message to show.
    EXPECT_EQ(set_log_base_text(store, "2"), nullptr);
    EXPECT_EQ(store.log_base, 2);
    EXPECT_STREQ(set_log_base_text(store, "2e3"), "ENTER A VALID NUMBER");
    EXPECT_STREQ(set_log_base_text(store, "1.2.3"), "ENTER A VALID NUMBER");
    EXPECT_STREQ(set_log_base_text(store, "2-"), "ENTER A VALID NUMBER");
    EXPECT_STREQ(set_log_base_text(store, ""), "ENTER A VALID NUMBER");
    // Text that isn't a plain number leaves the base as it was, while a readable number that can't
    // be a base, such as -4 below, resets it to 10.
    EXPECT_EQ(store.log_base, 2);
    EXPECT_STREQ(set_log_base_text(store, "-4"), "LOG BASE MUST BE A POSITIVE NUMBER");
    EXPECT_EQ(store.log_base, 10);
    for (const char* one : {"1", "1.0", "1.0000000000000001"}) {  // the last reads as 1 exactly
        // Moves the base away from 10 first, so that the reset to 10 is visible in each round.
        ASSERT_EQ(set_log_base_text(store, "3"), nullptr);
        EXPECT_STREQ(set_log_base_text(store, one), "LOG BASE MUST NOT BE 1") << one;
        EXPECT_EQ(store.log_base, 10);
        EXPECT_EQ(store.log_factor, 1);
    }
    EXPECT_EQ(set_log_base_text(store, "1.5"), nullptr);
    EXPECT_EQ(set_log_base_text(store, "0.5"), nullptr);
    // The factor is 1 / log10(base). A base below 1 is allowed and makes it negative: 1 / -0.30103
    // is about -3.3219.
    EXPECT_NEAR(store.log_factor, -3.321928094887362, 1e-15);
}

// Qt sets the desktop's locale on start; none of the program's number conversions may
// follow it.
TEST(Locale, NumbersIgnoreADecimalCommaLocale) {
    const char* comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : comma_locales) {
        // setlocale returns null and changes nothing when a locale isn't installed, so the next
        // name can be tried and the skip below leaves the locale untouched.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no decimal-comma locale installed (install-deps brings locales-all)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    FormulaStore store;
    double value = 0;
    // 1.5 has to be read with its point; a conversion that follows the locale would stop after the
    // 1.
    ASSERT_TRUE(read_number_box(store, "1.5*2", value));
    EXPECT_EQ(value, 3);
    char text[64];
    format_full_precision(text, sizeof text, 1.25);
    EXPECT_STREQ(text, "1.25");
    format_label_units(text, -0.5, false);
    EXPECT_STREQ(text, "-0.5");
    format_general17(text, sizeof text, 0.1);
    EXPECT_STREQ(text, "0.10000000000000001");
    EXPECT_EQ(set_log_base_text(store, "2.5"), nullptr);
    EXPECT_EQ(store.log_base, 2.5);
    // The locale belongs to the whole process, so it is set back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
