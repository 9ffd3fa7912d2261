#ifndef ANALYSIS_THINNED_DRAWING_H
#define ANALYSIS_THINNED_DRAWING_H

// Thinned drawing ("Optimize Drawing"): with keep interval K = 10 the 2D picture draws only
// the points of the first function that carry the keep flag; with K = 1 it draws every
// point. Switching it on an existing graph re-marks the flags of the function's points,
// so the change shows at the next paint without sampling again.

#include <cstdint>

#include "analysis/curve_data.h"
#include "formula/formula_store.h"

inline constexpr std::int32_t kThinnedKeepInterval = 10;

// The drawing is thinned while K is 10.
bool drawing_thinned(const FormulaStore& store);

// Re-marks the keep flags of `count` points. Unthinned, every point is kept. Thinned, the
// first and the last point are kept and every point k that is a multiple of 10, carries
// the jump flag, has an undefined neighbour, lies strictly above or strictly below both
// neighbours, or is itself undefined (a gap must stay a gap: were an undefined point left
// out, its defined neighbours would be joined across it).
void mark_keep_flags(CurvePoint* points, std::int32_t count, bool thinned);

// Sets K (10 thinned, 1 not) and re-marks the first function's points.
void set_thinned_drawing(FormulaStore& store, CurveData& curves, bool thinned);

#endif
