// Sampling a 2D function: refined turning points and their marks, jump pairs, border points
// and the defined range, the plain sampler, the keep flags, stopping, and growing arrays.

#include "analysis/curve_sampling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "analysis/progress.h"
#include "formula/number_display.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

// Both points of a refined turning pair carry the mark, and they are neighbours.
void expect_one_pair(const std::vector<int>& marked, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[1], marked[0] + 1);
}

TEST(Sampling, RefinedExtremesOfSineAreMarkedAtEverySampleCount) {
    // At 60000 samples and more, the sample before a refined pair lies closer than 1e-8 to
    // the extreme value; the margin shrinks with the spacing, so the marks stay.
    for (int n : {10000, 60000, 100000, 400000}) {
        SCOPED_TRACE("N = " + std::to_string(n));
        AnalysisFixture f;
        ASSERT_TRUE(f.sample("sin(x)", 0, 2 * kPi, n));
        std::vector<int> maxima = f.marked(kMaximum), minima = f.marked(kMinimum);
        expect_one_pair(maxima, "maximum");
        expect_one_pair(minima, "minimum");
        if (maxima.size() != 2 || minima.size() != 2) continue;
        for (int i : maxima) {
            EXPECT_NEAR(f.point(i).x, kPi / 2, 1e-7);
            EXPECT_NEAR(f.point(i).y, 1, 1e-15);
        }
        for (int i : minima) {
            EXPECT_NEAR(f.point(i).x, 3 * kPi / 2, 1e-7);
            EXPECT_NEAR(f.point(i).y, -1, 1e-15);
        }
        EXPECT_TRUE(f.jumps().empty());
        EXPECT_EQ(f.curves.defined_begin, 0);
        EXPECT_EQ(f.curves.defined_end, 2 * kPi);
        if (n >= 100000) {
            // What a fixed margin of 1e-8 would have missed.
            double before = f.point(maxima[0] - 1).y;
            EXPECT_LT(f.point(maxima[0]).y - before, 1e-8);
            EXPECT_GT(f.point(maxima[0]).y - before, extremum_margin(n));
        }
    }
    EXPECT_EQ(extremum_margin(10000), 1e-8);
    EXPECT_DOUBLE_EQ(extremum_margin(100000), 1e-10);
}

TEST(Sampling, MinimumOfParabolaAndNoMarksOnMonotoneCurves) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("x^2", -1, 1, 100000));
    std::vector<int> minima = f.marked(kMinimum);
    expect_one_pair(minima, "minimum");
    EXPECT_TRUE(f.marked(kMaximum).empty());
    for (int i : minima) EXPECT_NEAR(f.point(i).x, 0, 1e-7);

    ASSERT_TRUE(f.sample("x^3+x", -2, 2, 10000));
    EXPECT_TRUE(f.marked(kMaximum).empty());
    EXPECT_TRUE(f.marked(kMinimum).empty());
    EXPECT_EQ(f.count(), 10002);  // the samples and the end point, nothing refined
}

TEST(Sampling, PoleGivesOneJumpPairAndNoExtremumMarks) {
    for (const char* formula : {"1/x", "tan(x)"}) {
        for (int n : {10000, 100000}) {
            SCOPED_TRACE(std::string(formula) + " N = " + std::to_string(n));
            AnalysisFixture f;
            double x0 = formula[0] == '1' ? -1 : 1, x1 = formula[0] == '1' ? 1 : 2;  // tan: pole at pi/2
            double pole = formula[0] == '1' ? 0 : kPi / 2;
            ASSERT_TRUE(f.sample(formula, x0, x1, n));
            std::vector<int> jumps = f.jumps();
            ASSERT_EQ(jumps.size(), 2u);
            EXPECT_EQ(jumps[1], jumps[0] + 1);
            const CurvePoint& left = f.point(jumps[0]);
            const CurvePoint& right = f.point(jumps[1]);
            EXPECT_LE(left.x, pole);
            EXPECT_GE(right.x, pole);
            EXPECT_GT(std::fabs(left.y), 1e10);  // one side of the pole and the other
            EXPECT_GT(std::fabs(right.y), 1e10);
            EXPECT_LT(left.y * right.y, 0);
            EXPECT_TRUE(f.marked(kMaximum).empty());
            EXPECT_TRUE(f.marked(kMinimum).empty());
            // The defined range ends at the point before the pair.
            EXPECT_EQ(f.curves.defined_begin, x0);
            EXPECT_EQ(f.curves.defined_end, f.point(jumps[0] - 1).x);
        }
    }
}

struct DefinedRangeCase {
    const char* formula;
    double x0, x1;
    double begin, begin_tolerance;
    double end, end_tolerance;
};

