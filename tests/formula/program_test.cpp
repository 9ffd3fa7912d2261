// The recorded program against the text reducer: the same formula at the same point must
// give the same bits and the same indefinite flag on every path: the reducer, the program
// point by point and the program a block of points at a time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formula/formula_store.h"
#include "tests/support/same_outcome.h"

namespace {

// Formulas that reach every step kind and its special cases: division by zero, 0/0,
// powers of negative bases, power chains, factorials up to overflow, undefined functions,
// brackets of constants, and an undefined step before a power.
// clang-format off
const char* const kEdgeFormulas[] = {
    "x/0", "x/x", "0/0*5", "x/y/0", "(x-x)/(y-y)", "5/(x-x)", "1/0/0",
    "x^2", "-x^2", "2^3^2", "(-2)^3", "(-2)^x", "(-8)^(1/3)", "0^0.5", "x^(2*x)", "x^sin(x)", "x^y^2",
    "x^0.5", "(x-1)^2^0.5", "2^Sqr(x)", "e^x", "x^(1+1)", "x^(-1)", "(-x)^3!", "x^171", "(0-0)^(0-1)",
    "5!", "3.9!", "(-3)!", "x!", "x!!", "(x*10)!", "171!", "170!*x", "(x+y)!/x!",
    "asin(x)", "acos(y)", "Sqr(x)", "ln(x)", "log(x)", "Sqr(0)", "ln(0-1)", "asin(2)*x", "log(100)+x",
    "Sqr(x)^2", "ln(x)^x", "Sqr(-1)^2", "1+Sqr(x)*0", "Sqr(x)+x^3", "(ln(x)+1)^2",
    "sin(x)+2*pi", "x^2-3*x+1", "Sqr(1-x^2)", "sin(x)/x*80", "x^2+y^2-1", "sin(x*y)/(x*y)",
    "(sin(x)^2+cos(x)^2)*log(x^2+1)-atan(x)/3", "-x", "-(-x)", "x-(-x)", "-0*x", "0-x", "x+0",
    "1*x", "x*1", "pi*2*x", "x*pi*2", "2*pi", "99999999999999999999*x", "0.00000000000001*x*x",
    "tan(x)^2", "cos(x*pi)/sin(y*pi)", "atan(1/x)", "x!^2", "x^2!",
};
// clang-format on

// The points: zero of both signs, small integers, fractions, negative bases, huge and tiny
// numbers and values beyond the factorial table.
const double kEdgePoints[] = {
    0, -0.0, 1, -1, 2, -2, 3, 0.5, -0.5, 1e-300, -1e-300, 1e300, -1e300, 171, 170.5, 1e20, 3.141592653589793, -7.25};

// Evaluates a compiled slot both ways.
struct BothPaths {
    FormulaStore store;

    bool compile(const std::string& typed) {
        char text[kMaxTypedLength + 1];
        if (typed.size() > kMaxTypedLength) return false;
        std::strcpy(text, typed.c_str());
        if (!store.validate(text, ValidationMode::equation)) return false;
        store.compile(SlotId::equation);
        return store.slot(SlotId::equation).program.recorded;
    }

    Outcome program(double x, double y, double log_factor) {
        Outcome o{};
        o.value = evaluate_slot(store.slot(SlotId::equation), x, y, log_factor, o.indefinite);
        return o;
    }

    Outcome reducer(double x, double y, double log_factor) {
        Outcome o{};
        o.value = reduce_slot_text(store.slot(SlotId::equation), x, y, log_factor, o.indefinite);
        return o;
    }

    // The points as one call of the block path, in one room for every formula.
    std::vector<Outcome> block(const std::vector<double>& xs, const std::vector<double>& ys, double log_factor) {
        std::vector<double> values(xs.size());
        std::vector<std::uint8_t> flags(xs.size());
        evaluate_slot_block(store.slot(SlotId::equation), room, xs.data(), ys.data(), static_cast<int>(xs.size()),
                            log_factor, values.data(), flags.data());
        std::vector<Outcome> outcomes;
        for (std::size_t k = 0; k < xs.size(); ++k) outcomes.push_back({values[k], flags[k]});
        return outcomes;
    }

