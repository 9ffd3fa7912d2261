// Nanoseconds per evaluation of compiled formulas, the inner loop of every curve and grid.

#include <benchmark/benchmark.h>

#include <cstring>

#include "formula/formula_store.h"

namespace {

void evaluate_formula(benchmark::State& state, const char* formula) {
    FormulaStore store;
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    if (!store.validate(text, ValidationMode::equation)) {
        state.SkipWithError(store.validation_message);
        return;
    }
    store.compile(SlotId::equation);
    FormulaSlot& slot = store.slot(SlotId::equation);
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.evaluate(x, &slot, 0.7));
        x += 1e-6;
    }
}

BENCHMARK_CAPTURE(evaluate_formula, sin_plus_2pi, "sin(x)+2*pi");
BENCHMARK_CAPTURE(evaluate_formula, quadratic, "x^2-3*x+1");
BENCHMARK_CAPTURE(evaluate_formula, half_circle, "Sqr(1-x^2)");
BENCHMARK_CAPTURE(evaluate_formula, sinc_80, "sin(x)/x*80");
BENCHMARK_CAPTURE(evaluate_formula, circle, "x^2+y^2-1");
BENCHMARK_CAPTURE(evaluate_formula, sinc_xy, "sin(x*y)/(x*y)");
BENCHMARK_CAPTURE(evaluate_formula, long_mixed, "(sin(x)^2+cos(x)^2)*log(x^2+1)-atan(x)/3");

}  // namespace
