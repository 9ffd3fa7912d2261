/*
 * Solves F(x, y) = 0 along one line, holding one coordinate at the given value and stepping the
 * other through its range. A sample near enough to zero is taken as a solution; otherwise its sign
 * is compared with the sample before it, and a change is narrowed down by bisection. Both stages
 * evaluate through Scan, which maps the scan value to x or y. A scan over y reads the y extent of
 * the drawn solutions, so those have to be in the curve data first.
 */
#include "analysis/equation_solutions.h"

#include <cmath>

#include "formula/formula_store.h"

namespace {

// A bisection end closer than this to the midpoint ends the search without a solution.
constexpr double kBisectionResolution = 0.00000000000000000001;

struct Scan {
    FormulaStore& store;
    SolveDirection direction;
    double given;
    double eps;

    // F at scan value v, with the fixed coordinate; false when undefined.
    bool value_at(double v, double& f) {
        double x = direction == SolveDirection::x_by_y ? v : given;
        double y = direction == SolveDirection::x_by_y ? given : v;
        f = store.evaluate(x, SlotId::equation, y);
        return !store.indefinite;
    }

    // Bisects between a scan value where F > 0 and one where F < 0.
    bool bisect(double positive, double negative, double& solution) {
        for (;;) {
            double m = (positive + negative) / 2;
            // The midpoint of two neighbouring doubles rounds to one of them, so a distance
            // becomes 0 and the loop ends even where the values cannot resolve 1e-20, as beside a
            // pole where F stays large.
            if (std::fabs(m - positive) < kBisectionResolution || std::fabs(m - negative) < kBisectionResolution) {
                return false;
            }
            double f;
            bool defined = value_at(m, f);
            if (defined && std::fabs(f) < eps) {
                solution = m;
                return true;
            }
            // An undefined midpoint has no sign, so neither half can be chosen.
            if (!defined) return false;
            if (f > 0) {
                positive = m;
            } else {
                negative = m;
            }
        }
    }
};

}  // namespace

bool given_value_in_range(const CurveData& curves, SolveDirection direction, double given) {
    if (direction == SolveDirection::x_by_y) return given >= curves.eq_y_begin && given <= curves.eq_y_end;
    return given >= curves.eq_x_begin && given <= curves.eq_x_end;
}

std::vector<SolutionPoint> find_equation_solutions(FormulaStore& store, const CurveData& curves,
                                                   SolveDirection direction, double given, int precision_exponent) {
    std::vector<SolutionPoint> solutions;
    Scan scan{store, direction, given, 1 / std::pow(10.0, precision_exponent)};

    double from, to, step, range_begin, range_end;
    if (direction == SolveDirection::x_by_y) {
        from = curves.eq_x_begin;
        to = curves.eq_x_end;
        step = (to - from) / 500;
        range_begin = curves.eq_x_begin;
        range_end = curves.eq_x_end;
    } else {
        // One extra step on each side lets a solution at the very edge of the extent show a sign
        // change: an extent of 0 to 5 gives steps of 0.01 and a scan from -0.01 to 5.01. record
        // drops what then falls outside the equation's range.
        step = (curves.solution_y_max - curves.solution_y_min) / 500;
        from = curves.solution_y_min - step;
        to = curves.solution_y_max + step;
        range_begin = curves.eq_y_begin;
        range_end = curves.eq_y_end;
    }

    auto record = [&](double v) {
        if (v < range_begin || v > range_end) return;
        if (direction == SolveDirection::x_by_y) {
            solutions.push_back({v, given});
        } else {
            solutions.push_back({given, v});
        }
    };

    // A degenerate scan (no y extent) still looks at its one value.
    bool first = true;
    double previous_value = 0;
    double previous_f = 0;
    bool previous_defined = false;
    for (int i = 0;; ++i) {
        // Multiplying instead of adding up keeps rounding errors from growing over the steps.
        double v = step > 0 ? from + i * step : from;
        if (v > to || (step <= 0 && i > 0)) break;
        double f;
        bool defined = scan.value_at(v, f);
        if (defined && std::fabs(f) < scan.eps) {
            record(v);
        } else if (!first && defined && previous_defined && ((previous_f > 0 && f < 0) || (previous_f < 0 && f > 0))) {
            double solution;
            // bisect takes the end with F > 0 first, whichever way the curve crosses zero.
            bool found =
                previous_f > 0 ? scan.bisect(previous_value, v, solution) : scan.bisect(v, previous_value, solution);
            if (found) record(solution);
        }
        first = false;
        previous_value = v;
        previous_f = f;
        previous_defined = defined;
    }
    return solutions;
}
