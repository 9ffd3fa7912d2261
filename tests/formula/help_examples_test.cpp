// The examples the help pages give, in <code>, are texts the program takes: a formula
// validates as a function of x, or with y as an equation, and on the page of the range
// boxes every example reads as a number box.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formula/formula_store.h"
#include "formula/number_display.h"

namespace {

constexpr const char* kRangeBoxPage = "file18.htm";

std::vector<std::string> code_examples(const std::filesystem::path& page) {
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    std::vector<std::string> examples;
    for (std::size_t at = html.find("<code>"); at != std::string::npos; at = html.find("<code>", at)) {
        at += 6;
        const std::size_t end = html.find("</code>", at);
        if (end == std::string::npos) break;
        examples.push_back(html.substr(at, end - at));
    }
    return examples;
}

TEST(HelpExamples, AreTextsTheBoxesTake) {
    int number_examples = 0, formula_examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_HELP_DIR)) {
        if (entry.path().extension() != ".htm") continue;
        const bool range_page = entry.path().filename() == kRangeBoxPage;
        for (const std::string& example : code_examples(entry.path())) {
            SCOPED_TRACE(entry.path().filename().string() + ": " + example);
            FormulaStore store;
            if (range_page) {
                double value = 0;
                EXPECT_TRUE(read_number_box(store, example, value)) << store.validation_message;
                ++number_examples;
                continue;
            }
            char text[kMaxTypedLength + 1] = {};
            example.copy(text, kMaxTypedLength);
            const ValidationMode mode =
                example.find('y') == std::string::npos ? ValidationMode::function : ValidationMode::equation;
            EXPECT_TRUE(store.validate(text, mode)) << store.validation_message;
            ++formula_examples;
        }
    }
    EXPECT_GE(number_examples, 3);
    EXPECT_GE(formula_examples, 4);
}

}  // namespace
