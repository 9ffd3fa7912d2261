#include "analysis/coordinate_finders.h"

#include <algorithm>
#include <cmath>

#include "analysis/parallel_rows.h"
#include "formula/formula_store.h"

AtomicFlag g_find_running;

namespace {

constexpr int kMaxBisectionSteps = 999;

bool encloses(double a, double b, double target) { return (a < target && target < b) || (b < target && target < a); }

// One thread's bisections: its own copy of the function's slot and indefinite flag, on
// cache lines of its own.
struct alignas(64) CurveBisection {
    FormulaSlot slot;
    double log_factor = 1;
    std::uint8_t indefinite = 0;
    double target = 0;
    double tol = 0;

    double f(double x) { return evaluate_slot(slot, x, 0, log_factor, indefinite); }

    // Continues halving the enclosing half until the value is within tol / 100, the
    // midpoint stops moving or the values leave the enclosing range; the best midpoint.
    double polish(double left, double fl, double right, double fr, double best) {
        double best_error = std::fabs(f(best) - target);
        for (int step = 0; step < kMaxBisectionSteps && best_error >= tol / 100; ++step) {
            double w = (left + right) / 2;
            if (w == left || w == right) break;
            double value = f(w);
            if (indefinite) break;
            double error = std::fabs(value - target);
            if (error < best_error) {
                best = w;
                best_error = error;
            }
            if (encloses(fl, value, target) || value == target) {
                right = w;
                fr = value;
            } else if (encloses(value, fr, target)) {
                left = w;
                fl = value;
            } else {
                break;
            }
        }
        return best;
    }

    // Bisects on [left, right], whose values enclose the target; false when the function
    // turns inside (a midpoint value outside both end values) or nothing is close enough.
    bool solve(double left, double fl, double right, double fr, double& x) {
        for (int step = 0; step < kMaxBisectionSteps; ++step) {
            double w = (left + right) / 2;
            if (w == left || w == right) return false;
            double value = f(w);
            if (indefinite) return false;
            if (std::fabs(value - target) < tol) {
                double l = left, r = right, vl = fl, vr = fr;
                if (encloses(fl, value, target)) {
                    r = w;
                    vr = value;
                } else {
                    l = w;
                    vl = value;
                }
                x = polish(l, vl, r, vr, w);
                return true;
            }
            double low = std::fmin(fl, fr), high = std::fmax(fl, fr);
            if (value < low || value > high) return false;
            if (encloses(fl, value, target)) {
                right = w;
                fr = value;
            } else {
                left = w;
                fl = value;
            }
        }
        return false;
    }
};

}  // namespace

