// The banded 24-bit export of a 500 x 500 surface at 200 %, and of a document of about
// 4000 x 3000 pixels (sin(x)/x*80 with
// 400000 samples and the grid), with the peak memory the export adds to the resident set:
// bounded by its band (480000 pixels), not by the picture, for a BMP file and for a PNG
// file, which is written row by row as the bands are drawn.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "output/export_render.h"
#include "view2d/graph_view.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;

// The resident set's high-water mark in kB, reset first when `reset`.
long peak_resident_kb(bool reset) {
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Runs a prepared export once per iteration, with the memory it adds at its peak beside the
// sizes of the whole picture and of one band; the file is removed afterwards.
void measure_export(benchmark::State& state, const ExportJob& job) {
    long before = 0, peak = 0;
    for (auto _ : state) {
        before = resident_kb();
        peak_resident_kb(true);
        if (run_export(job, g_bitmap_view, AtomicFlag(0), ProgressSink{}) != ExportOutcome::written) {
            state.SkipWithError("the export failed");
            break;
        }
        peak = peak_resident_kb(false);
    }
    std::remove(job.path.c_str());
    state.counters["width"] = job.size.width;
    state.counters["height"] = job.size.height;
    state.counters["peak_added_MB"] = (peak - before) / 1024.0;
    state.counters["picture_MB"] = 4.0 * job.size.width * job.size.height / (1024 * 1024);
    state.counters["band_MB"] = 4.0 * job.size.width * (kBandPixels / job.size.width) / (1024 * 1024);
}

void export_document(benchmark::State& state, PictureType type) {
    start_application();
    g_curves = CurveData{};
    // A plot of 3870 x about 2920 pixels: the y range is 0.75 times the x range.
    if (!sample_first_function("sin(x)/x*80", -64.5, 64.5, 400000)) {
        state.SkipWithError(g_formula.validation_message);
        return;
    }
    GraphView& view = g_screen_view;
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.create_surface(kWidth + t, kHeight + t);
    view.on_resize(kWidth + t, kHeight + t);
    view.graph_shown = 1;
    view.setup_new_graph();
    view.reset_display_order();
    view.refresh_grid(true);
    view.update_title_font();

    ExportJob job;
    job.choice = {ExportSource::document, 3870.0 / view.base_canvas_width, 24};
    job.type = type;
    job.path =
        std::string("/tmp/quorvane-bench-") + std::to_string(getpid()) + (type == PictureType::png ? ".png" : ".bmp");
    prepare_export(job, g_bitmap_view, view, {1920, 1080});
    measure_export(state, job);
    view.destroy_surface();
    g_bitmap_view.destroy_surface();
}

// A 500 x 500 surface of sin(x)*cos(y), shown in the window and exported at 200 %; the
// argument is the grid switch (with the box, its hidden edges are read on the whole picture
// before the bands are drawn).
void BM_ExportBandedSurfaceBmp(benchmark::State& state) {
    start_application();
    g_curves = CurveData{};
    GraphView& view = g_screen_view;
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.create_surface(kWidth + t, kHeight + t);
    view.on_resize(kWidth + t, kHeight + t);
    view.graph_shown = 1;
    char text[kMaxTypedLength + 1] = "sin(x)*cos(y)";
    std::strcpy(g_equation_text, text);
    if (!g_formula.validate(text, ValidationMode::equation)) {
        state.SkipWithError(g_formula.validation_message);
        return;
    }
    g_formula.compile(SlotId::equation);
    view3d::SurfaceGrid grid;
    grid.allocate(500, 500, -3, 3, -3, 3);
    view3d::compute_surface(grid, g_formula, ProgressSink{}, AtomicFlag(1), 0);
    view3d::take_new_surface(std::move(grid));
    view.update_title_font();
    view.grid_on = static_cast<int>(state.range(0));
    view.update_label_font();

    ExportJob job;
    job.choice = {ExportSource::document, 2, 24};
    job.path = std::string("/tmp/quorvane-bench-surface-") + std::to_string(getpid()) + ".bmp";
    prepare_export(job, g_bitmap_view, view, {1920, 1080});
    measure_export(state, job);
    view3d::release_surface();
    view.destroy_surface();
    g_bitmap_view.destroy_surface();
}
BENCHMARK(BM_ExportBandedSurfaceBmp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportBandedDocumentBmp(benchmark::State& state) { export_document(state, PictureType::bmp); }
BENCHMARK(BM_ExportBandedDocumentBmp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportBandedDocumentPng(benchmark::State& state) { export_document(state, PictureType::png); }
BENCHMARK(BM_ExportBandedDocumentPng)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