    // The paths at one point (the block's outcome there given); a message naming the case
    // when they differ.
    testing::AssertionResult agree(const std::string& typed, double x, double y, double log_factor,
                                   const Outcome* in_block = nullptr) {
        Outcome p = program(x, y, log_factor);
        Outcome r = reducer(x, y, log_factor);
        Outcome b = in_block != nullptr ? *in_block : p;
        if (same_outcome(p, r) && same_outcome(b, r)) return testing::AssertionSuccess();
        char text[500];
        std::snprintf(
            text, sizeof text,
            "%s at x=%.17g y=%.17g log factor %.17g: program %.17g (%d), block %.17g (%d), reducer %.17g (%d)",
            typed.c_str(), x, y, log_factor, p.value, p.indefinite, b.value, b.indefinite, r.value, r.indefinite);
        return testing::AssertionFailure() << text;
    }

    // Every point of a block against the other two paths.
    testing::AssertionResult agree_in_block(const std::string& typed, const std::vector<double>& xs,
                                            const std::vector<double>& ys, double log_factor) {
        const std::vector<Outcome> outcomes = block(xs, ys, log_factor);
        for (std::size_t k = 0; k < xs.size(); ++k) {
            testing::AssertionResult result = agree(typed, xs[k], ys[k], log_factor, &outcomes[k]);
            if (!result) return result << " (point " << k << " of " << xs.size() << ")";
        }
        return testing::AssertionSuccess();
    }

    ProgramBlockRoom room;
};

TEST(Program, AgreesWithTheReducerOnTheEdgeCases) {
    // Every edge point at every y, 90 points: a whole block and a part of one, with the
    // undefined points scattered among the defined ones.
    std::vector<double> xs, ys;
    for (double x : kEdgePoints) {
        for (double y : {0.0, -1.0, 0.75, -0.0, 1e300}) {
            xs.push_back(x);
            ys.push_back(y);
        }
    }
    BothPaths paths;
    for (const char* formula : kEdgeFormulas) {
        ASSERT_TRUE(paths.compile(formula)) << formula;
        for (double log_factor : {1.0, 3.3219280948873622}) {  // base 10 and base 2
            ASSERT_TRUE(paths.agree_in_block(formula, xs, ys, log_factor));
        }
    }
}

// Random formulas typed as a user would type them: sums, products, power chains, factorials,
// every function, pi, e, numbers from tiny to huge, x and y, and nesting.
class FormulaGenerator {
public:
    explicit FormulaGenerator(std::uint32_t seed) : random_(seed) {}

    // A text that fits a box (at most 99 characters).
    std::string formula() {
        std::string text;
        do {
            text.clear();
            sum(text, 0);
        } while (text.size() > kMaxTypedLength);
        return text;
    }

    double point() {
        switch (pick(8)) {
            case 0: return kEdgePoints[pick(sizeof kEdgePoints / sizeof kEdgePoints[0])];
            case 1: return static_cast<double>(static_cast<int>(pick(11)) - 5);         // small integers
            case 2: return std::ldexp(uniform(), static_cast<int>(pick(2000)) - 1000);  // any magnitude
            default: return uniform() * 10;
        }
    }

private:
    std::uint32_t pick(std::size_t n) { return static_cast<std::uint32_t>(random_() % n); }
    double uniform() { return std::uniform_real_distribution<double>(-1, 1)(random_); }

    void sum(std::string& text, int depth) {
        if (pick(4) == 0) text += '-';
        int terms = 1 + static_cast<int>(pick(depth < 1 ? 4 : 2));
        for (int i = 0; i < terms; ++i) {
            if (i > 0) text += pick(2) ? '+' : '-';
            product(text, depth);
        }
    }

    void product(std::string& text, int depth) {
        int factors = 1 + static_cast<int>(pick(depth < 1 ? 3 : 2));
        for (int i = 0; i < factors; ++i) {
            if (i > 0) text += pick(3) ? '*' : '/';
            power(text, depth);
        }
    }

    void power(std::string& text, int depth) {
        operand(text, depth);
        int exponents = pick(3) == 0 ? 1 + static_cast<int>(pick(2)) : 0;
        for (int i = 0; i < exponents; ++i) {
            text += '^';
            operand(text, depth + 1);
        }
    }

