#ifndef ANALYSIS_DERIVATIVE_INTEGRAL_H
#define ANALYSIS_DERIVATIVE_INTEGRAL_H

// The derivative curve and the integral curve of the sampled first function, both computed
// from its point array, and the slope at a single point.

#include "analysis/curve_data.h"
#include "analysis/progress.h"
#include "formula/flag.h"
#include "formula/formula_store.h"

// Set while a worker of the Math dialog runs; Cancel clears it to ask the worker to stop.
extern AtomicFlag g_math_running;

// The slope of the first function at a sampled point (x, y = f(x)), by an adaptive forward
// difference: sets out.y and clears out.undefined, or sets out.undefined when the function
// has no value at the points the difference needs. Other fields of `out` are left alone.
void derivative_at(FormulaStore& store, const CurvePoint& point, CurvePoint& out);

// Replaces the derivative array by one record per first-function point but the last, with
// the derivative's range in derivative_min/max (min > max when nothing is defined). Points
// where the function or its next point is undefined, or where it exceeds 1e10 in magnitude,
// are undefined; jump points stay jump points, with no slope (y 0). Runs on the Math
// dialog's worker: when `running` is cleared it drops the derivative array and returns false.
bool build_derivative_curve(FormulaStore& store, CurveData& curves, const ProgressSink& sink,
                            const AtomicFlag& running = g_math_running);

// The running trapezoid integral of the first function from the first point at or after
// a = defined_begin over the points before b = defined_end: record i holds the integral up
// to its x, the first record 0. Range in integral_min/max. The caller has checked that
// [a, b] holds no undefined point or jump.
void build_integral_curve(CurveData& curves);

// Drops the integral array, its count and its range. The view's own integral-shown state
// is the view's to clear; callers do both.
void free_integral_curve(CurveData& curves);

#endif
