// The 2D picture: curves from their point arrays, poles, painted area, indefinite areas,
// equation points, markers, the display order and the drawing's progress.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formula/number_display.h"
#include "view_fixture.h"

namespace {

class CurvePicture : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        open_window();
    }
    // A curve pixel of that colour within two rows of y's row in x's column.
    bool curve_near(Colour colour, double x, double y) const {
        const int column = px(x), row = py(y);
        return count(colour, column, row - 2, column + 1, row + 3) > 0;
    }
    int curve_pixels_in_columns(Colour colour, int left, int right) const {
        return count(colour, left, plot_top() + 2, right, plot_bottom() - 1);
    }
};

TEST_F(CurvePicture, TheFunctionIsBlueAlongTheCurve) {
    sample("sin(x)", 0, 2 * kPi);
    take_graph();
    paint();
    // (At its maximum the curve runs along the plot area's top edge, under the frame.)
    for (double x : {0.3, 1.0, 1.3, 2.5, 3.0, 3.5}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(curve_near(kFunctionColour, x, std::sin(x)));
    }
    // Far from the curve, the plot area is white.
    EXPECT_EQ(at(px(kPi / 2), py(-0.5)), kPlotColour);
    EXPECT_EQ(count(kFunctionColour, 0, 0, plot_left(), 800), 0);  // hidden by the frame
}

TEST_F(CurvePicture, NoLineIsDrawnAcrossAPole) {
    struct Case {
        const char* formula;
        double x0, x1, pole;
        double scroll;  // share of the canvas scrolled over: 0 shows its top
    };
    // The y range is limited to ten times the x range, so the canvas is ten times as high
    // as wide; the cases look at its top and at its middle, where both branches cross.
    const Case cases[] = {{"tan(x)", -3, 3, kPi / 2, 0},
                          {"tan(x)", -3, 3, kPi / 2, 0.5},
                          {"tan(x)", -3, 3, -kPi / 2, 0.5},
                          {"1/x", -1, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(c.pole) + " scrolled " +
                     std::to_string(c.scroll));
        sample(c.formula, c.x0, c.x1);
        take_graph();
        view->scroll_y = c.scroll * view->canvas_height - (c.scroll > 0 ? 360 : 0);
        paint();
        const int column = px(c.pole);
        EXPECT_EQ(curve_pixels_in_columns(kFunctionColour, column - 2, column + 3), 0);
        EXPECT_GT(curve_pixels_in_columns(kFunctionColour, column - 300, column + 300), 10);
    }
}

TEST_F(CurvePicture, TheThinnedCurveReachesTheBorderOfAGap) {
    // With 10 samples every regular sample before the gap is thinned out; the curve must
    // still run up to asin(1) at the gap's border, not stop at the last tenth sample.
    sample("asin(x)", 0, 2, 10);
    take_graph();
    paint();
    for (double x : {0.5, 0.9, 0.99}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(curve_near(kFunctionColour, x, x * kPi / 2));  // the chord from (0, 0) to (1, pi/2)
    }
    EXPECT_EQ(curve_pixels_in_columns(kFunctionColour, px(1.02), plot_right()), 0);
}

TEST_F(CurvePicture, TheFunctionIsDrawnLastOnTopOfTheOtherCurves) {
    sample("x", -2, 2);
    sample("x", -2, 2, 20000, true);  // a second function on the very same line
    std::strcpy(g_second_function_text, "x*1");
    take_graph();
    EXPECT_STREQ(view->display_order, "Ff");
    paint();
    EXPECT_TRUE(curve_near(kFunctionColour, 0.5, 0.5));
    EXPECT_EQ(count(kSecondFunctionColour, plot_left(), plot_top(), plot_right(), plot_bottom()), 0);
    std::strcpy(view->display_order, "fF");
    paint();
    EXPECT_GT(count(kSecondFunctionColour, plot_left(), plot_top(), plot_right(), plot_bottom()), 100);
    EXPECT_EQ(count(kFunctionColour, plot_left(), plot_top(), plot_right(), plot_bottom()), 0);
}

