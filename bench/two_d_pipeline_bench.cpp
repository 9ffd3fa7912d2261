// A whole 2D run as the Function dialog's OK drives it, without the dialog's window:
// validate and compile, allocate the arrays, sample 400000 points, let the screen view take
// the new data, and paint the picture into a 1920 x 1080 window surface.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>

#include <cstring>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "formula/formula_store.h"
#include "platform/surface.h"
#include "view2d/graph_view.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void start_application() {
    static QGuiApplication* app = nullptr;
    if (app != nullptr) return;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quorvane-bench";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

void ok_to_painted_graph(benchmark::State& state, const char* formula, double x0, double x1) {
    start_application();
    GraphView& view = g_screen_view;
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.create_surface(kWidth + t, kHeight + t);
    view.on_resize(kWidth + t, kHeight + t);
    Surface window;
    window.create_bitmap(kWidth, kHeight);
    for (auto _ : state) {
        char text[kMaxTypedLength + 1];
        std::strcpy(text, formula);
        if (!g_formula.validate(text, ValidationMode::function)) {
            state.SkipWithError(g_formula.validation_message);
            return;
        }
        g_formula.compile(SlotId::first_function);
        std::strcpy(g_first_function_text, formula);
        g_curves.x_begin = x0;
        g_curves.x_end = x1;
        allocate_curve_arrays(g_curves, 400000);
        g_second_function_flag = 0;
        g_formula.stop = 0;
        sample_curve(g_formula, g_curves, ProgressSink{});
        reset_view_state_after_sampling();
        view.graph_shown = 1;
        view.setup_new_graph();
        view.reset_display_order();
        view.update_title_font();
        view.paint_2d(window);
        benchmark::DoNotOptimize(window.pixel(kWidth / 2, kHeight / 2));
    }
}

BENCHMARK_CAPTURE(ok_to_painted_graph, sinc_80, "sin(x)/x*80", -20, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ok_to_painted_graph, tan_x, "tan(x)", -20, 20)->Unit(benchmark::kMillisecond);

}  // namespace
