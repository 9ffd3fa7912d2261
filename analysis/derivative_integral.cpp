#include "analysis/derivative_integral.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

AtomicFlag g_math_running;

namespace {

constexpr double kForwardStep = 0.00001;
constexpr double kFlatSlope = 0.1;        // below this the forward difference is the answer
constexpr double kRelativeChange = 1e-7;  // the adaptive step changes y by this share of y
constexpr double kSmallValue = 0.0001;
constexpr double kSmallChange = 1e-10;           // the change aimed at where y is near 0
constexpr double kLargestValue = 10000000000.0;  // beyond this no derivative is taken
constexpr double kHugeValue = 1e100;

}  // namespace

void derivative_at(FormulaStore& store, const CurvePoint& point, CurvePoint& out) {
    FormulaSlot& slot = store.slot(SlotId::first_function);
    const double x = point.x, y = point.y;
    double y1 = store.evaluate(x + kForwardStep, &slot);
    if (store.indefinite) {
        out.undefined = 1;
        return;
    }
    out.undefined = 0;
    double s = (y1 - y) / kForwardStep;
    if (std::fabs(s) < kFlatSlope) {
        out.y = s;
        return;
    }
    // A step that changes y by a small relative amount: short where the curve is steep.
    double dy = std::fabs(y) < kSmallValue ? kSmallChange : y * kRelativeChange;
    if (s <= 0) dy = -dy;
    double h = dy / s;
    if (x + h == x) {  // finer than x can resolve: the forward difference is the best there is
        out.y = s;
        return;
    }
    double y2 = store.evaluate(x + h, &slot);
    if (store.indefinite) {
        out.undefined = 1;
        return;
    }
    out.y = (y2 - y) / h;
}

bool build_derivative_curve(FormulaStore& store, CurveData& curves, const ProgressSink& sink,
                            const AtomicFlag& running) {
    const int n = curves.function_count;
    const int count = std::max(n - 1, 0);
    std::vector<CurvePoint>(static_cast<std::size_t>(count)).swap(curves.derivative);
    curves.derivative_count = count;
    double low = kHugeValue, high = -kHugeValue;
    const std::vector<CurvePoint>& p = curves.function;
    for (int i = 0; i < count; ++i) {
        report_progress(p[i].x, sink, kProgressXRange, curves);
        if (!running) {
            std::vector<CurvePoint>().swap(curves.derivative);
            curves.derivative_count = 0;
            curves.derivative_min = curves.derivative_max = 0;
            return false;
        }
        CurvePoint& d = curves.derivative[i];
        d.x = p[i].x;
        d.jump = p[i].jump;
        if (std::fabs(p[i].y) > kLargestValue || p[i].undefined || p[i + 1].undefined) {
            d.undefined = 1;
            continue;
        }
        // A jump point of the function is one of the derivative, with no slope (y 0): the
        // slope beside a pole means nothing.
        if (d.jump) continue;
        derivative_at(store, p[i], d);
        if (!d.undefined) {
            low = std::min(low, d.y);
            high = std::max(high, d.y);
        }
    }
    curves.derivative_min = low;
    curves.derivative_max = high;
    return true;
}

void build_integral_curve(CurveData& curves) {
    const double a = curves.defined_begin, b = curves.defined_end;
    const int n = curves.function_count;
    const std::vector<CurvePoint>& p = curves.function;
    int s = 0;
    while (s < n && p[s].x < a) ++s;
    int c = 0;
    while (s + c < n && p[s + c].x < b) ++c;
    std::vector<CurvePoint>(static_cast<std::size_t>(c)).swap(curves.integral);
    curves.integral_count = c;
    double low = kHugeValue, high = -kHugeValue;
    double sum = 0;
    for (int i = s; i < s + c; ++i) {
        CurvePoint& record = curves.integral[i - s];
        record.x = p[i].x;
        record.y = sum;
        low = std::min(low, sum);
        high = std::max(high, sum);
        if (i + 1 < n) sum += (p[i].y + p[i + 1].y) * (p[i + 1].x - p[i].x) * 0.5;
    }
    curves.integral_min = low;
    curves.integral_max = high;
}

void free_integral_curve(CurveData& curves) {
    std::vector<CurvePoint>().swap(curves.integral);
    curves.integral_count = 0;
    curves.integral_min = 0;
    curves.integral_max = 0;
}