TEST(Sampling, BorderPointsAndDefinedRange) {
    const DefinedRangeCase cases[] = {
        // ln: the border search stops where |ln x| exceeds (X End - X Begin) * 10.
        {"ln(x)", -1, 1, 0, 2.1e-9, 1, 0},
        {"Sqr(1-x^2)", -2, 2, -1, 1e-13, 1, 1e-13},
        {"Sqr(x)", -5, 5, 0, 1e-13, 5, 0},
        {"Sqr(-x)", -5, 5, -5, 0, 0, 1e-13},
    };
    for (const DefinedRangeCase& c : cases) {
        for (int n : {10000, 100000}) {
            SCOPED_TRACE(std::string(c.formula) + " N = " + std::to_string(n));
            AnalysisFixture f;
            ASSERT_TRUE(f.sample(c.formula, c.x0, c.x1, n));
            EXPECT_NEAR(f.curves.defined_begin, c.begin, c.begin_tolerance);
            EXPECT_NEAR(f.curves.defined_end, c.end, c.end_tolerance);
            // The range lies on stored, defined points, with undefined ones just outside it.
            for (int i = 0; i < f.count(); ++i) {
                const CurvePoint& p = f.point(i);
                bool inside = p.x >= f.curves.defined_begin && p.x <= f.curves.defined_end;
                EXPECT_EQ(p.undefined, inside ? 0 : 1) << "point " << i << " at x = " << p.x;
            }
        }
    }
}

TEST(Sampling, LnStartsWithUndefinedSamplesThenTheBorderPoint) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("ln(x)", -1, 1, 10000));
    int first_defined = 0;
    while (first_defined < f.count() && f.point(first_defined).undefined) ++first_defined;
    ASSERT_GT(first_defined, 4000);
    const CurvePoint& border = f.point(first_defined);
    EXPECT_GT(border.x, 0);
    EXPECT_EQ(border.keep, 1);
    EXPECT_NEAR(border.y, std::log(border.x), 1e-12);
    EXPECT_LT(border.y, -20);                                  // near the asymptote
    EXPECT_NEAR(f.point(first_defined + 1).x, 0.0002, 1e-12);  // then the regular samples
    EXPECT_EQ(f.curves.y_max, std::log(f.point(f.count() - 2).x));
}

TEST(Sampling, KeepFlagsMarkEveryTenthSampleAndSearchedPoints) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("Sqr(x)", -1, 1, 100));
    int border = 0;
    while (f.point(border).undefined) ++border;
    EXPECT_EQ(f.point(border).keep, 1);
    for (int i = 0; i < f.count(); ++i) {
        const CurvePoint& p = f.point(i);
        if (p.undefined || i == border || i == f.count() - 1) {
            EXPECT_EQ(p.keep, 1) << "point " << i;
            continue;
        }
        // Regular sample number k lies at -1 + (k - 1) * 0.02.
        long sample = std::lround((p.x + 1) / 0.02) + 1;
        EXPECT_EQ(p.keep, sample % 10 == 0 ? 1 : 0) << "point " << i << " at x = " << p.x;
    }
}

TEST(Sampling, TheLastDefinedPointBeforeEveryGapIsKept) {
    struct Case {
        const char* formula;
        double x0, x1;
        int n;
    };
    // asin(x) with 10 samples ends on the sample at 1 itself, which the border search
    // finds again; the others end between two samples and get a border point.
    const Case cases[] = {{"asin(x)", 0, 2, 10},        {"asin(x)", 0, 2, 1000}, {"Sqr(1-x^2)", -2, 2, 40},
                          {"Sqr(1-x^2)", -2, 2, 10000}, {"ln(-x)", -1, 1, 100},  {"asin(x/2)", -4, 4, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " N = " + std::to_string(c.n));
        AnalysisFixture f;
        ASSERT_TRUE(f.sample(c.formula, c.x0, c.x1, c.n));
        int gaps = 0;
        for (int i = 1; i < f.count(); ++i) {
            if (!f.point(i).undefined || f.point(i - 1).undefined) continue;
            ++gaps;
            EXPECT_EQ(f.point(i - 1).keep, 1) << "point " << i - 1 << " at x = " << f.point(i - 1).x;
        }
        EXPECT_GE(gaps, 1);
    }
}