TEST_F(CurvePicture, DerivativeAndIntegralCurvesHaveTheirColoursAndWidenTheRange) {
    sample("x^2", -1, 1);
    g_math_running = 1;
    build_derivative_curve(g_formula, g_curves, ProgressSink{});
    g_math_running = 0;
    g_curves.defined_begin = -1;
    g_curves.defined_end = 1;
    build_integral_curve(g_curves);
    open_window(600, 1200);  // tall enough to show the whole canvas
    take_graph();
    EXPECT_STREQ(view->display_order, "dif");
    EXPECT_NEAR(view->y_min, -2, 1e-3);  // the derivative reaches -2
    EXPECT_NEAR(view->y_max, 2, 1e-3);
    paint();
    EXPECT_TRUE(curve_near(kDerivativeColour, 0.5, 1.0));
    EXPECT_TRUE(curve_near(kIntegralColour, 0.0, 1.0 / 3));  // (x^3 + 1) / 3
    EXPECT_TRUE(curve_near(kFunctionColour, 0.5, 0.25));
}

TEST_F(CurvePicture, TheDerivativeHasNoLineToTheJumpRecordsOfAPole) {
    // The function jumps by 20000 at 0; the derivative is -1 on both sides, and its two
    // records at the jump have no value (y 0 stands in for it).
    sample("-x+10000*x/Sqr(x^2)", -1, 1);
    g_math_running = 1;
    build_derivative_curve(g_formula, g_curves, ProgressSink{});
    g_math_running = 0;
    take_graph();
    view->scroll_y = view->y_max * view->scale - 100;  // y = 0 lies 100 pixels below the plot's top
    paint();
    EXPECT_TRUE(curve_near(kDerivativeColour, -0.5, -1));
    EXPECT_TRUE(curve_near(kDerivativeColour, 0.5, -1));
    EXPECT_EQ(count(kDerivativeColour, px(0) - 3, py(-0.05), px(0) + 4, py(-0.95)), 0);
}

TEST_F(CurvePicture, PaintedAreaHasOneColourAboveAndOneBelowTheAxis) {
    sample("sin(x)", 0, 2 * kPi);
    take_graph();
    g_curves.defined_begin = 0;
    g_curves.defined_end = 2 * kPi;
    std::strcpy(g_curves.integral_title, "S(0, 6.28319) =  0.000000000000000");
    view->set_integral_shown(1);
    view->update_title_font();
    paint();
    EXPECT_EQ(at(px(kPi / 2), py(0.5)), kAreaAboveColour);
    EXPECT_EQ(at(px(1.0), py(0.2)), kAreaAboveColour);
    EXPECT_EQ(at(px(3 * kPi / 2), py(-0.5)), kAreaBelowColour);
    EXPECT_EQ(at(px(5.0), py(-0.2)), kAreaBelowColour);
    // Outside the area between curve and axis the plot stays white.
    EXPECT_EQ(at(px(kPi / 2), py(-0.5)), kPlotColour);
    EXPECT_EQ(at(px(3 * kPi / 2), py(0.5)), kPlotColour);
    EXPECT_EQ(at(px(0.5), py(0.9)), kPlotColour);
    // The two polygons meet at pi.
    EXPECT_EQ(at(px(kPi) - 3, py(0.0) - 2), kAreaAboveColour);
    EXPECT_EQ(at(px(kPi) + 3, py(0.0) + 2), kAreaBelowColour);
    // The integral title is a second line under the function's title.
    const int line = pixel_int(view->margin_y - view->margin_y + 4) + view->title_font.char_height();
    EXPECT_GT(count(kTextColour, 0, line, 1280, line + view->title_font.char_height()), 20);

    view->clear_integral_shown();
    paint();
    EXPECT_EQ(at(px(kPi / 2), py(0.5)), kPlotColour);
}

TEST_F(CurvePicture, PaintedAreaOfPartOfTheRangeStopsAtItsLimits) {
    sample("x", -4, 4);
    take_graph();
    g_curves.defined_begin = -1;
    g_curves.defined_end = 2;
    view->set_integral_shown(1);
    paint();
    EXPECT_EQ(at(px(1.5), py(0.5)), kAreaAboveColour);
    EXPECT_EQ(at(px(-0.5), py(-0.2)), kAreaBelowColour);
    EXPECT_EQ(at(px(2.5), py(0.5)), kPlotColour);
    EXPECT_EQ(at(px(-1.5), py(-0.5)), kPlotColour);
}

