// The slope at a point, the derivative curve and the integral curve, on functions for which
// the method must be (nearly) exact.

#include "analysis/derivative_integral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "formula/number_display.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

struct SlopeCase {
    const char* formula;
    double x;
    double slope;  // NAN: undefined
    double tolerance;
};

TEST(Derivative, SlopeAtAPoint) {
    const SlopeCase cases[] = {
        {"x^2", 3, 6, 1e-6},                                          // steep: the adaptive step
        {"sin(x)", 0, 1, 1e-6},                                       // y = 0: the step aims at a change of 1e-10
        {"x^3", -2, 12, 1e-6},                                        // y < 0: the step goes backwards
        {"0.01*x", 5, 0.01, 1e-12},                                   // flat: the forward difference itself
        {"-x^2", 3, -6, 1e-6},       {"Sqr(-x)", -0.000001, NAN, 0},  // x + 0.00001 is outside the domain
        {"Sqr(x)-1", 1e-12, NAN, 0},                                  // the adaptive step reaches below 0
    };
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(c.x));
        AnalysisFixture f;
        f.compile(c.formula);
        CurvePoint point;
        point.x = c.x;
        point.y = f.store->evaluate(c.x, SlotId::first_function);
        // The point itself must be defined, so that a NAN case can only come from the neighbour
        // the slope needs: Sqr(-x) at -0.000001 is Sqr(0.000001), but a step of 0.00001 lands on
        // Sqr(-0.000009).
        ASSERT_EQ(f.store->indefinite, 0);
        CurvePoint out;
        // Starts as undefined, so a case with a slope passes only if derivative_at clears the
        // flag.
        out.undefined = 1;
        derivative_at(*f.store, point, out);
        if (std::isnan(c.slope)) {
            EXPECT_EQ(out.undefined, 1);
        } else {
            EXPECT_EQ(out.undefined, 0);
            EXPECT_NEAR(out.y, c.slope, c.tolerance);
        }
    }
}

TEST(Derivative, CurveOfParabolaFollowsTwoX) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("x^2", 1, 3, 10000));
    ASSERT_TRUE(build_derivative_curve(*f.store, f.curves, ProgressSink{}, AtomicFlag(1)));
    // A slope needs the next sample too, so the last sample gets no record and record i belongs to
    // sample i.
    ASSERT_EQ(f.curves.derivative_count, f.count() - 1);
    ASSERT_EQ(f.curves.derivative.size(), static_cast<std::size_t>(f.count() - 1));
    for (int i = 0; i < f.curves.derivative_count; ++i) {
        const CurvePoint& d = f.curves.derivative[i];
        ASSERT_EQ(d.x, f.point(i).x);
        ASSERT_EQ(d.undefined, 0);
        ASSERT_NEAR(d.y, 2 * d.x, 1e-6) << "at x = " << d.x;
    }
    EXPECT_NEAR(f.curves.derivative_min, 2, 1e-6);
    // The largest slope sits on the last record, one step of about 2/10000 before x = 3: 2 *
    // 2.9998 is 5.9996, too far from 6 for the 1e-6 used above.
    EXPECT_NEAR(f.curves.derivative_max, 6, 1e-3);
}

TEST(Derivative, UndefinedWhereTheFunctionOrItsNextPointIs) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("Sqr(x)", -1, 1, 10000));
    ASSERT_TRUE(build_derivative_curve(*f.store, f.curves, ProgressSink{}, AtomicFlag(1)));
    for (int i = 0; i < f.curves.derivative_count; ++i) {
        const CurvePoint& d = f.curves.derivative[i];
        bool expected_undefined = f.point(i).undefined || f.point(i + 1).undefined;
        ASSERT_EQ(d.undefined, expected_undefined ? 1 : 0) << "at x = " << d.x;
        if (d.x < 0) {
            ASSERT_EQ(d.undefined, 1) << "the whole left half, at x = " << d.x;
        }
    }
    // The slope of Sqr(x) is positive and falls to 0.5 at x = 1, so a minimum of 0 or less would
    // mean that undefined records had entered the range.
    EXPECT_GT(f.curves.derivative_min, 0);
}

TEST(Derivative, JumpPointsStayJumpPointsWithoutASlopeAndTheRangeIgnoresThePole) {
    struct Case {
        const char* formula;
        int n;
        std::uint8_t undefined;  // the jump record's undefined flag
        double slope;            // the slope everywhere else
    };
    // 1/x beside its pole exceeds 1e10 in magnitude, so its jump records are undefined as
    // well; the step of -x+10000*x/|x| is only 20000 high: jump records with y 0.
    const Case cases[] = {
        {"1/x", 10000, 1, 0}, {"-x+10000*x/Sqr(x^2)", 10, 0, -1}, {"-x+10000*x/Sqr(x^2)", 1000, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " N = " + std::to_string(c.n));
        AnalysisFixture f;
        ASSERT_TRUE(f.sample(c.formula, -1, 1, c.n));
        ASSERT_TRUE(build_derivative_curve(*f.store, f.curves, ProgressSink{}, AtomicFlag(1)));
        std::vector<int> jumps = f.jumps();
        ASSERT_EQ(jumps.size(), 2u);
        for (int i : jumps) {
            // The curve keeps the order of the samples, so an index from jumps() finds the
            // matching record in both arrays.
            const CurvePoint& d = f.curves.derivative[i];
            EXPECT_EQ(d.x, f.point(i).x);
            EXPECT_EQ(d.jump, 1);
            EXPECT_EQ(d.undefined, c.undefined);
            EXPECT_EQ(d.y, 0);
        }
        // A slope of 0 in the table means there is no constant slope to compare, as with 1/x. For
        // the step function both ends of the range must be -1: with N = 10 the samples are 0.2
        // apart, and a slope taken across the 20000 high step would be about 1e5.
        if (c.slope != 0) {
            EXPECT_NEAR(f.curves.derivative_min, c.slope, 1e-6);
            EXPECT_NEAR(f.curves.derivative_max, c.slope, 1e-6);
        }
    }
    // Nearest the pole of 1/x the samples are +-5000 and the slope -1/x^2 is -2.5e7.
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("1/x", -1, 1, 10000));
    ASSERT_TRUE(build_derivative_curve(*f.store, f.curves, ProgressSink{}, AtomicFlag(1)));
    // -1/x^2 is highest at x = -1 and x = 1, where it is -1. A difference taken across the pole,
    // from about -5000 up to 5000, would be positive and raise this maximum.
    EXPECT_NEAR(f.curves.derivative_max, -1, 1e-4);
    EXPECT_GT(f.curves.derivative_min, -1e10);
}

