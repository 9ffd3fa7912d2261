#ifndef BENCH_BENCH_SUPPORT_H
#define BENCH_BENCH_SUPPORT_H

// What several benchmarks set up the same way: the application object the fonts need, and
// a first function sampled into the program's own curve data.

#include <QByteArray>
#include <QGuiApplication>

#include <cstring>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "formula/formula_store.h"

// The application object stays until the process ends: the runner's main is not ours, and
// an application object destroyed among the exit handlers would outlive the toolkit's own
// globals.
inline void start_application() {
    static QGuiApplication* app = nullptr;
    if (app != nullptr) return;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quorvane-bench";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

// Validates and compiles the first function and samples it over [x0, x1] into g_curves,
// as the Function dialog's OK does; false with the validation message when it fails.
inline bool sample_first_function(const char* formula, double x0, double x1, int samples) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    if (!g_formula.validate(text, ValidationMode::function)) return false;
    g_formula.compile(SlotId::first_function);
    std::strcpy(g_first_function_text, formula);
    g_curves.x_begin = x0;
    g_curves.x_end = x1;
    allocate_curve_arrays(g_curves, samples);
    g_second_function_flag = 0;
    g_formula.stop = 0;
    sample_curve(g_formula, g_curves, ProgressSink{});
    reset_view_state_after_sampling();
    return true;
}

#endif