TEST_F(CurvePicture, IndefiniteAreasAreMarkedWhereTheFunctionIsUndefined) {
    sample("Sqr(x)", -5, 5);
    take_graph();
    paint();
    const int middle = (plot_top() + plot_bottom()) / 2;
    EXPECT_EQ(at(px(-2.5), middle), kPlotColour);  // not marked yet
    view->indefinite_marked = 1;
    paint();
    for (double x : {-4.9, -2.5, -0.05}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(at(px(x), middle), kIndefiniteColour);
        EXPECT_EQ(at(px(x), plot_top() + 1), kIndefiniteColour);
    }
    EXPECT_EQ(at(px(2.5), py(std::sqrt(2.5)) - 10), kPlotColour);
    EXPECT_TRUE(curve_near(kFunctionColour, 2.5, std::sqrt(2.5)));
    EXPECT_EQ(count(kFunctionColour, px(-4.9), plot_top(), px(-0.1), plot_bottom()), 0);
}

TEST_F(CurvePicture, ACurveLeavingThePlotAreaIsCutAtItsEdge) {
    // A hand-made zigzag that leaves through the top and comes back.
    g_curves.x_begin = 0;
    g_curves.x_end = 4;
    g_curves.function.assign(5, CurvePoint{});
    const double ys[] = {0, 1, 30, 1, 0};
    for (int i = 0; i < 5; ++i) g_curves.function[i] = {static_cast<double>(i), ys[i], 0, 0, 1, 0};
    g_curves.function_count = 5;
    g_curves.y_min = 0;
    g_curves.y_max = 2;  // the view shows 0 .. 2 only
    take_graph();
    view->y_max = 2;
    paint();
    const int top = plot_top();
    // The curve reaches the top edge on both sides of x = 2 and nothing lies in the margin.
    EXPECT_GT(count(kFunctionColour, px(1), top + 1, px(2), top + 3), 0);
    EXPECT_GT(count(kFunctionColour, px(2), top + 1, px(3), top + 3), 0);
    EXPECT_EQ(count(kFunctionColour, 0, 0, 1280, top), 0);
}

TEST_F(CurvePicture, AConstantFunctionIsOneUnbrokenHorizontalLine) {
    sample("2", -3, 3);
    take_graph();
    paint();
    const int row = py(2);
    EXPECT_EQ(row, pixel_int(view->origin_y + view->canvas_height / 2));  // the flat range is centred
    // Unbroken from the left edge; the polyline leaves out its end pixel, and an end
    // that moves by one pixel only is not added.
    EXPECT_GE(count(kFunctionColour, plot_left() + 1, row, plot_right() - 1, row + 1), plot_right() - plot_left() - 4);
}

TEST_F(CurvePicture, EquationPointsAreSinglePixelsInsideThePlotArea) {
    g_curves.solution_count = 3;
    g_curves.eq_x_begin = -2;
    g_curves.eq_x_end = 2;
    g_curves.eq_y_begin = -2;
    g_curves.eq_y_end = 2;
    g_curves.solutions = {{-1, 0.5}, {0, 0}, {1.5, 1}, {9, 9}};  // the last is not counted
    std::strcpy(g_equation_text, "x*y");
    take_graph();
    paint();
    EXPECT_EQ(at(px(-1), py(0.5)), kEquationColour);
    EXPECT_EQ(at(px(0), py(0)), kEquationColour);
    EXPECT_EQ(at(px(1.5), py(1)), kEquationColour);
    EXPECT_EQ(count(kEquationColour, plot_left(), plot_top(), plot_right(), plot_bottom()), 3);
    EXPECT_TRUE(view->equation_reference_set);
    EXPECT_EQ(view->equation_reference_x, px(-1));
    EXPECT_EQ(view->equation_colour, kEquationColour);  // read back from the window
}

