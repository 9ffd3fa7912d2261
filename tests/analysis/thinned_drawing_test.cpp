// Switching thinned drawing on and off re-marks the keep flags of the function's points.

#include "analysis/thinned_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis_fixture.h"

namespace {

std::vector<int> kept(const CurveData& curves) {
    std::vector<int> found;
    for (int k = 0; k < curves.function_count; ++k)
        if (curves.function[k].keep) found.push_back(k);
    return found;
}

TEST(ThinnedDrawing, OffKeepsEveryPointAndOnKeepsWhatTheCurveNeeds) {
    // A rising line with a peak at 5 and a dip at 6, a flat pair at 7 and 8, a jump at 13,
    // an undefined point at 17 whose meaningless y lies between its neighbours', and more
    // points than the array's count behind it.
    const double y[] = {0, 1, 2, 3, 4, 9, 6, 7, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    CurveData curves;
    curves.function.resize(30);
    curves.function_count = 25;
    for (int k = 0; k < 30; ++k) {
        CurvePoint& p = curves.function[k];
        p.x = k;
        p.y = k < 25 ? y[k] : 0;
        p.keep = 0;
    }
    curves.function[13].jump = 1;
    curves.function[17].undefined = 1;
    FormulaStore store;

    set_thinned_drawing(store, curves, false);
    EXPECT_EQ(store.keep_interval, 1);
    EXPECT_FALSE(drawing_thinned(store));
    EXPECT_EQ(kept(curves).size(), 25u);
    EXPECT_EQ(curves.function[25].keep, 0);  // beyond the count: untouched

    set_thinned_drawing(store, curves, true);
    EXPECT_EQ(store.keep_interval, 10);
    EXPECT_TRUE(drawing_thinned(store));
    EXPECT_EQ(kept(curves), (std::vector<int>{0, 5, 6, 10, 13, 16, 17, 18, 20, 24}));
}

TEST(ThinnedDrawing, OnAgainAfterOffKeepsTheSampledCurvesBordersAndTurns) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("Sqr(sin(x))", -10, 10, 1000));
    mark_keep_flags(f.curves.function.data(), f.count(), false);
    mark_keep_flags(f.curves.function.data(), f.count(), true);
    int turns = 0, defined = 0, defined_kept = 0;
    for (int k = 1; k + 1 < f.count(); ++k) {
        const CurvePoint& p = f.point(k);
        defined += p.undefined ? 0 : 1;
        defined_kept += !p.undefined && p.keep ? 1 : 0;
        if (p.undefined || f.point(k - 1).undefined || f.point(k + 1).undefined) {
            EXPECT_EQ(p.keep, 1) << "point " << k << " at x = " << p.x;
        }
        // A turn is refined into a marked pair; the higher (lower) point of it is kept.
        if (p.extremum != kNoExtremum && f.point(k + 1).extremum == p.extremum) {
            ++turns;
            EXPECT_TRUE(p.keep || f.point(k + 1).keep) << "turn at x = " << p.x;
        }
    }
    EXPECT_GE(turns, 3);
    EXPECT_EQ(f.point(0).keep, 1);
    EXPECT_EQ(f.point(f.count() - 1).keep, 1);
    EXPECT_LT(defined_kept, defined / 5);  // the drawing is thinned
}

}  // namespace
