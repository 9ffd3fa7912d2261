#include "analysis/progress.h"

#include <atomic>
#include <cmath>

namespace {

// The percentage sent last, shared by every computation (only one runs at a time, but the
// dialogs may read it from the user-interface thread).
std::atomic<int> g_last_percent{-1};

}  // namespace

int progress_percent(double x, int kind, const CurveData& curves) {
    double from = curves.x_begin, to = curves.x_end;
    switch (kind) {
        case kProgressDefinedRange: from = curves.defined_begin, to = curves.defined_end; break;
        case kProgressEquationY: from = curves.eq_y_begin, to = curves.eq_y_end; break;
        case kProgressEquationX:
        case kProgressEquationX + 1: from = curves.eq_x_begin, to = curves.eq_x_end; break;
        default: break;
    }
    double share = 100.0 * (x - from) / (to - from);
    if (std::isnan(share) || to == from) return -1;
    // The searches look a little past both ends of the range.
    if (share <= 0) return 0;
    if (share >= 100) return 100;
    return static_cast<int>(share);
}

void report_progress(double x, const ProgressSink& sink, int kind, const CurveData& curves) {
    int percent = progress_percent(x, kind, curves);
    if (percent < 0) return;
    if (g_last_percent.exchange(percent, std::memory_order_relaxed) != percent) sink.send(percent);
}