TEST_F(CurvePicture, MarkersAndTheSelectionAreDottedInTheMarkerColour) {
    sample("x", -2, 2);
    take_graph();
    view->marker_x = 0.5;
    view->marker_y = -0.25;
    view->mark_xy = 1;
    view->selection = {200, 400, 100, 300};
    paint();
    const int column = px(0.5), row = py(-0.25);
    EXPECT_GT(count(kMarkerColour, column, plot_top(), column + 1, plot_bottom()), 100);
    EXPECT_GT(count(kMarkerColour, plot_left(), row, plot_right(), row + 1), 100);
    EXPECT_GT(count(kMarkerColour, 200, 150, 201, 250), 40);  // the selection's left edge
    EXPECT_EQ(at(200, 100), kMarkerColour);
}

TEST_F(ViewTest, DisplayOrderFollowsTheCurvesPresent) {
    struct Case {
        bool second, derivative, integral;
        const char* order;
    };
    const Case cases[] = {{false, false, false, "f"},
                          {true, false, false, "Ff"},
                          {false, true, false, "df"},
                          {false, false, true, "if"},
                          {true, true, true, "Fdif"}};
    g_curves.function.resize(3);
    g_curves.function_count = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        g_curves.second_function.resize(c.second ? 3 : 0);
        g_curves.second_function_count = c.second ? 3 : 0;
        g_curves.derivative.resize(c.derivative ? 2 : 0);
        g_curves.derivative_count = c.derivative ? 2 : 0;
        g_curves.integral.resize(c.integral ? 2 : 0);
        g_curves.integral_count = c.integral ? 2 : 0;
        view->reset_display_order();
        EXPECT_STREQ(view->display_order, c.order);
    }
}

TEST_F(CurvePicture, TheProgressBarMovesInStepsOfFivePercentToTheEnd) {
    sample("sin(x)*x", -20, 20, 50000);
    take_graph();
    std::vector<int> shown;
    bool hidden = false;
    view->host.set_progress = [&](int percent) { shown.push_back(percent); };
    view->host.show_progress_bar = [&](bool on) { hidden = !on; };
    paint();
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i] % 5, 0);
        if (i > 0) {
            EXPECT_GT(shown[i], shown[i - 1]);
        }
    }
    EXPECT_GE(shown.back(), 95);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(view->progress_while_drawing, 0);  // the next paint does not move it again
    shown.clear();
    view->paint_2d(window);
    EXPECT_TRUE(shown.empty());
}

TEST_F(CurvePicture, TheTitlePageAndARunningComputationOnlyCopyTheSurface) {
    sample("x", -1, 1);
    take_graph();
    paint();
    const Colour before = at(px(0.5), py(0.5));
    EXPECT_EQ(before, kFunctionColour);
    g_curves.function_count = 0;  // the worker refills the arrays meanwhile
    view->computing = 1;
    paint();
    EXPECT_EQ(at(px(0.5), py(0.5)), kFunctionColour);
    view->computing = 0;
    view->graph_shown = 0;  // the title page: the window's corner square is filled all the same
    window.fill(kPlotColour);
    paint();
    EXPECT_EQ(at(px(0.5), py(0.5)), kPlotColour);
}

TEST_F(CurvePicture, ClipPolygonVerticallyCutsAtThePlotAreasEdges) {
    sample("x", -1, 1);
    take_graph();
    const double top = view->origin_y, bottom = view->origin_y + view->client_height - 2 * view->margin_y;
    PlotPoint points[3 * GraphView::kMaxAreaVertices] = {
        {100, top - 50}, {200, top + 50}, {200, bottom + 100}, {100, bottom + 100}};
    const int n = view->clip_polygon_vertically(points, 4);
    ASSERT_EQ(n, 5);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(points[i].y, top);
        EXPECT_LE(points[i].y, bottom);
    }
    // The side from (100, top - 50) to (200, top + 50) crosses the top edge at x = 150.
    bool crossing = false;
    for (int i = 0; i < n; ++i) crossing |= points[i].y == top && std::abs(points[i].x - 150) < 1e-9;
    EXPECT_TRUE(crossing);
}

}  // namespace
