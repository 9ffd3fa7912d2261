// Milliseconds per sample_curve run, the wait between OK in the 2D dialog and the graph.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "formula/formula_store.h"

namespace {

// Times sample_curve alone: validating, compiling and allocating happen once before the loop, and
// each iteration samples into the same arrays over -20 to 20.
void sample_function(benchmark::State& state, const char* formula) {
    auto store = std::make_unique<FormulaStore>();
    char text[kMaxTypedLength + 1];
    // strcpy checks no length, so a formula registered below may hold at most kMaxTypedLength
    // characters.
    std::strcpy(text, formula);
    if (!store->validate(text, ValidationMode::function)) {
        state.SkipWithError(store->validation_message);
        return;
    }
    store->compile(SlotId::first_function);
    g_second_function_flag = 0;
    CurveData curves;
    curves.x_begin = -20;
    curves.x_end = 20;
    allocate_curve_arrays(curves, static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        bool finished = sample_curve(*store, curves, ProgressSink{});
        benchmark::DoNotOptimize(finished);
    }
    state.counters["points"] = curves.function_count;
}

// Each formula runs at two sizes, passed as range(0), so the times show how the cost grows with
// four times the points.
BENCHMARK_CAPTURE(sample_function, sinc_80, "sin(x)/x*80")->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sample_function, tan, "tan(x)")->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
