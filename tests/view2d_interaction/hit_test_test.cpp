// The tooltips over the 2D graph: the curves in the reverse of the display order, then
// the grid lines.

#include "view2d/hit_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "formula/c_format.h"
#include "formula/number_display.h"
#include "interaction_fixture.h"

namespace {

std::string fixed(double value) {
    char text[400];
    format_fixed(text, sizeof text, value, 6);
    return text;
}

class TooltipTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        open_window();
    }
    // The world x of a plot-window column, as the hit test sees it.
    double world_x(int mx) const { return view->to_world_x(mx - view->origin_x); }
    double world_y(int my) const { return view->to_world_y(my - view->origin_y); }
    // The row on which a value is drawn.
    int row_of(double y) const { return pixel_int(view->to_pixel_y(y)); }
    double value_at(double x, SlotId slot = SlotId::first_function) { return g_formula.evaluate(x, slot); }
    std::string hit(int mx, int my) const {
        std::string text;
        return view->hit_test_2d(mx, my, text) ? text : "(nothing)";
    }
};

TEST_F(TooltipTest, ThePointerOnTheCurveShowsTheFunctionWithThePointersXAndTheValueThere) {
    sample("sin(x)", 0, 10);
    take_graph();
    paint();
    for (double x : {0.5, 2.0, 3.3, 5.0, 8.7}) {
        SCOPED_TRACE(x);
        const int mx = px(x);
        const double wx = world_x(mx), v = value_at(wx);
        EXPECT_EQ(hit(mx, row_of(v)), "sin(x) x=" + fixed(wx) + " y=" + fixed(v));
        EXPECT_EQ(hit(mx, row_of(v) + 30), "(nothing)");
    }
}

TEST_F(TooltipTest, ASteepPartIsFoundByTheScanButNotTheJumpAtThePole) {
    sample("tan(x)", -3, 3);
    take_graph();
    paint();
    const int mx = px(std::atan(20.0)), my = py(20);
    const double wx = world_x(mx), wy = world_y(my);
    // The curve passes the pointer's row several pixels away from the column's own value.
    ASSERT_GE(std::fabs(view->to_pixel_y(std::tan(wx)) - my), 1);
    const std::string text = hit(mx, my);
    const std::string prefix = "tan(x) x=", suffix = " y=" + fixed(wy);
    ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
    ASSERT_GT(text.size(), prefix.size() + suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
    // The interpolated x where the curve reaches the pointer's y, within a pixel.
    double x = 0;
    ASSERT_TRUE(parse_double(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()).c_str(), x));
    const double pixel = (view->vis_x_max - view->vis_x_min) / visible_width();
    EXPECT_NEAR(x, std::atan(wy), pixel);
    // At the pole the curve is not drawn across the jump, and nothing is hit there.
    EXPECT_EQ(hit(px(kPi / 2), py(0)), "(nothing)");
}