std::vector<double> find_x_on_curve(FormulaStore& store, const CurveData& curves, double target,
                                    const ProgressSink& progress, const AtomicFlag& running, int threads) {
    const double tol = std::fabs(target) >= 1 ? 1e-8 * std::fabs(target) : 1e-8;
    const int n = curves.function_count;
    const CurvePoint* p = curves.function.data();

    // The walk over the points decides from the samples alone where an x lies: a sample
    // close enough is taken (and its neighbour skipped), two samples that enclose the
    // target are bisected. The bisections, the long part, are then shared out.
    struct Place {
        int point;      // the sample taken, or the right end of the bracket
        bool bisected;  // found by bisection between point - 1 and point
    };
    std::vector<Place> places;
    std::vector<int> bisections;  // indices into places
    for (int i = 1; i < n; ++i) {
        const CurvePoint& a = p[i - 1];
        const CurvePoint& b = p[i];
        if (!a.undefined && std::fabs(a.y - target) < tol / 100) {
            places.push_back({i - 1, false});
            ++i;  // the next point is the one just taken's neighbour: skip it
            continue;
        }
        if (a.undefined || b.undefined || (a.jump && b.jump) || !encloses(a.y, b.y, target)) continue;
        bisections.push_back(static_cast<int>(places.size()));
        places.push_back({i, true});
    }

    CurveBisection prototype;
    prototype.slot = store.slot(g_second_function_flag ? SlotId::second_function : SlotId::first_function);
    prototype.log_factor = store.log_factor;
    prototype.target = target;
    prototype.tol = tol;
    const int count = static_cast<int>(bisections.size());
    // A thread is worth its start only for a good number of bisections.
    constexpr int kBisectionsPerThread = 64;
    const int thread_count = std::max(1, std::min(row_thread_count(threads), count / kBisectionsPerThread));
    std::vector<CurveBisection> workers(static_cast<std::size_t>(thread_count), prototype);
    enum : char { not_run, nothing, solved };
    struct Bisected {
        char outcome = not_run;
        double x = 0;
    };
    std::vector<Bisected> outcomes(static_cast<std::size_t>(count));
    auto right_end = [&](int k) {
        return places[static_cast<std::size_t>(bisections[static_cast<std::size_t>(k)])].point;
    };
    auto bisect = [&](CurveBisection& bisection, int k) {
        const int i = right_end(k);
        Bisected& outcome = outcomes[static_cast<std::size_t>(k)];
        outcome.outcome = bisection.solve(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, outcome.x) ? solved : nothing;
        return true;
    };
    auto report = [&](int done) {
        report_progress(done < count ? p[right_end(done)].x : curves.x_end, progress, kProgressXRange, curves);
    };
    if (!running) return {};
    const bool finished = run_rows(count, workers, bisect, running, report);

    // In walk order; a cancelled find keeps what lies before its first bisection not run.
    std::vector<double> found;
    int k = 0;
    for (const Place& place : places) {
        if (!place.bisected) {
            found.push_back(p[place.point].x);
            continue;
        }
        const Bisected& outcome = outcomes[static_cast<std::size_t>(k++)];
        if (outcome.outcome == not_run) return found;
        if (outcome.outcome == solved) found.push_back(outcome.x);
    }
    if (!finished) return found;
    if (n > 0 && !p[n - 1].undefined && std::fabs(p[n - 1].y - target) < tol / 100) {
        if (found.empty() || found.back() != p[n - 1].x) found.push_back(p[n - 1].x);
    }
    return found;
}

std::vector<double> find_on_equation(FormulaStore& store, const CurveData& curves, EquationAxis axis, double fixed,
                                     const ProgressSink& progress) {
    std::vector<double> found;
    const double eps = 1 / std::pow(10.0, store.precision_exponent);
    const bool along_y = axis == EquationAxis::y_at_x;
    const double from = along_y ? curves.eq_y_begin : curves.eq_x_begin;
    const double to = along_y ? curves.eq_y_end : curves.eq_x_end;
    const int steps = along_y ? store.equation_points_y : store.equation_points_x;
    const double step = (to - from) / steps;
    const int kind = along_y ? kProgressEquationY : kProgressEquationX;

    auto value_at = [&](double v, double& f) {
        f = along_y ? store.evaluate(fixed, SlotId::equation, v) : store.evaluate(v, SlotId::equation, fixed);
        return !store.indefinite;
    };

    double previous_v = from, previous_f = 0;
    bool previous_defined = false;
    for (int i = 0; i <= steps; ++i) {
        double v = from + i * step;
        report_progress(v, progress, kind, curves);
        double f;
        bool defined = value_at(v, f);
        if (defined && std::fabs(f) < eps) found.push_back(v);
        if (i > 0 && defined && previous_defined && ((previous_f > 0 && f < 0) || (previous_f < 0 && f > 0))) {
            double positive = previous_f > 0 ? previous_v : v;
            double negative = previous_f > 0 ? v : previous_v;
            for (;;) {
                double m = (positive + negative) / 2;
                if (std::fabs(m - positive) < 1e-12 || std::fabs(m - negative) < 1e-12) break;
                double fm;
                bool ok = value_at(m, fm);
                if (!ok) break;
                if (std::fabs(fm) < eps) {
                    found.push_back(m);
                    break;
                }
                (fm > 0 ? positive : negative) = m;
            }
        }
        previous_v = v;
        previous_f = f;
        previous_defined = defined;
    }
    return found;
}
