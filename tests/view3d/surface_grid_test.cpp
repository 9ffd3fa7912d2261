// The surface grid: sampling, the refinement of local extremes along y, the Z range with
// its limits, Stop, undefined and overflowing values.

#include <cmath>
#include <cstring>
#include <vector>

#include "three_d_fixture.h"

namespace {

// Checks how a formula is sampled into a SurfaceGrid and how the shown z range is then cut around
// a centre. Tests that need just the finished grid call compute_grid. Those that need a thread
// count, a progress sink or a stop flag validate and compile the text into the shared g_formula
// first, since compute_surface evaluates what was compiled there. Two tests fill a single cell by
// hand and call apply_z_limits directly, so that the expected range can be worked out on paper.
// This class supplies the window for the test that also draws its grids.
class SurfaceExtremes : public ThreeDTest {};

TEST(SurfaceGrid, ZLimitsOfXTimesYCutTheRangeToThreeDiagonals) {
    SurfaceGrid grid;
    // The diagonal of the 20 x 20 square is 28.28 and z spans 200, so the ratio is 200 / (2 *
    // 28.28) = 3.54. Its whole part 3 becomes the factor, and the shown range is 0 ± 3 * 28.28 =
    // ±84.85.
    ASSERT_EQ(compute_grid(grid, "x*y", -10, 10, -10, 10), SurfaceResult::done);
    EXPECT_NEAR(grid.diag, 28.284271247461902, 1e-12);
    EXPECT_EQ(grid.limits.top, 3);
    EXPECT_EQ(grid.limits.factor, 3);
    EXPECT_EQ(grid.limits.available, 'y');
    EXPECT_NEAR(grid.z_min, -84.852813742385706, 1e-9);
    EXPECT_NEAR(grid.z_max, 84.852813742385706, 1e-9);
    EXPECT_NEAR(grid.computed_z_max, 100, 1e-9);
    // The corner (10, 10) is cut to the shown range; its true z stays.
    const view3d::SurfacePoint& corner = grid.at(100, 100);
    EXPECT_NEAR(corner.z, 100, 1e-9);
    EXPECT_DOUBLE_EQ(corner.z_shown, grid.z_max);
    EXPECT_EQ(grid.defined_count, 101 * 101);
    EXPECT_NEAR(grid.centre[2], 0, 1e-9);
}

TEST(SurfaceGrid, AConstantFunctionHasNoLimits) {
    SurfaceGrid grid;
    // A z span of 0 gives a ratio of 0, so there is nothing to cut and the shown range stays the
    // computed one, here the single value 5.
    ASSERT_EQ(compute_grid(grid, "5", 0, 1, 0, 1, 10, 10), SurfaceResult::done);
    EXPECT_EQ(grid.limits.top, 0);
    EXPECT_EQ(grid.limits.available, 'n');
    EXPECT_EQ(grid.z_min, 5);
    EXPECT_EQ(grid.z_max, 5);
}

// A grid of 2 x 2 samples over [0, 3] x [0, 4] (diagonal 5) whose z spans 2 * 5 * ratio.
TEST(SurfaceGrid, TheHighestClippingFactorIsTheWholePartOfTheRatio) {
    struct Case {
        double ratio;
        int top;
        char available;
    };
    // Below 1 no limits are offered. A ratio of exactly 5 gives 4, because factor 5 would show the
    // whole span and cut nothing; from 10 upwards the factor is held at 10.
    const Case cases[] = {{0.9, 0, 'n'}, {1.5, 1, 'y'}, {5, 4, 'y'}, {10, 10, 'y'}, {31, 10, 'y'}, {1e6, 10, 'y'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        SurfaceGrid grid;
        grid.allocate(1, 1, 0, 3, 0, 4);
        grid.diag = 5;
        grid.at(0, 0).z = 0;
        grid.at(1, 1).z = 10 * c.ratio;
        // The two middle samples lie at the centre of the span, so half of the points stay inside
        // whatever is cut and the middle of the range remains the centre. For ratio 1.5 the
        // samples are 0, 7.5, 7.5 and 15, and the shown range is 7.5 ± 5, that is 2.5 to 12.5.
        grid.at(0, 1).z = grid.at(1, 0).z = 5 * c.ratio;
        apply_z_limits(grid, 'y');
        EXPECT_EQ(grid.limits.top, c.top);
        EXPECT_EQ(grid.limits.available, c.available);
        if (c.available == 'y') {
            EXPECT_EQ(grid.limits.factor, c.top);
            EXPECT_DOUBLE_EQ(grid.z_max, 5 * c.ratio + c.top * 5);
            EXPECT_DOUBLE_EQ(grid.at(1, 1).z_shown, grid.z_max);
        }
    }
}

TEST(SurfaceGrid, TheCustomizationsFactorIsKeptWithoutReset) {
    SurfaceGrid grid;
    grid.allocate(1, 1, 0, 3, 0, 4);
    grid.diag = 5;
    grid.at(1, 1).z = 100;  // ratio 10
    grid.at(0, 1).z = 45;
    grid.at(1, 0).z = 55;
    // Set before the call: with 'n' the factor given here survives, while 'y' in the test above
    // replaces it with the highest one, which would be 10 for this grid. The samples 0, 45, 55 and
    // 100 have their middle at 50, so 45 and 55 stay inside 40 to 60 and the outer two are
    // clamped.
    grid.limits.factor = 2;
    apply_z_limits(grid, 'n');
    EXPECT_EQ(grid.limits.factor, 2);
    EXPECT_DOUBLE_EQ(grid.z_min, 50 - 10);
    EXPECT_DOUBLE_EQ(grid.z_max, 50 + 10);
    EXPECT_DOUBLE_EQ(grid.at(1, 1).z_shown, 60);
    EXPECT_DOUBLE_EQ(grid.at(0, 0).z_shown, 40);
}

// A pole's few huge values must not pull the shown range away from the rest of the
// surface: the shown range keeps most defined points unclamped, and where the middle of
// the computed range already does, it stays the centre.
TEST(SurfaceGrid, TheZLimitsKeepMostOfASurfaceWithAPoleInTheShownRange) {
    struct Case {
        const char* formula;
        double from, to;
        double centre;  // the centre the middle of the range gives; NAN: the median's
    };
    // "x*y" appears twice to reach both branches below: over -10 to 10 its ratio is 3.54 and
    // limits apply, over -2 to 2 it is 8 / (2 * 5.66) = 0.71 and the computed range is shown
    // whole.
    const Case cases[] = {{"1/(x^2+y^2)", -2, 2, NAN}, {"1/(x*y)", -2, 2, NAN}, {"tan(x*y)", -2, 2, NAN},
                          {"x*y", -10, 10, 0},         {"x*y", -2, 2, 0},       {"3", -2, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        SurfaceGrid grid;
        ASSERT_EQ(compute_grid(grid, c.formula, c.from, c.to, c.from, c.to), SurfaceResult::done);
        int inside = 0;
        for (const auto& row : grid.rows)
            for (const view3d::SurfacePoint& p : row)
                if (!p.undefined && grid.z_min <= p.z && p.z <= grid.z_max) ++inside;
        // At least half of the defined points must lie inside. The count uses the true z, because
        // z_shown is already clamped and would put the cut points inside too.
        EXPECT_GE(2 * inside, grid.defined_count);
        if (grid.limits.available == 'y') {
            EXPECT_NEAR(grid.z_max - grid.z_min, 2 * grid.limits.factor * grid.diag, 1e-9);
        } else {
            EXPECT_EQ(grid.z_min, grid.computed_z_min);
            EXPECT_EQ(grid.z_max, grid.computed_z_max);
        }
        if (!std::isnan(c.centre)) {
            EXPECT_NEAR(grid.centre[2], c.centre, 1e-9);
        }
    }
}

// The widest and the narrowest ranges a grid may be given: the progress shows only true
// percentages, and the view, the box and the drawing convert no infinity or NaN to a pixel.
TEST_F(SurfaceExtremes, ExtremeRangesReachNoPixelUnchecked) {
    struct Case {
        double x0, x1, y0, y1;
    };
    // Twice this value is still a finite double but its square is not, so a diagonal taken from
    // squared sides overflows. At the other end 1e-300 squared underflows to 0, and a tenth of
    // 1.3e-307 is already a subnormal step.
    const double wide = 7.257415615307994e306;  // 170!
    const Case cases[] = {{-wide, wide, 0, 1}, {0, 1, 0, wide}, {-1e-300, 0, 0, 1e-300}, {0, 1.3e-307, 0, 1.3e-307}};
    open_window(400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        SurfaceGrid grid;
        grid.allocate(10, 10, c.x0, c.x1, c.y0, c.y1);
        std::vector<int> percents;
        ProgressSink sink{[](void* seen, int percent) { static_cast<std::vector<int>*>(seen)->push_back(percent); },
                          &percents};
        char text[] = "x+y";
        ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation));
        g_formula.compile(SlotId::equation);
        const AtomicFlag running(1);
        // A range that yields no surface is passed over, not failed; the percentages and the
        // drawing are checked only for a finished grid.
        if (compute_surface(grid, g_formula, sink, running, 1) != SurfaceResult::done) continue;
        for (int percent : percents) EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
        g_screen_view.grid_on = 1;
        // The grid is moved into the window's state, so the local one must not be used afterwards.
        // The box is switched on beforehand so that its lines and labels are drawn from the
        // extreme ranges as well.
        take_new_surface(std::move(grid));
        paint();
    }
}

TEST(SurfaceGrid, UndefinedPointsStayMarkedAndOutOfTheRange) {
    SurfaceGrid grid;
    ASSERT_EQ(compute_grid(grid, "Sqr(x*y)", -1, 1, -1, 1, 20, 20), SurfaceResult::done);
    int undefined = 0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            const view3d::SurfacePoint& p = grid.at(i, j);
            undefined += p.undefined;
            // The margin leaves out points on the axes, where rounding in a coordinate can turn a
            // product of 0 into a tiny negative one; either outcome is accepted there.
            if (p.x * p.y < -1e-12) {
                EXPECT_EQ(p.undefined, 1) << i << " " << j;
            }
        }
    EXPECT_EQ(grid.defined_count + undefined, 21 * 21);
    EXPECT_GT(undefined, 150);
    // The tolerance is wide because the root magnifies rounding: a product of 1e-16 instead of 0
    // already gives 1e-8.
    EXPECT_NEAR(grid.computed_z_min, 0, 1e-6);
    EXPECT_NEAR(grid.computed_z_max, 1, 1e-12);
}

