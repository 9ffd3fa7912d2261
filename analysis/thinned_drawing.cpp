/*
 * Turns thinning on or off by storing the keep interval and rewriting the keep flags of the points
 * already sampled, in place, so interval and flags change together.
 */
#include "analysis/thinned_drawing.h"

#include <algorithm>

bool drawing_thinned(const FormulaStore& store) { return store.keep_interval == kThinnedKeepInterval; }

void mark_keep_flags(CurvePoint* points, std::int32_t count, bool thinned) {
    if (!thinned) {
        for (std::int32_t k = 0; k < count; ++k) points[k].keep = 1;
        return;
    }
    for (std::int32_t k = 1; k + 1 < count; ++k) {
        const CurvePoint& before = points[k - 1];
        const CurvePoint& after = points[k + 1];
        CurvePoint& p = points[k];
        // Both comparisons are strict, so a plateau such as 1, 2, 2, 1 has no turning point.
        const bool turning = (p.y > before.y && p.y > after.y) || (p.y < before.y && p.y < after.y);
        const bool keep =
            k % kThinnedKeepInterval == 0 || p.jump || p.undefined || before.undefined || after.undefined || turning;
        p.keep = keep ? 1 : 0;
    }
    if (count > 0) points[0].keep = 1;
    if (count > 1) points[count - 1].keep = 1;
}

void set_thinned_drawing(FormulaStore& store, CurveData& curves, bool thinned) {
    store.keep_interval = thinned ? kThinnedKeepInterval : 1;
    // Takes the smaller of the recorded count and the array's size, so marking cannot run past the
    // array.
    const std::int32_t count =
        static_cast<std::int32_t>(std::min<std::int64_t>(curves.function_count, curves.function.size()));
    mark_keep_flags(curves.function.data(), count, thinned);
}
