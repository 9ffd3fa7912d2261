// Nanoseconds per evaluation of the seven bench formulas, the inner loop of every curve and
// grid, four ways on the same points: the program's own `evaluate` point by point, the
// program's block path (a block of kBlockPoints points per iteration, as a grid's row
// takes it), muParser and a native C++ expression. bench_main.cpp prints the time per
// point and the ratios per formula.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "formula/formula_store.h"

namespace {

struct BenchFormula {
    const char* quorvane;  // as typed into the program
    const char* muparser;  // the same formula in muParser's language
    double (*native)(double x, double y);
};

const BenchFormula kSinPlus2Pi{"sin(x)+2*pi", "sin(x)+2*_pi",
                               [](double x, double) { return std::sin(x) + 2 * std::numbers::pi; }};
const BenchFormula kQuadratic{"x^2-3*x+1", "x^2-3*x+1", [](double x, double) { return x * x - 3 * x + 1; }};
const BenchFormula kHalfCircle{"Sqr(1-x^2)", "sqrt(1-x^2)", [](double x, double) { return std::sqrt(1 - x * x); }};
const BenchFormula kSinc80{"sin(x)/x*80", "sin(x)/x*80", [](double x, double) { return std::sin(x) / x * 80; }};
const BenchFormula kCircle{"x^2+y^2-1", "x^2+y^2-1", [](double x, double y) { return x * x + y * y - 1; }};
const BenchFormula kSincXY{"sin(x*y)/(x*y)", "sin(x*y)/(x*y)",
                           [](double x, double y) { return std::sin(x * y) / (x * y); }};
const BenchFormula kLongMixed{
    "(sin(x)^2+cos(x)^2)*log(x^2+1)-atan(x)/3", "(sin(x)^2+cos(x)^2)*log10(x^2+1)-atan(x)/3", [](double x, double) {
        return (std::sin(x) * std::sin(x) + std::cos(x) * std::cos(x)) * std::log10(x * x + 1) - std::atan(x) / 3;
    }};

// Every path walks x from 0.1 in steps of 1e-6 with y = 0.7.
constexpr double kStartX = 0.1, kStepX = 1e-6, kY = 0.7;

// The formula compiled into the equation slot of `store`, or null (the run skipped with the
// validation message).
FormulaSlot* compiled(benchmark::State& state, FormulaStore& store, const BenchFormula& formula) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula.quorvane);
    if (!store.validate(text, ValidationMode::equation)) {
        state.SkipWithError(store.validation_message);
        return nullptr;
    }
    store.compile(SlotId::equation);
    return &store.slot(SlotId::equation);
}

void formula_quorvane(benchmark::State& state, const BenchFormula& formula) {
    FormulaStore store;
    FormulaSlot* slot_of_formula = compiled(state, store, formula);
    if (slot_of_formula == nullptr) return;
    FormulaSlot& slot = *slot_of_formula;
    double x = kStartX;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.evaluate(x, &slot, kY));
        x += kStepX;
    }
}

void formula_block(benchmark::State& state, const BenchFormula& formula) {
    FormulaStore store;
    FormulaSlot* slot_of_formula = compiled(state, store, formula);
    if (slot_of_formula == nullptr) return;
    FormulaSlot& slot = *slot_of_formula;
    ProgramBlockRoom room;
    double xs[kBlockPoints], ys[kBlockPoints], values[kBlockPoints];
    std::uint8_t indefinite[kBlockPoints];
    double x = kStartX;
    for (double& y : ys) y = kY;
    for (auto _ : state) {
        // The same walk of x, each block's points from its first (no chain of additions).
        for (int k = 0; k < kBlockPoints; ++k) xs[k] = x + k * kStepX;
        x += kBlockPoints * kStepX;
        evaluate_slot_block(slot, room, xs, ys, kBlockPoints, store.log_factor, values, indefinite);
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(indefinite);
    }
    state.counters["points"] = kBlockPoints;
}

void formula_muparser(benchmark::State& state, const BenchFormula& formula) {
    double x = kStartX, y = kY;
    mu::Parser parser;
    try {
        parser.DefineVar("x", &x);
        parser.DefineVar("y", &y);
        parser.SetExpr(formula.muparser);
        parser.Eval();  // the first evaluation parses; the loop runs the byte code
    } catch (const mu::Parser::exception_type& e) {
        state.SkipWithError(e.GetMsg().c_str());
        return;
    }
    x = kStartX;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Eval());
        x += kStepX;
    }
}

void formula_native(benchmark::State& state, const BenchFormula& formula) {
    double x = kStartX;
    // Through a pointer, as a compiled formula must be: no inlining into the loop.
    double (*volatile native)(double, double) = formula.native;
    for (auto _ : state) {
        benchmark::DoNotOptimize(native(x, kY));
        x += kStepX;
    }
}

#define QUORVANE_FORMULA_BENCH(name, formula)           \
    BENCHMARK_CAPTURE(formula_quorvane, name, formula); \
    BENCHMARK_CAPTURE(formula_block, name, formula);    \
    BENCHMARK_CAPTURE(formula_muparser, name, formula); \
    BENCHMARK_CAPTURE(formula_native, name, formula)

QUORVANE_FORMULA_BENCH(sin_plus_2pi, kSinPlus2Pi);
QUORVANE_FORMULA_BENCH(quadratic, kQuadratic);
QUORVANE_FORMULA_BENCH(half_circle, kHalfCircle);
QUORVANE_FORMULA_BENCH(sinc_80, kSinc80);
QUORVANE_FORMULA_BENCH(circle, kCircle);
QUORVANE_FORMULA_BENCH(sinc_xy, kSincXY);
QUORVANE_FORMULA_BENCH(long_mixed, kLongMixed);

}  // namespace
