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

// Without branches: the sign changes of a row are marked for all its columns at once.
bool opposite_signs(double a, double b) { return ((a > 0) & (b < 0)) | ((a < 0) & (b > 0)); }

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

// A bisection of F between `positive` (F > 0) and `negative` (F < 0) along one axis, at a
// fixed value of the other: along y at x = fixed, or along x at y = fixed.
struct Bisection {
    double fixed;
    double positive;
    double negative;
    bool along_y;
};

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
    std::vector<double> row_ys;  // the row's y at every column, for the block path
    std::vector<double> row_values;
    std::vector<std::uint8_t> row_undefined;
    std::vector<double> row_events;  // the columns that need a look (mark_events)
    std::vector<double> row_above;
    int last_row = -1;                  // the row whose values row_above holds
    std::vector<Bisection> bisections;  // the row's, run side by side at its end
    std::vector<double> midpoints, midpoint_xs, midpoint_ys, midpoint_values;
    std::vector<std::uint8_t> midpoint_undefined;
    std::vector<SolutionPoint> found;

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

    // Runs the row's bisections side by side: each round takes one step of every bisection
    // still going, with their midpoints evaluated as one block, so each sees the midpoints
    // it would see on its own. A bisection gives up when the midpoint comes within the
    // resolution of either end or F is not defined there, and ends with a solution where
    // abs(F) < eps; otherwise the midpoint replaces the end of its sign.
    void run_bisections() {
        std::size_t going = bisections.size();
        midpoints.resize(going);
        midpoint_xs.resize(going);
        midpoint_ys.resize(going);
        midpoint_values.resize(going);
        midpoint_undefined.resize(going);
        while (going > 0) {
            std::size_t kept = 0;
            for (std::size_t k = 0; k < going; ++k) {
                const Bisection& b = bisections[k];
                const double m = (b.positive + b.negative) / 2;
                if (std::fabs(m - b.positive) < kBisectionResolution ||
                    std::fabs(m - b.negative) < kBisectionResolution) {
                    continue;
                }
                bisections[kept] = b;
                midpoints[kept] = m;
                midpoint_xs[kept] = b.along_y ? b.fixed : m;
                midpoint_ys[kept] = b.along_y ? m : b.fixed;
                ++kept;
            }
            going = kept;
            evaluate_slot_block(slot, room, midpoint_xs.data(), midpoint_ys.data(), static_cast<int>(going), log_factor,
                                midpoint_values.data(), midpoint_undefined.data());
            kept = 0;
            for (std::size_t k = 0; k < going; ++k) {
                Bisection b = bisections[k];
                const double m = midpoints[k];
                const double f = midpoint_values[k];
                if (midpoint_undefined[k] != 0) continue;
                if (std::fabs(f) < grid->eps) {
                    found.push_back(b.along_y ? SolutionPoint{b.fixed, m} : SolutionPoint{m, b.fixed});
                    continue;
                }
                (f > 0 ? b.positive : b.negative) = m;
                bisections[kept++] = b;
            }
            going = kept;
        }
        bisections.clear();
    }

    // The values of a row, as its own scan leaves them for the row below.
    bool fill_row_above(int row) {
        if (!evaluate_row(row)) return false;
        row_above.swap(row_values);
        last_row = row;
        return true;
    }

    // Which columns of the row just evaluated need more than to be kept for the row below:
    // a grid point that may be a solution itself, or a sign change to the row above or to
    // the previous column. Marked as doubles (1 or 0) without branches, so that the marking
    // vectorizes: most columns have none of these.
    void mark_events(bool has_row_above) {
        const std::size_t columns = row_values.size();
        row_events.resize(columns);
        const double eps = grid->eps;
        const double* v = row_values.data();
        const double* above = row_above.data();
        double* events = row_events.data();
        auto event = [&](double previous, double value, double value_above) {
            const bool small = std::fabs(value) < eps;
            const bool vertical = has_row_above & (std::fabs(value_above) >= eps) & opposite_signs(value_above, value);
            return (small | vertical | opposite_signs(previous, value)) ? 1.0 : 0.0;
        };
        if (columns > 0) events[0] = event(0, v[0], above[0]);
        for (std::size_t column = 1; column < columns; ++column) {
            events[column] = event(v[column - 1], v[column], above[column]);
        }
    }

    bool solve_row(int row) {
        if (row > 0 && last_row != row - 1 && !fill_row_above(row - 1)) return false;
        if (!evaluate_row(row)) return false;
        mark_events(row > 0);
        const double y = grid->ys[static_cast<std::size_t>(row)];
        const double dy = grid->dy;
        const double eps = grid->eps;
        const std::size_t columns = row_values.size();
        bisections.clear();
        for (std::size_t column = 0; column < columns; ++column) {
            if (row_events[column] == 0) continue;
            if (!*running) return false;
            const double x = grid->xs[column];
            const double v = row_values[column];
            if (row_undefined[column] == 0 && std::fabs(v) < eps) {
                found.push_back({x, y});
                continue;
            }
            double above = row_above[column];
            if (row > 0 && std::fabs(above) >= eps && opposite_signs(above, v)) {
                bisections.push_back({x, v > 0 ? y : y - dy, v > 0 ? y - dy : y, true});
            }
            if (column > 0 && opposite_signs(row_values[column - 1], v)) {
                // From the previous column's own x: x is a running sum, so x - dx may
                // differ from it in the last bits.
                const double previous_x = grid->xs[column - 1];
                bisections.push_back({y, v > 0 ? x : previous_x, v > 0 ? previous_x : x, false});
            }
        }
        run_bisections();
        // Every column's value is kept for the row below, whatever happened at it.
        row_above.swap(row_values);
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
    const long long points = static_cast<long long>(rows) * static_cast<long long>(grid.xs.size());
    std::vector<RowSolver> solvers(
        static_cast<std::size_t>(std::min(row_thread_count_for(threads, points), std::max(rows, 1))), prototype);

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
