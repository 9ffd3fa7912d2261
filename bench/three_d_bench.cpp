// The 3D graph: computing the surface grid, drawing it in each drawing mode into a
// 1920 x 1080 window on one thread and on every core, the shadow sweep, and one redraw of
// the default 100 x 100 grid (the cost of one step of a rotation's animation).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "formula/formula_store.h"
#include "view2d/graph_view.h"
#include "view3d/preview_figure.h"
#include "view3d/projection.h"
#include "view3d/rotation_animation.h"
#include "view3d/shadows.h"
#include "view3d/surface_drawing.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

using namespace view3d;

constexpr const char* kFormula = "sin(x)*cos(y)";

bool compile(const char* formula) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    if (!g_formula.validate(text, ValidationMode::equation)) return false;
    g_formula.compile(SlotId::equation);
    return true;
}

SurfaceResult compute(SurfaceGrid& grid, int n, int threads = 0) {
    grid.allocate(n, n, -3, 3, -3, 3);
    const AtomicFlag running(1);
    return compute_surface(grid, g_formula, ProgressSink{}, running, threads);
}

// The screen view in a 1920 x 1080 window with the surface of n x n intervals shown.
bool show_surface_of(int n) {
    start_application();
    if (!compile(kFormula)) return false;
    GraphView& view = g_screen_view;
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.resized_once = false;
    view.create_surface(1920 + t, 1080 + t);
    view.on_resize(1920 + t, 1080 + t);
    view.graph_shown = 1;
    view.grid_on = 0;
    SurfaceGrid grid;
    if (compute(grid, n) != SurfaceResult::done) return false;
    take_new_surface(std::move(grid));
    return true;
}

void compute_grid(benchmark::State& state) {
    if (!compile(kFormula)) return state.SkipWithError("formula");
    const int n = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    SurfaceGrid grid;
    for (auto _ : state) {
        compute(grid, n, threads);
        benchmark::DoNotOptimize(grid.z_max);
    }
    state.SetItemsProcessed(state.iterations() * (n + 1) * (n + 1));
}
// Intervals per axis, threads (0: one per core).
BENCHMARK(compute_grid)
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({500, 1})
    ->Args({500, 4})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond);