    void operand(std::string& text, int depth) {
        static const char* const kFunctions[] = {"sin", "cos", "tan", "Sqr", "asin", "acos", "atan", "log", "ln"};
        static const char* const kNumbers[] = {
            "0", "1", "2", "3", "0.5", "2.5", "10", "171", "99999999999999999999", "0.00000000000001", "1.5", "7"};
        int kind = static_cast<int>(pick(depth < 3 ? 9 : 5));
        switch (kind) {
            case 0:
            case 1: text += 'x'; break;
            case 2: text += 'y'; break;
            case 3: text += kNumbers[pick(sizeof kNumbers / sizeof kNumbers[0])]; break;
            case 4: text += pick(2) ? "pi" : "e"; break;
            case 5:
            case 6:
                text += kFunctions[pick(sizeof kFunctions / sizeof kFunctions[0])];
                text += '(';
                sum(text, depth + 1);
                text += ')';
                break;
            default:
                text += '(';
                sum(text, depth + 1);
                text += ')';
                break;
        }
        if (pick(8) == 0) text += pick(3) ? "!" : "!!";
    }

    std::mt19937 random_;
};

// A million random formula-and-point pairs (100000 formulas at 10 points each).
TEST(Program, AgreesWithTheReducerOnRandomFormulas) {
    constexpr int kFormulas = 100000;
    constexpr int kPointsEach = 10;
    FormulaGenerator generator(20261218);
    BothPaths paths;
    int compiled = 0, indefinite = 0;
    for (int i = 0; i < kFormulas; ++i) {
        std::string typed = generator.formula();
        if (!paths.compile(typed)) continue;
        ++compiled;
        double log_factor = i % 4 == 0 ? 1 / std::log10(2.0) : 1.0;
        std::vector<double> xs, ys;
        for (int k = 0; k < kPointsEach; ++k) {
            xs.push_back(generator.point());
            ys.push_back(generator.point());
            indefinite += paths.program(xs.back(), ys.back(), log_factor).indefinite;
        }
        ASSERT_TRUE(paths.agree_in_block(typed, xs, ys, log_factor));
    }
    // Most texts must reach the compiler, and both outcomes must be common.
    EXPECT_GT(compiled, kFormulas * 9 / 10);
    EXPECT_GT(indefinite, compiled);
    EXPECT_LT(indefinite, compiled * kPointsEach * 3 / 4);
}

TEST(Program, TheBlockPathFollowsTheGridsRows) {
    // Rows as the grids evaluate them, longer than a block and of every length around one:
    // a block's points come out in their places, whatever the count.
    BothPaths paths;
    for (const char* formula : {"x^2+y^2-1", "sin(x*y)/(x*y)", "y-1/x", "ln(x)*Sqr(y)", "(x+1)!/y"}) {
        ASSERT_TRUE(paths.compile(formula)) << formula;
        for (int count : {0, 1, 63, 64, 65, 129, 501}) {
            std::vector<double> xs, ys;
            for (int k = 0; k < count; ++k) {
                xs.push_back(-2 + 4.0 * k / 500);
                ys.push_back(0.25 - k % 3);
            }
            ASSERT_TRUE(paths.agree_in_block(formula, xs, ys, 1.0)) << count;
        }
    }
}

TEST(Program, ANewValidationWithoutCompileFallsBackToTheText) {
    // The slot's text changes with each validation; until compile records the new program,
    // evaluation reduces the text instead of running the previous formula's program.
    BothPaths paths;
    ASSERT_TRUE(paths.compile("x+1"));
    char text[kMaxTypedLength + 1] = "x+2";
    ASSERT_TRUE(paths.store.validate(text, ValidationMode::equation));
    bracket_by_precedence(paths.store.slot(SlotId::equation));
    extract_constants(paths.store.slot(SlotId::equation));
    EXPECT_FALSE(paths.store.slot(SlotId::equation).program.recorded);
    EXPECT_EQ(paths.store.evaluate(1, SlotId::equation), 3);
    // The block path too, with the flags of the text's own reduction.
    ASSERT_TRUE(paths.agree_in_block("x+2", {1, -2, 0.5}, {0, 0, 0}, 1.0));
}

}  // namespace