TEST(SurfaceGrid, ARidgeBetweenTwoSamplesIsRaisedToTheBestRefinementSample) {
    // Samples at y = 0, 0.1, 0.2: the middle one is a local maximum; the ten samples
    // 0, 0.02, ..., 0.18 find the ridge's best at 0.12.
    SurfaceGrid grid;
    ASSERT_EQ(compute_grid(grid, "1/(1+100*(y-0.13)^2)", 0, 1, 0, 1, 1, 10), SurfaceResult::done);
    const view3d::SurfacePoint& raised = grid.at(0, 1);
    // 0.12 and 0.14 are equally far from the ridge at 0.13 and both give 1 / (1 + 100 * 0.01^2) =
    // 1 / 1.01 up to rounding; the earlier one is expected. The point's y moves with its z, so the
    // samples of a row need not be evenly spaced.
    EXPECT_NEAR(raised.y, 0.12, 1e-12);
    EXPECT_NEAR(raised.z, 1 / 1.01, 1e-12);
    EXPECT_NEAR(raised.x, 0, 0);
    // Its neighbours keep their own samples.
    EXPECT_NEAR(grid.at(0, 2).y, 0.2, 1e-12);
}

TEST(SurfaceGrid, EveryNumberOfThreadsGivesTheGridOfOne) {
    // The sum brings together what could depend on how the work is divided: points undefined where
    // x + y < 0, and a ridge along y that calls for refinement from neighbouring samples.
    char text[] = "sin(x*y)+Sqr(x+y)+1/(1+100*(y-0.13)^2)";
    ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation));
    g_formula.compile(SlotId::equation);
    const AtomicFlag running(1);
    SurfaceGrid one;
    one.allocate(150, 120, -2, 2, -1, 1.5);
    ASSERT_EQ(compute_surface(one, g_formula, ProgressSink{}, running, 1), SurfaceResult::done);
    for (int threads : {2, 3, 8, 16}) {
        SCOPED_TRACE(threads);
        SurfaceGrid many;
        many.allocate(150, 120, -2, 2, -1, 1.5);
        ASSERT_EQ(compute_surface(many, g_formula, ProgressSink{}, running, threads), SurfaceResult::done);
        EXPECT_EQ(many.defined_count, one.defined_count);
        EXPECT_EQ(many.z_min, one.z_min);
        EXPECT_EQ(many.z_max, one.z_max);
        int differing = 0;
        for (int i = 0; i <= 150; ++i)
            for (int j = 0; j <= 120; ++j) {
                // The fields are compared one at a time because a comparison of whole structs
                // would include any padding bytes, whose contents carry no meaning.
                const view3d::SurfacePoint &a = one.at(i, j), &b = many.at(i, j);
                // Bit for bit, field by field (an undefined point's z may be a NaN).
                const bool same =
                    std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
                    std::memcmp(&a.z, &b.z, sizeof a.z) == 0 &&
                    std::memcmp(&a.z_shown, &b.z_shown, sizeof a.z_shown) == 0 && a.undefined == b.undefined;
                differing += !same;
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST(SurfaceGrid, StopEndsTheComputation) {
    char text[] = "x*y";
    ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation));
    g_formula.compile(SlotId::equation);
    SurfaceGrid grid;
    grid.allocate(100, 100, 0, 1, 0, 1);
    // The flag reads 1 for go on and 0 for stop. It is 0 before the call, so the single-threaded
    // and the threaded run must both notice it and report stopped instead of done.
    const AtomicFlag stopped(0);
    for (int threads : {1, 4})
        EXPECT_EQ(compute_surface(grid, g_formula, ProgressSink{}, stopped, threads), SurfaceResult::stopped);
}