// A whole drawing as draw_surface does it, the cells on `threads` threads (0: one per core).
void draw(benchmark::State& state, char mode, int n) {
    if (!show_surface_of(n)) return state.SkipWithError("surface");
    g_three_d_settings.drawing_mode = mode;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SurfaceDrawing d = prepare_drawing(g_screen_view, g_three_d.grid);
        d.threads = threads;
        render_surface(d, *g_three_d.canvas, {});
        finish_drawing(g_screen_view, d);
        benchmark::DoNotOptimize(g_three_d.canvas->pixel(900, 500));
    }
    state.SetItemsProcessed(state.iterations() * n * n);
    release_surface();
}
BENCHMARK_CAPTURE(draw, polygons_500, 'a', 500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draw, lines_500, 'l', 500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draw, pixels_500, 'p', 500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// One step of the rotation animation redraws the default grid.
BENCHMARK_CAPTURE(draw, polygons_100_redraw, 'a', 100)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The shadow sweep of a 500 x 500 surface on `threads` threads (0: one per core).
void shadows(benchmark::State& state) {
    if (!show_surface_of(500)) return state.SkipWithError("surface");
    ThreeDGraph& graph = g_three_d;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        graph.shadow_cancel = 1;
        compute_shadows(graph.grid, graph.shadow_records, g_three_d_settings.light, g_rotation.rotation, 'y',
                        graph.shadow_cancel, ProgressSink{}, threads);
        graph.shadow_cancel = 0;
    }
    release_surface();
}
BENCHMARK(shadows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// From the dialog's OK to the drawn 500 x 500 surface.
void compute_and_draw_500(benchmark::State& state) {
    for (auto _ : state) {
        show_surface_of(500);
        benchmark::DoNotOptimize(g_three_d.canvas->pixel(900, 500));
    }
    release_surface();
}
BENCHMARK(compute_and_draw_500)->Unit(benchmark::kMillisecond);

// The surface's polygon fill alone: 100 x 100 slanted cells of about 16 x 9 pixels, filled
// and outlined in one colour, as the default grid's cells are drawn into a 1920 x 1080 canvas.
void cell_polygons(benchmark::State& state) {
    Surface canvas;
    canvas.create_bitmap(1920, 1080);
    std::vector<::SurfacePoint> corners;
    for (int j = 0; j <= 100; ++j)
        for (int i = 0; i <= 100; ++i) corners.push_back({160 + 16 * i + 3 * j, 80 + 9 * j - (i * i) % 7});
    auto at = [&](int i, int j) { return corners[static_cast<std::size_t>(j * 101 + i)]; };
    for (auto _ : state) {
        for (int j = 1; j <= 100; ++j)
            for (int i = 1; i <= 100; ++i) {
                const Colour colour = rgb(255, (i * 7 + j) & 0xFF, 128);
                canvas.select_pen(solid_pen(colour));
                canvas.select_brush(solid_brush(colour));
                const ::SurfacePoint cell[4] = {at(i, j), at(i - 1, j), at(i - 1, j - 1), at(i, j - 1)};
                canvas.polygon(cell, 4);
            }
        benchmark::DoNotOptimize(canvas.pixel(900, 500));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(cell_polygons)->Unit(benchmark::kMillisecond);

// ---- the rotation ----

// A turn of the surface of n x n intervals set up as the rotate command sets it up, drawing
// into a canvas of its own; `present` copies each step to a 1920 x 1080 window surface.
struct TurnBench {
    TurnRun run;
    Surface window;

    bool set_up(int n, int threads = 0) {
        if (!show_surface_of(n)) return false;
        g_rotation.direction = 'z';
        g_rotation.angle = 0;
        begin_turn(g_rotation);
        run.drawing = prepare_drawing(g_screen_view, g_three_d.grid);
        finish_drawing(g_screen_view, run.drawing);
        run.drawing.threads = threads;
        run.canvas = std::make_unique<Surface>();
        run.canvas->create_bitmap(g_three_d.canvas->width(), g_three_d.canvas->height());
        run.step = g_rotation.step;
        return window.create_bitmap(1920, 1080);
    }
    // What the window does with a step: takes the canvas over and paints what changed.
    bool present(TurnRun& r) {
        const SurfaceRect changed = turn_frame_area(*g_three_d.canvas, *r.canvas);
        std::swap(g_three_d.canvas, r.canvas);
        paint_3d(window, changed);
        return true;
    }
};

// One step of the animation (draw and present), at angles 5 degrees apart; intervals per
// axis, drawing threads (0: one per core).
void turn_step(benchmark::State& state) {
    TurnBench bench;
    if (!bench.set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
        return state.SkipWithError("surface");
    const std::atomic<char> sizing{'E'};  // one step, then the loop returns
    int step = 0;
    for (auto _ : state) {
        bench.run.angle = 40 + 5 * (step++ % 8);
        rotation_loop(
            bench.run, [&](TurnRun& r) { return bench.present(r); }, sizing);
    }
    release_surface();
}
BENCHMARK(turn_step)->Args({100, 1})->Args({100, 0})->Args({500, 1})->Args({500, 2})->Args({500, 0})->Unit(
    benchmark::kMillisecond);

// A whole turn of 72 steps (73 drawings, 0 to 360 degrees) at 100 x 100, without the pace.
void whole_turn_100(benchmark::State& state) {
    TurnBench bench;
    if (!bench.set_up(100)) return state.SkipWithError("surface");
    const std::atomic<char> sizing{'n'};
    for (auto _ : state) {
        bench.run.angle = 0;
        rotation_loop(
            bench.run, [&](TurnRun& r) { return bench.present(r); }, sizing);
    }
    release_surface();
}
BENCHMARK(whole_turn_100)->Unit(benchmark::kMillisecond);

// The preview figure at the rotation dialog's demo size, turned.
void preview_render_210(benchmark::State& state) {
    if (!show_surface_of(100)) return state.SkipWithError("surface");
    take_working_copy();
    PreviewFigure figure;
    preview_bitmap(figure, 210, 210);
    preview_setup(figure, main_preview_source());
    figure.angle = 40;
    for (auto _ : state) {
        preview_render(figure, 'y');
        benchmark::DoNotOptimize(figure.bitmap.pixel(105, 105));
    }
    release_surface();
}
BENCHMARK(preview_render_210)->Unit(benchmark::kMillisecond);

}  // namespace
