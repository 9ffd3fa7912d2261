#ifndef ANALYSIS_CURVE_DATA_H
#define ANALYSIS_CURVE_DATA_H

// The curve data: the sampled 2D curves (function, second function, derivative, integral
// curve), their ranges, and the ranges and solution points of the equation graph.
// One object for the whole application (g_curves); a worker owns it while it computes.

#include <cstdint>
#include <vector>

struct CurvePoint {
    double x = 0;
    double y = 0;                // meaningless when undefined
    std::uint8_t jump = 0;       // 1 on both points of a pair the curve must not be drawn across
    std::uint8_t undefined = 0;  // the function has no value at x; the point marks the gap
    std::uint8_t keep = 1;       // drawn even when the curve is thinned out
    std::uint8_t extremum = 0;   // 0 none, 1 maximum, 2 minimum
};

inline constexpr std::uint8_t kNoExtremum = 0;
inline constexpr std::uint8_t kMaximum = 1;
inline constexpr std::uint8_t kMinimum = 2;

// One solution of the equation 0 = F(x, y).
struct SolutionPoint {
    double x = 0;
    double y = 0;
};

struct CurveData {
    // Sample count N of the 2D function: 10000 to 400000 in steps of 10000.
    std::int32_t sample_count = 100000;
    std::int32_t function_count = 0;         // points of the first function
    std::int32_t second_function_count = 0;  // points of the second function

    // Point arrays, sized 2N records and grown when a run needs more; the counts say how
    // many records are in use.
    std::vector<CurvePoint> function;
    std::vector<CurvePoint> derivative;  // one record less than the function has points
    std::vector<CurvePoint> integral;    // the first-function points inside [a, b]
    std::vector<CurvePoint> second_function;
    std::int32_t derivative_count = 0;
    std::int32_t integral_count = 0;

    double x_begin = 0;
    double x_end = 0;
    double y_min = 0, y_max = 0;                // first function, defined points only
    double second_y_min = 0, second_y_max = 0;  // second function
    double derivative_min = 0, derivative_max = 0;
    double integral_min = 0, integral_max = 0;

    // The first stretch of defined points without jumps of the first function: X Begin
    // and X End when there is no gap. The Math dialog overwrites them with the integral
    // limits the user confirmed.
    double defined_begin = 0;
    double defined_end = 0;

    // The Math dialog's lower and upper integral limit boxes were edited by the user;
    // every new sampling clears them.
    std::uint8_t lower_limit_edited = 0;
    std::uint8_t upper_limit_edited = 0;
    // The line under the titles that shows the definite integral's value ("" when none).
    char integral_title[128] = {};

    // The equation and 3D graphs share their ranges.
    double eq_x_begin = 0, eq_x_end = 0, eq_y_begin = 0, eq_y_end = 0;
    double solution_y_min = 0, solution_y_max = 0;
    std::vector<SolutionPoint> solutions;  // sorted by x
    std::int32_t solution_count = -1;      // -1: no equation graph; 0 while solving
};

extern CurveData g_curves;

// The point arrays are allocated once per sample count N and reused by every run.
// The first function's array gets 2N records when N changed or it has none (its point
// count becomes 0 then); otherwise it is left as it is.
void allocate_curve_arrays(CurveData& curves, std::int32_t sample_count);
// The second function's array of 2N records at the current N; its point count becomes 0.
void allocate_second_function_array(CurveData& curves);
// Frees the second function's array; its point count becomes 0.
void free_second_function_array(CurveData& curves);

#endif
