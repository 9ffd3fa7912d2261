#ifndef ANALYSIS_COORDINATE_FINDERS_H
#define ANALYSIS_COORDINATE_FINDERS_H

// The finders of the Coordinate Information dialog: every x at which the sampled first
// function takes a given y (the curve finder, on a worker), and every y (or x) that solves
// the equation at a given x (or y) on the equation's grid (the equation finder).

#include <vector>

#include "analysis/curve_data.h"
#include "analysis/progress.h"
#include "formula/flag.h"

struct FormulaStore;

// Set while the curve finder runs; Cancel clears it and the finder stops at its next point.
extern AtomicFlag g_find_running;

// Walks the first-function points for the places where the function equals `target`: a
// sample within tol / 100, or a bisection between two samples that enclose it, polished to
// tol / 100 (tol = 1e-8 relative from abs(target) >= 1, else 1e-8 absolute). Returns the
// x values in walk order; stops early (returning what it found) when `running` clears.
// The bisections are shared out on `threads` threads (0: one per core, see
// analysis/parallel_rows.h) when there are enough of them; the x values are the same
// whatever the number of threads.
std::vector<double> find_x_on_curve(FormulaStore& store, const CurveData& curves, double target,
                                    const ProgressSink& progress, const AtomicFlag& running = g_find_running,
                                    int threads = 0);

enum class EquationAxis { y_at_x, x_at_y };

// Every value of the free coordinate on the equation's grid (ny or nx steps over its
// range) where F vanishes to 1e-N, with bisection at each sign change.
std::vector<double> find_on_equation(FormulaStore& store, const CurveData& curves, EquationAxis axis, double fixed,
                                     const ProgressSink& progress);

#endif
