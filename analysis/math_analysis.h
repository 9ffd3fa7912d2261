#ifndef ANALYSIS_MATH_ANALYSIS_H
#define ANALYSIS_MATH_ANALYSIS_H

// The computations of the Math dialog over the sampled first function: the definite
// integral in a quick stage (trapezoids over the existing samples, with an error estimate)
// and a precise stage (adaptive trapezoid bisection with a pool of 100 nodes), the
// integrability check of an interval, and the list of extreme values.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/curve_data.h"
#include "analysis/progress.h"
#include "formula/flag.h"

struct FormulaStore;

// The first sample index with x >= a and the last with x <= b.
struct SampleSpan {
    std::int32_t first = 0;
    std::int32_t last = -1;
};
SampleSpan sample_span(const CurveData& curves, double a, double b);

// The function must be defined at a and b, and no point from the sample just before the
// first sample after a to the one just after the last sample before b may be undefined
// or a jump point.
bool interval_integrable(FormulaStore& store, const CurveData& curves, double a, double b);
// The Math dialog's message when the check fails.
inline constexpr const char* kNotIntegrableMessage =
    "INTEGRAL CANNOT BE CALCULATED, \nSINCE THIS INTERVAL CONTAINS\nINDEFINITE AND/OR INFINITE NUMBERS";

struct QuickIntegral {
    double value = 0;
    double estimate = 0;        // E, the error estimate
    double absolute = 0;        // A, the sum of the trapezoids' magnitudes
    double estimate_ratio = 0;  // abs(E / A); not a number when A = 0
    bool good_enough = false;   // ratio <= 1e-6, or not a number
};
QuickIntegral quick_integral(FormulaStore& store, const CurveData& curves, double a, double b);

// The precise stage; returns false (value 0) when `running` was cleared. Reports progress
// of kind 1 after each segment.
// A function that changes ever faster towards a point (sin(1/x) near 0) would have the
// bisection split its pairs some 1e16 times before they are flat or can no longer be
// halved; the stage therefore evaluates at most `evaluation_budget` times (under a second
// with the default). Each segment between samples may spend its share of what is left; a
// segment that spends it stops splitting, its pairs are summed as they stand, and
// `budget_spent` tells that the value is the one reached, not the precise one.
inline constexpr std::int64_t kPreciseEvaluationBudget = std::int64_t{1} << 25;
struct PreciseIntegral {
    double value = 0;
    std::int64_t finished_segments = 0;
    std::int64_t resolution_limited = 0;  // pairs that could not be split any further
    std::int64_t evaluations = 0;
    bool budget_spent = false;
};
bool precise_integral(FormulaStore& store, const CurveData& curves, double a, double b, const ProgressSink& progress,
                      const AtomicFlag& running, PreciseIntegral& result,
                      std::int64_t evaluation_budget = kPreciseEvaluationBudget);

// "S(%g, %g) = %18.15f" with a, b and the value: the integral label on the graph.
void format_integral_label(char* out, std::size_t size, double a, double b, double value);

// The question after a quick stage that is not good enough.
void format_precise_question(char* out, std::size_t size, double value);

// The warning after a precise stage that spent its evaluation budget, with the value reached.
void format_precise_limit_message(char* out, std::size_t size, double value);

// Which extremes the list shows.
enum class ExtremeType { maxima = 1, minima = 2, both = 3 };

// The indices of the first-function points listed for `type`, in order. A refined
// extremum is a pair of marked neighbours; each pair is reduced to one point for good (the
// other loses its mark), so filling the list twice gives the same rows.
std::vector<std::int32_t> collect_extremes(CurveData& curves, ExtremeType type);

// A list column's text: "%.15f", or "pi*%.15f" of value / pi, untrimmed.
void format_extreme_value(char* out, std::size_t size, double value, bool pi_units);

#endif
