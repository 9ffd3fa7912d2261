#include "analysis/equation_solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/formula_store.h"

AtomicFlag g_equation_running;

namespace {

// A bisection whose midpoint comes this close to an end gives up: across a pole the sign
// changes but F never shrinks below the precision.
constexpr double kBisectionResolution = 1e-12;

bool opposite_signs(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

struct GridSolver {
    FormulaStore& store;
    double eps;

    // Bisects F between t_positive (F > 0) and t_negative (F < 0) along one axis; `at`
    // gives F and its definedness at a value of that axis.
    template <typename At>
    bool bisect(double t_positive, double t_negative, At at, double& solution) {
        for (;;) {
            double m = (t_positive + t_negative) / 2;
            if (std::fabs(m - t_positive) < kBisectionResolution || std::fabs(m - t_negative) < kBisectionResolution) {
                return false;
            }
            double f;
            bool defined = at(m, f);
            if (defined && std::fabs(f) < eps) {
                solution = m;
                return true;
            }
            if (!defined) return false;
            (f > 0 ? t_positive : t_negative) = m;
        }
    }

    bool value(double x, double y, double& f) {
        f = store.evaluate(x, SlotId::equation, y);
        return !store.indefinite;
    }
};

}  // namespace

bool solve_equation(FormulaStore& store, const CurveData& curves, const ProgressSink& progress,
                    EquationSolutions& result, const AtomicFlag& running) {
    const int nx = store.equation_points_x;
    const int ny = store.equation_points_y;
    const double x_begin = curves.eq_x_begin, x_end = curves.eq_x_end;
    const double y_begin = curves.eq_y_begin, y_end = curves.eq_y_end;
    const double dx = (x_end - x_begin) / nx;
    const double dy = (y_end - y_begin) / ny;

    std::vector<SolutionPoint>& found = result.points;
    found.clear();
    std::vector<double> row(static_cast<std::size_t>(nx) + 3, 0.0);
    GridSolver solver{store, 1 / std::pow(10.0, store.precision_exponent)};

    // At most ny + 3 rows and nx + 3 columns: a range narrower than the rounding step of its
    // ends would otherwise never step past its end.
    bool first_row = true;
    int row_count = 0;
    for (double y = y_begin; y <= y_end && row_count < ny + 3; y += dy, ++row_count) {
        if (!running) return false;
        report_progress(y, progress, kProgressEquationY, curves);
        double previous_in_row = 0;
        int column = 0;
        for (double x = x_begin; x <= x_end && column < nx + 3; x += dx, ++column) {
            if (!running) return false;
            double v;
            bool defined = solver.value(x, y, v);
            if (defined && std::fabs(v) < solver.eps) {
                found.push_back({x, y});
                row[column] = v;
            } else {
                double above = row[column];
                if (!first_row && std::fabs(above) >= solver.eps && opposite_signs(above, v)) {
                    double positive = v > 0 ? y : y - dy;
                    double negative = v > 0 ? y - dy : y;
                    double m;
                    auto at_y = [&](double t, double& f) { return solver.value(x, t, f); };
                    if (solver.bisect(positive, negative, at_y, m)) found.push_back({x, m});
                }
                row[column] = v;
                if (column > 0 && opposite_signs(previous_in_row, v)) {
                    double positive = v > 0 ? x : x - dx;
                    double negative = v > 0 ? x - dx : x;
                    double m;
                    auto at_x = [&](double t, double& f) { return solver.value(t, y, f); };
                    if (solver.bisect(positive, negative, at_x, m)) found.push_back({m, y});
                }
            }
            previous_in_row = v;
        }
        first_row = false;
        if (dy <= 0) break;
    }

    result.y_min = 1e100;
    result.y_max = -1e100;
    for (const SolutionPoint& point : found) {
        result.y_min = std::min(result.y_min, point.y);
        result.y_max = std::max(result.y_max, point.y);
    }
    std::sort(found.begin(), found.end(), [](const SolutionPoint& a, const SolutionPoint& b) { return a.x < b.x; });
    return true;
}

void install_solutions(CurveData& curves, EquationSolutions&& result) {
    curves.solutions = std::move(result.points);
    curves.solution_count = static_cast<std::int32_t>(curves.solutions.size());
    curves.solution_y_min = result.y_min;
    curves.solution_y_max = result.y_max;
}
