#ifndef ANALYSIS_PROGRESS_H
#define ANALYSIS_PROGRESS_H

// Progress of the long computations (sampling, derivative, precise integral, equation
// solver, surface): the position along a range, in whole percent, sent to a sink only when
// it has changed.

#include "analysis/curve_data.h"

// Where the percentages go. The dialog that runs a worker installs one that moves its own
// bar (and the main window's bar at whole tenths, see moves_main_window_bar); an empty sink
// keeps the computation silent, as quorvane-cli and the tests do. The sink is called on
// the worker's thread, so a sink that touches a window posts a message.
struct ProgressSink {
    void (*moved)(void* context, int percent) = nullptr;
    void* context = nullptr;

    void send(int percent) const {
        if (moved != nullptr) moved(context, percent);
    }
};

// The range a progress kind measures against.
inline constexpr int kProgressXRange = 0;        // X Begin .. X End of the 2D graph
inline constexpr int kProgressDefinedRange = 1;  // the defined range, i.e. the integral limits
inline constexpr int kProgressEquationY = 2;     // Y range of the equation graph
inline constexpr int kProgressEquationX = 3;     // X range of the equation graph (4 likewise)

// The percentage of x along the range of `kind`: trunc(100 (x - from) / (to - from)),
// held to 0..100; -1 when the range is empty or x is not a number.
int progress_percent(double x, int kind, const CurveData& curves = g_curves);

// Sends the percentage of x to the sink when it differs from the one sent last. One
// remembered value serves every caller, so a new run starts by sending its first value.
void report_progress(double x, const ProgressSink& sink, int kind, const CurveData& curves = g_curves);

// The main window's own bar follows only whole tenths of a computation.
inline bool moves_main_window_bar(int percent) { return percent % 10 == 0; }

#endif
