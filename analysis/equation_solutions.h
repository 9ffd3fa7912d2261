#ifndef ANALYSIS_EQUATION_SOLUTIONS_H
#define ANALYSIS_EQUATION_SOLUTIONS_H

// The solutions of the drawn equation 0 = F(x, y) for one given coordinate: every x for a
// given y ("Find X by Y") or every y for a given x ("Find Y by X"), found by a scan of 500
// steps and bisection at each sign change, to the precision 1e-M.

#include <vector>

#include "analysis/curve_data.h"

struct FormulaStore;

enum class SolveDirection { x_by_y, y_by_x };

// Scans the equation slot of `store` over the equation's range (x) or the y extent of its
// drawn solutions (y). The solutions come in scan order, each with both coordinates, and
// only those inside the equation's range in the scanned direction.
std::vector<SolutionPoint> find_equation_solutions(FormulaStore& store, const CurveData& curves,
                                                   SolveDirection direction, double given, int precision_exponent);

// Whether the given value lies inside the equation's range of its own axis (the y range
// for Find X by Y, the x range for Find Y by X).
bool given_value_in_range(const CurveData& curves, SolveDirection direction, double given);

#endif