TEST(SurfaceGrid, ProgressRunsFromZeroToOneHundredPercent) {
    char text[] = "x+y";
    ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation));
    g_formula.compile(SlotId::equation);
    SurfaceGrid grid;
    grid.allocate(200, 10, -1, 1, 0, 1);
    std::vector<int> sent;
    ProgressSink sink{[](void* context, int percent) { static_cast<std::vector<int>*>(context)->push_back(percent); },
                      &sent};
    const AtomicFlag running(1);
    ASSERT_EQ(compute_surface(grid, g_formula, sink, running), SurfaceResult::done);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 0);
    EXPECT_GE(sent.back(), 99);
    // Strictly rising values mean that no percentage is sent twice, although the grid has more
    // columns than there are percentages.
    for (std::size_t k = 1; k < sent.size(); ++k) EXPECT_GT(sent[k], sent[k - 1]);
}

TEST(SurfaceGrid, ValuesThatOverflowCountAsUndefined) {
    struct Case {
        const char* formula;
        double x0, x1;
    };
    // x^1000 leaves the range of a double a little above x = 2.03, and the factorial does so above
    // 170, at x = 1.7. Both ranges therefore hold finite and overflowing samples.
    const Case cases[] = {{"x^1000*y", 1, 3}, {"(x*100)!", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        SurfaceGrid grid;
        ASSERT_EQ(compute_grid(grid, c.formula, c.x0, c.x1, 1, 2, 20, 20), SurfaceResult::done);
        int undefined = 0;
        for (const auto& row : grid.rows)
            for (const view3d::SurfacePoint& p : row) {
                undefined += p.undefined;
                if (!p.undefined) {
                    EXPECT_TRUE(std::isfinite(p.z));
                    EXPECT_TRUE(std::isfinite(p.z_shown));
                }
            }
        EXPECT_GT(undefined, 0);
        EXPECT_EQ(grid.defined_count + undefined, 21 * 21);
        // One infinity let into the range would spoil its middle and both limits, and with them
        // the z_shown of the finite points.
        EXPECT_TRUE(std::isfinite(grid.z_min) && std::isfinite(grid.z_max));
    }
}

TEST(SurfaceGrid, AFunctionDefinedNowhereLeavesNothingToDraw) {
    SurfaceGrid grid;
    // The root's argument is at most -1 everywhere, so no sample is defined. The caller learns
    // this from a result of its own, not from an empty range.
    EXPECT_EQ(compute_grid(grid, "Sqr(-1-x*x)", -1, 1, -1, 1, 10, 10), SurfaceResult::no_point);
    EXPECT_EQ(grid.defined_count, 0);
    EXPECT_EQ(grid.limits.available, 'n');
}

}  // namespace
