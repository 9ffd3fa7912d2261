// The program prints and reads its numbers in C formats: under a desktop locale with a
// decimal comma the platform's start-up sets the numeric locale back to "C".

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.h"

namespace {

TEST(LocaleTest, NumbersStayInCFormatUnderACommaLocale) {
    std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    ASSERT_STREQ(text, "1,5");  // the trap the start-up avoids

    init_platform();
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    EXPECT_EQ(std::strtod("2.25", nullptr), 2.25);
    std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