TEST(Derivative, ClearedRunningFlagStopsAndDropsTheCurve) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("x^2", 1, 3, 10000));
    // A flag of 0 from the start asks the builder to stop: it must return false and leave no
    // partial curve.
    AtomicFlag running(0);
    EXPECT_FALSE(build_derivative_curve(*f.store, f.curves, ProgressSink{}, running));
    EXPECT_EQ(f.curves.derivative_count, 0);
    EXPECT_TRUE(f.curves.derivative.empty());
}

struct IntegralCase {
    const char* formula;
    double x0, x1, a, b;
    // Any constant term will do, since only differences of this function are used.
    std::function<double(double)> antiderivative;
};

TEST(Integral, RunningTrapezoidIsExactForLinearFunctions) {
    const IntegralCase cases[] = {
        {"1", 0, 2, 0, 2, [](double x) { return x; }},
        {"0", -1, 1, -1, 1, [](double) { return 0.0; }},
        {"x", 0, 1, 0, 1, [](double x) { return x * x / 2; }},
        {"3-2*x", -2, 2, -0.5, 1.25, [](double x) { return 3 * x - x * x; }},
    };
    for (const IntegralCase& c : cases) {
        SCOPED_TRACE(c.formula);
        AnalysisFixture f;
        ASSERT_TRUE(f.sample(c.formula, c.x0, c.x1, 10000));
        f.curves.defined_begin = c.a;
        f.curves.defined_end = c.b;
        build_integral_curve(f.curves);
        int s = 0;
        while (f.point(s).x < c.a) ++s;
        // Counts the samples from a up to, but not including, b: the half-open interval that the
        // curve must cover.
        int expected_count = 0;
        while (f.point(s + expected_count).x < c.b) ++expected_count;
        ASSERT_EQ(f.curves.integral_count, expected_count);
        // The smallest count comes from 3-2*x: 1.75 out of 4 units at 10000 steps is about 4375
        // records.
        ASSERT_GT(expected_count, 4000);
        EXPECT_EQ(f.curves.integral[0].y, 0);
        double low = 1e100, high = -1e100;
        for (int i = 0; i < expected_count; ++i) {
            const CurvePoint& r = f.curves.integral[i];
            ASSERT_EQ(r.x, f.point(s + i).x);
            // The running sum starts at the first sample at or after a, not at a itself, so the
            // exact value is measured from that sample.
            ASSERT_NEAR(r.y, c.antiderivative(r.x) - c.antiderivative(f.point(s).x), 1e-12) << "at x = " << r.x;
            ASSERT_EQ(r.keep, 1);
            ASSERT_EQ(r.undefined | r.jump | r.extremum, 0);
            low = std::min(low, r.y);
            high = std::max(high, r.y);
        }
        EXPECT_EQ(f.curves.integral_min, low);
        EXPECT_EQ(f.curves.integral_max, high);
        // The last record lies one sample step below b.
        EXPECT_LT(f.curves.integral[expected_count - 1].x, c.b);
        EXPECT_GE(f.curves.integral[expected_count - 1].x, c.b - (c.x1 - c.x0) / 10000 - 1e-12);
    }
}

TEST(Integral, LimitsBeyondTheLastPointStayInsideTheArray) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("1", 0, 1, 10000));
    f.curves.defined_begin = 0.5;
    f.curves.defined_end = 2;  // past X End: every point from 0.5 on
    build_integral_curve(f.curves);
    int s = 0;
    while (f.point(s).x < 0.5) ++s;
    ASSERT_EQ(f.curves.integral_count, f.count() - s);
    // With the integrand 1 the integral is the distance covered, here from the first sample used
    // to the last one at x = 1.
    EXPECT_NEAR(f.curves.integral_max, 1 - f.point(s).x, 1e-12);
}

TEST(Integral, FreeDropsArrayCountAndRange) {
    AnalysisFixture f;
    ASSERT_TRUE(f.sample("x", 0, 1, 10000));
    build_integral_curve(f.curves);
    ASSERT_GT(f.curves.integral_count, 0);
    free_integral_curve(f.curves);
    EXPECT_EQ(f.curves.integral_count, 0);
    EXPECT_TRUE(f.curves.integral.empty());
    EXPECT_EQ(f.curves.integral_min, 0);
    EXPECT_EQ(f.curves.integral_max, 0);
}

}  // namespace
