#ifndef ANALYSIS_EQUATION_SOLVER_H
#define ANALYSIS_EQUATION_SOLVER_H

// The grid solver of the equation graph 0 = F(x, y): scans the region row by row; a grid
// point where abs(F) < 1e-N is a solution itself, and between neighbours where F changes
// sign (vertically between rows, horizontally within a row) the solution is found by
// bisection. Sign changes across a pole never reach the precision and are dropped.

#include "analysis/curve_data.h"
#include "analysis/progress.h"
#include "formula/flag.h"

struct FormulaStore;

// Set by the Equation dialog's OK, cleared by Stop: the solver (and the surface
// computation) stop at their next step when it is clear.
extern AtomicFlag g_equation_running;

#include <vector>

// What one solving run found, handed to the curve data on the user-interface thread
// (install_solutions), so the worker never writes what the paint reads.
struct EquationSolutions {
    std::vector<SolutionPoint> points;  // sorted by x
    double y_min = 1e100;
    double y_max = -1e100;
};

// Solves the equation slot of `store` over the equation range of `curves` on a grid of
// store.equation_points_x by equation_points_y points to 1e-store.precision_exponent.
// Returns false when `running` was cleared before the end.
//
// The rows are solved on `threads` threads (0: one per CPU the process may use, fewer for a
// small grid, see analysis/parallel_rows.h), each with its own copy of the equation slot;
// the solutions, sorted by x and then y, are the same whatever the number of threads.
bool solve_equation(FormulaStore& store, const CurveData& curves, const ProgressSink& progress,
                    EquationSolutions& result, const AtomicFlag& running = g_equation_running, int threads = 0);

// The solutions become the equation graph: array, count and y extent.
void install_solutions(CurveData& curves, EquationSolutions&& result);

#endif