TEST(Sampling, PlainSamplerTakesEveryStepTheRangeAllows) {
    // 1e20 + 1 is 1e20 in doubles; the representable values near 1e20 are 16384 apart.
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("x", 1e20, 1e20 + 65536, 100000));
    ASSERT_EQ(f.count(), 5);
    for (int i = 0; i < f.count(); ++i) {
        EXPECT_EQ(f.point(i).x, 1e20 + 16384.0 * i);
        EXPECT_EQ(f.point(i).y, f.point(i).x);
        EXPECT_EQ(f.point(i).undefined, 0);
        EXPECT_EQ(f.point(i).keep, 1);
    }
    EXPECT_EQ(f.curves.y_min, 1e20);
    EXPECT_EQ(f.curves.y_max, 1e20 + 65536);
    EXPECT_EQ(f.curves.defined_begin, 1e20);
    EXPECT_EQ(f.curves.defined_end, 1e20 + 65536);
}

TEST(Sampling, DegenerateRangesEndWithoutLoopingForever) {
    const double p67 = std::ldexp(1.0, 67);
    const std::pair<double, double> ranges[] = {
        {5, 5},                                                    // no step at all
        {0, 5e-324},                                               // the spacing underflows to 0
        {-p67 - std::ldexp(1.0, 20), -p67 + std::ldexp(1.0, 30)},  // X Begin coarser than X End
        {1e300, 1.0000000000000002e300},
    };
    for (auto [x0, x1] : ranges) {
        SCOPED_TRACE(std::to_string(x0) + " .. " + std::to_string(x1));
        AnalysisFixture f;
        ASSERT_TRUE(f.sample("x", x0, x1, 100000));
        EXPECT_LE(f.count(), 200002);
        for (int i = 1; i < f.count(); ++i) EXPECT_GE(f.point(i).x, f.point(i - 1).x);
    }
}

TEST(Sampling, TurningAtNearlyEverySampleGrowsTheArrayAndLosesNothing) {
    // Period 3 samples: a gap, then two defined values that turn. Each period stores two
    // border points, the undefined sample and a refined pair: two points a sample, plus
    // the end point, so 2N records are not enough.
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("Sqr(sin(2*pi*x/3+pi/4))", 0, 300, 300));
    EXPECT_GT(f.count(), 600);
    EXPECT_GE(f.curves.function.size(), static_cast<std::size_t>(f.count()));
    // Every period's maximum (at 3k + 3/8) is there and marked, but the first: a turn needs
    // two samples before it.
    std::vector<int> maxima = f.marked(kMaximum);
    ASSERT_EQ(maxima.size(), 198u);
    for (std::size_t k = 0; k < maxima.size(); k += 2) {
        EXPECT_NEAR(f.point(maxima[k]).x, 3.0 * (k / 2 + 1) + 0.375, 1e-7);
        EXPECT_NEAR(f.point(maxima[k]).y, 1, 1e-15);
    }
    for (const char* formula : {"sin(1000*x)", "tan(x*x*1000)"}) {
        for (int n : {100, 1000, 10000}) {
            SCOPED_TRACE(std::string(formula) + " N = " + std::to_string(n));
            ASSERT_TRUE(f.sample(formula, -20, 20, n));
            EXPECT_GE(f.curves.function.size(), static_cast<std::size_t>(f.count()));
            EXPECT_EQ(f.point(f.count() - 1).x, 20);
        }
    }
}

struct StopContext {
    FormulaStore* store;
    std::atomic<int> reports{0};
};

TEST(Sampling, StopFromAnotherThreadEndsTheRunAtTheNextSample) {
    AnalysisFixture f;
    f.compile("sin(x)/x*80");
    g_second_function_flag = 0;
    f.curves.x_begin = -20;
    f.curves.x_end = 20;
    allocate_curve_arrays(f.curves, 400000);
    StopContext context{f.store.get()};
    ProgressSink sink{[](void* c, int) { static_cast<StopContext*>(c)->reports.fetch_add(1); }, &context};
    bool finished = true;
    std::thread worker([&] { finished = sample_curve(*f.store, f.curves, sink); });
    while (context.reports.load() < 2) std::this_thread::yield();
    f.store->stop = 1;
    worker.join();
    EXPECT_FALSE(finished);
    EXPECT_LT(context.reports.load(), 100);
}