TEST_F(TooltipTest, TheCurveOnTopOfTheDisplayOrderWins) {
    sample("x", 0, 2);
    sample("x*1", 0, 2, 20000, true);  // the second function along the very same line
    take_graph();
    paint();
    const int mx = px(0.7);
    const double wx = world_x(mx);
    const int my = row_of(value_at(wx));
    struct Case {
        const char* order;
        std::string expected;
    };
    const Case cases[] = {
        {"fF", "x*1"},  // drawn last, tested first: the second function's text itself
        {"Ff", "x x=" + fixed(wx) + " y=" + fixed(value_at(wx))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        std::strcpy(view->display_order, c.order);
        EXPECT_EQ(hit(mx, my), c.expected);
    }
}

TEST_F(TooltipTest, WhereTwoCurvesCrossTheSecondFunctionOnTopIsNamed) {
    sample("x", 0, 2);
    sample("2-x", 0, 2, 20000, true);
    take_graph();
    std::strcpy(view->display_order, "fF");
    paint();
    // The crossing at (1, 1): on the row of both curves in the column of x = 1.
    const int mx = px(1), my = py(1);
    EXPECT_EQ(hit(mx, my), "2-x");
    // Away from the crossing each curve names itself.
    const double wx = world_x(px(0.5));
    EXPECT_EQ(hit(px(0.5), row_of(wx)), "x x=" + fixed(wx) + " y=" + fixed(value_at(wx)));
    EXPECT_EQ(hit(px(0.5), row_of(2 - wx)), "2-x");
}

TEST_F(TooltipTest, DerivativeAndIntegralCurvesNameTheFunction) {
    sample("x*x", 0, 10);
    AtomicFlag running = 1;
    ASSERT_TRUE(build_derivative_curve(g_formula, g_curves, ProgressSink{}, running));
    build_integral_curve(g_curves);
    take_graph();
    ASSERT_STREQ(view->display_order, "dif");
    paint();
    struct Case {
        const char* name;
        double x;
        double (*curve)(double);
        const char* prefix;
    };
    // At x = 2.5: the function 6.25, the derivative 5 and the integral 5.21.
    const Case cases[] = {
        {"derivative", 2.5, [](double x) { return 2 * x; }, "DERIVATIVE x*x"},
        {"integral", 2.5, [](double x) { return x * x * x / 3; }, "INTEGRAL x*x"},
        {"function", 2.5, [](double x) { return x * x; }, "x*x x="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int mx = px(c.x);
        const std::string text = hit(mx, row_of(c.curve(world_x(mx))));
        EXPECT_EQ(text.substr(0, std::strlen(c.prefix)), c.prefix) << text;
    }
    // Beyond its last point the integral curve is not tested.
    g_curves.integral_count = 10;
    const int mx = px(5);
    EXPECT_EQ(hit(mx, row_of(world_x(mx) * world_x(mx) * world_x(mx) / 3)), "(nothing)");
}

TEST_F(TooltipTest, TheDerivativeIsNotHitAlongItsJumpRecords) {
    // The function jumps at 0 and its derivative is -1 on both sides; the derivative's
    // records at the jump have no value, so nothing is drawn, or hit, from -1 up to 0 there.
    sample("-x+10000*x/Sqr(x^2)", -1, 1);
    AtomicFlag running = 1;
    ASSERT_TRUE(build_derivative_curve(g_formula, g_curves, ProgressSink{}, running));
    take_graph();
    view->scroll_y = view->y_max * view->scale - 100;  // y = 0 lies 100 pixels below the plot's top
    paint();
    const int mx = px(-0.5);
    EXPECT_EQ(hit(mx, py(-1)).substr(0, 11), "DERIVATIVE ");
    EXPECT_EQ(hit(px(0), py(-0.5)), "(nothing)");
}

TEST_F(TooltipTest, GridLinesShowTheirValueWhenTheGridAndItsTooltipsAreOn) {
    sample("sin(x)", 0, 10);
    take_graph();
    view->refresh_grid(true);
    paint();
    ASSERT_EQ(g_grid.x_step, 0.5);
    ASSERT_EQ(g_grid.y_step, 0.5);
    struct Case {
        const char* name;
        int grid_on;
        char tooltips;
        double x, y;
        std::string expected;
    };
    const Case cases[] = {
        {"x line", 1, 'y', 2, -0.7, "x=2"},
        {"y line", 1, 'y', 2.25, -0.5, "y=-0.5"},
        {"between the lines", 1, 'y', 2.25, -0.7, "(nothing)"},
        {"grid tooltips off", 1, 'n', 2, -0.7, "(nothing)"},
        {"grid tooltips off, y line", 1, 'n', 2.25, -0.5, "(nothing)"},
        {"grid off", 0, 'y', 2, -0.7, "(nothing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->grid_on = c.grid_on;
        g_grid.tooltips = c.tooltips;
        EXPECT_EQ(hit(px(c.x), py(c.y)), c.expected);
    }
}

TEST_F(TooltipTest, NoTooltipWhileTooltipsAreOffOrTheButtonIsHeld) {
    sample("sin(x)", 0, 10);
    take_graph();
    paint();
    const int mx = px(2), my = row_of(value_at(world_x(mx)));
    std::string text;
    ASSERT_TRUE(view->curve_tooltip(mx, my, text));
    struct Case {
        const char* name;
        std::uint8_t tooltips_on, left_button_held, computing;
    };
    const Case cases[] = {{"tooltips off", 0, 0, 0}, {"dragging", 1, 1, 0}, {"computing", 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->tooltips_on = c.tooltips_on;
        view->left_button_held = c.left_button_held;
        view->computing = c.computing;
        EXPECT_FALSE(view->curve_tooltip(mx, my, text));
    }
}

// The coordinate information may evaluate the application's formula store on its worker
// while the mouse moves: the tooltips evaluate their own copy and see none of it.
TEST_F(TooltipTest, TooltipsDoNotShareTheFormulaStoreWithAWorker) {
    sample("sin(x)", 0, 10);
    take_graph();
    paint();
    const int mx = px(2);
    const double wx = world_x(mx), v = value_at(wx);
    const std::string expected = "sin(x) x=" + fixed(wx) + " y=" + fixed(v);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        double x = 0;
        while (!stop.load()) g_formula.evaluate(x += 0.001, SlotId::first_function);
    });
    int wrong = 0;
    for (int i = 0; i < 2000; ++i) wrong += hit(mx, row_of(v)) != expected;
    stop = true;
    worker.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
