#include "analysis/equation_solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/parallel_rows.h"
#include "formula/formula_store.h"

AtomicFlag g_equation_running;

namespace {

// A bisection whose midpoint comes this close to an end gives up: across a pole the sign
// changes but F never shrinks below the precision.
constexpr double kBisectionResolution = 1e-12;

bool opposite_signs(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// The grid of one run: the x of every column and the y of every row, each a running sum of
// its step from the range's start, exactly as a single scan over the rows steps them.
struct Grid {
    std::vector<double> xs;
    std::vector<double> ys;
    double dy = 0;
    double eps = 0;
};

Grid grid_of(const FormulaStore& store, const CurveData& curves) {
    const int nx = store.equation_points_x;
    const int ny = store.equation_points_y;
    Grid grid;
    const double dx = (curves.eq_x_end - curves.eq_x_begin) / nx;
    grid.dy = (curves.eq_y_end - curves.eq_y_begin) / ny;
    grid.eps = 1 / std::pow(10.0, store.precision_exponent);
    // At most n + 3 columns and rows: a range narrower than the rounding step of its ends
    // would otherwise never step past its end.
    int column = 0;
    for (double x = curves.eq_x_begin; x <= curves.eq_x_end && column < nx + 3; x += dx, ++column) grid.xs.push_back(x);
    int row = 0;
    for (double y = curves.eq_y_begin; y <= curves.eq_y_end && row < ny + 3; y += grid.dy, ++row) {
        grid.ys.push_back(y);
        if (grid.dy <= 0) break;
    }
    return grid;
}

// One thread's share of a run: its own copy of the equation slot and block room, the
// values of the row above the one it solves, and the solutions it found. Each starts a
// cache line of its own, so one thread's writes at every point never slow the reads of the
// next.
struct alignas(64) RowSolver {
    const Grid* grid = nullptr;
    const AtomicFlag* running = nullptr;
    FormulaSlot slot;
    ProgramBlockRoom room;
    double log_factor = 1;
    std::uint8_t indefinite = 0;
    std::vector<double> row_ys;  // the row's y at every column, for the block path
    std::vector<double> row_values;
    std::vector<std::uint8_t> row_undefined;
    std::vector<double> row_above;
    int last_row = -1;  // the row whose values row_above holds
    std::vector<SolutionPoint> found;

    bool value(double x, double y, double& f) {
        f = evaluate_slot(slot, x, y, log_factor, indefinite);
        return !indefinite;
    }

    // F at every column of a row into row_values and row_undefined, a block of columns at a
    // time; false when `running` was cleared meanwhile.
    bool evaluate_row(int row) {
        const std::size_t columns = grid->xs.size();
        row_ys.assign(columns, grid->ys[static_cast<std::size_t>(row)]);
        row_values.resize(columns);
        row_undefined.resize(columns);
        for (std::size_t first = 0; first < columns; first += kBlockPoints) {
            if (!*running) return false;
            const int count = static_cast<int>(std::min<std::size_t>(kBlockPoints, columns - first));
            evaluate_slot_block(slot, room, grid->xs.data() + first, row_ys.data() + first, count, log_factor,
                                row_values.data() + first, row_undefined.data() + first);
        }
        return true;
    }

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
            if (defined && std::fabs(f) < grid->eps) {
                solution = m;
                return true;
            }
            if (!defined) return false;
            (f > 0 ? t_positive : t_negative) = m;
        }
    }

    // The values of a row, as its own scan leaves them for the row below.
    bool fill_row_above(int row) {
        if (!evaluate_row(row)) return false;
        row_above.swap(row_values);
        last_row = row;
        return true;
    }

    bool solve_row(int row) {
        if (row > 0 && last_row != row - 1 && !fill_row_above(row - 1)) return false;
        if (!evaluate_row(row)) return false;
        const double y = grid->ys[static_cast<std::size_t>(row)];
        const double dy = grid->dy;
        const double eps = grid->eps;
        double previous_in_row = 0;
        for (std::size_t column = 0; column < grid->xs.size(); ++column) {
            if (!*running) return false;
            const double x = grid->xs[column];
            const double v = row_values[column];
            const bool defined = row_undefined[column] == 0;
            if (defined && std::fabs(v) < eps) {
                found.push_back({x, y});
                row_above[column] = v;
            } else {
                double above = row_above[column];
                if (row > 0 && std::fabs(above) >= eps && opposite_signs(above, v)) {
                    double positive = v > 0 ? y : y - dy;
                    double negative = v > 0 ? y - dy : y;
                    double m;
                    auto at_y = [&](double t, double& f) { return value(x, t, f); };
                    if (bisect(positive, negative, at_y, m)) found.push_back({x, m});
                }
                row_above[column] = v;
                if (column > 0 && opposite_signs(previous_in_row, v)) {
                    // From the previous column's own x: x is a running sum, so x - dx may
                    // differ from it in the last bits.
                    const double previous_x = grid->xs[column - 1];
                    double positive = v > 0 ? x : previous_x;
                    double negative = v > 0 ? previous_x : x;
                    double m;
                    auto at_x = [&](double t, double& f) { return value(t, y, f); };
                    if (bisect(positive, negative, at_x, m)) found.push_back({m, y});
                }
            }
            previous_in_row = v;
        }
        last_row = row;
        return true;
    }
};

}  // namespace

bool solve_equation(FormulaStore& store, const CurveData& curves, const ProgressSink& progress,
                    EquationSolutions& result, const AtomicFlag& running, int threads) {
    const Grid grid = grid_of(store, curves);
    const int rows = static_cast<int>(grid.ys.size());
    RowSolver prototype;
    prototype.grid = &grid;
    prototype.running = &running;
    prototype.slot = store.slot(SlotId::equation);
    prototype.log_factor = store.log_factor;
    prototype.row_above.assign(grid.xs.size(), 0.0);
    std::vector<RowSolver> solvers(static_cast<std::size_t>(std::min(row_thread_count(threads), std::max(rows, 1))),
                                   prototype);

    // The y of the next row to finish, and the range's end once all have.
    auto report = [&](int rows_done) {
        double y = rows_done < rows ? grid.ys[static_cast<std::size_t>(rows_done)] : curves.eq_y_end;
        report_progress(y, progress, kProgressEquationY, curves);
    };
    auto solve_row = [](RowSolver& solver, int row) { return solver.solve_row(row); };
    if (!run_rows(rows, solvers, solve_row, running, report)) return false;

    std::vector<SolutionPoint>& found = result.points;
    found.clear();
    for (const RowSolver& solver : solvers) found.insert(found.end(), solver.found.begin(), solver.found.end());
    result.y_min = 1e100;
    result.y_max = -1e100;
    for (const SolutionPoint& point : found) {
        result.y_min = std::min(result.y_min, point.y);
        result.y_max = std::max(result.y_max, point.y);
    }
    // By x, then y: the same order whichever thread found a point.
    std::sort(found.begin(), found.end(),
              [](const SolutionPoint& a, const SolutionPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return true;
}

void install_solutions(CurveData& curves, EquationSolutions&& result) {
    curves.solutions = std::move(result.points);
    curves.solution_count = static_cast<std::int32_t>(curves.solutions.size());
    curves.solution_y_min = result.y_min;
    curves.solution_y_max = result.y_max;
}