TEST(Sampling, SecondFunctionRunsIntoItsOwnArrayAndAStoppedOneLeavesNone) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("x^2", -1, 1, 10000));
    const int first_count = f.count();
    const double end = f.curves.defined_end;
    f.curves.defined_begin = 0.25;  // integral limits the Math dialog set
    f.curves.lower_limit_edited = 1;

    f.compile("Sqr(x)", true);
    allocate_second_function_array(f.curves);
    g_second_function_flag = 1;
    ASSERT_TRUE(sample_curve(*f.store, f.curves, ProgressSink{}));
    EXPECT_GT(f.curves.second_function_count, 5000);
    EXPECT_NEAR(f.curves.second_y_max, 1, 1e-12);
    EXPECT_EQ(f.curves.second_function[0].undefined, 1);
    EXPECT_EQ(f.count(), first_count);
    EXPECT_EQ(f.curves.defined_begin, 0.25);  // the first function's range and flags stay
    EXPECT_EQ(f.curves.lower_limit_edited, 1);
    EXPECT_EQ(f.curves.defined_end, end);

    allocate_second_function_array(f.curves);
    f.store->stop = 1;
    EXPECT_FALSE(sample_curve(*f.store, f.curves, ProgressSink{}));
    EXPECT_EQ(f.curves.second_function_count, 0);
    EXPECT_TRUE(f.curves.second_function.empty());
    EXPECT_FALSE(g_second_function_flag);
    EXPECT_EQ(f.count(), first_count);
    f.store->stop = 0;
}

TEST(Sampling, ANewFirstFunctionClearsTheEditedLimitFlags) {
    AnalysisFixture f;
    f.curves.lower_limit_edited = 1;
    f.curves.upper_limit_edited = 1;
    ASSERT_TRUE(f.sample("x", 0, 1, 10000));
    EXPECT_EQ(f.curves.lower_limit_edited, 0);
    EXPECT_EQ(f.curves.upper_limit_edited, 0);
}

TEST(Sampling, ViewStateIsResetAfterARun) {
    PiUnitSettings pi{true, true, true};
    GridSettings grid;
    grid.y_step = 0.5;
    grid.x_step = 2;
    grid.text_shown = 'n';
    grid.tooltips = 'n';
    grid.bullets = 'n';
    reset_view_state_after_sampling(pi, grid);
    EXPECT_FALSE(pi.x);
    EXPECT_FALSE(pi.y);
    EXPECT_TRUE(pi.z);
    EXPECT_EQ(grid.y_step, -1);
    EXPECT_EQ(grid.x_step, 2);
    EXPECT_EQ(grid.text_shown, 'y');
    EXPECT_EQ(grid.tooltips, 'y');
    EXPECT_EQ(grid.bullets, 'n');
}

struct Recorder {
    std::vector<int> percents;
};

void record(void* context, int percent) { static_cast<Recorder*>(context)->percents.push_back(percent); }

TEST(Progress, SendsEachChangedPercentageOnce) {
    CurveData curves;
    curves.x_begin = 0;
    curves.x_end = 2;
    curves.defined_begin = 1;
    curves.defined_end = 1.5;
    curves.eq_y_begin = -10;
    curves.eq_y_end = 10;
    curves.eq_x_begin = 100;
    curves.eq_x_end = 200;
    Recorder recorder;
    ProgressSink sink{record, &recorder};
    report_progress(1.999, ProgressSink{}, kProgressXRange, curves);  // silent, but remembered: 99
    report_progress(1.999, sink, kProgressXRange, curves);
    report_progress(0.5, sink, kProgressXRange, curves);
    report_progress(0.509, sink, kProgressXRange, curves);
    report_progress(1.25, sink, kProgressDefinedRange, curves);
    report_progress(0, sink, kProgressEquationY, curves);
    report_progress(110, sink, kProgressEquationX, curves);
    report_progress(190, sink, kProgressEquationX + 1, curves);
    report_progress(-1, sink, kProgressXRange, curves);  // searches look past the ends
    report_progress(2.1, sink, kProgressXRange, curves);
    EXPECT_EQ(recorder.percents, (std::vector<int>{25, 50, 10, 90, 0, 100}));
    EXPECT_TRUE(moves_main_window_bar(50));
    EXPECT_FALSE(moves_main_window_bar(55));
}

TEST(Progress, ASamplingRunReportsRisingPercentages) {
    AnalysisFixture f;
    f.compile("sin(x)");
    g_second_function_flag = 0;
    f.curves.x_begin = 0;
    f.curves.x_end = 2 * kPi;
    allocate_curve_arrays(f.curves, 10000);
    report_progress(2 * kPi, ProgressSink{}, kProgressXRange, f.curves);  // a run that ended at 100
    Recorder recorder;
    ASSERT_TRUE(sample_curve(*f.store, f.curves, ProgressSink{record, &recorder}));
    ASSERT_GE(recorder.percents.size(), 100u);
    EXPECT_EQ(recorder.percents.front(), 0);
    for (std::size_t i = 1; i < recorder.percents.size(); ++i)
        EXPECT_EQ(recorder.percents[i], recorder.percents[i - 1] + 1);
}

}  // namespace
