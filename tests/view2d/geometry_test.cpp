// The graph view's mapping, the y range under the maximum ratio and the shared helper.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "view_fixture.h"

namespace {

// A fraction is cut off towards zero (2.5 gives 2, -2.5 gives -2), but a whole number that does
// not end in 0 comes out one nearer to zero: 3 gives 2, 11 gives 10 and -1 gives 0, while 10, 20
// and 1e6 stay as they are. The ratio limit tested further down depends on this, so the
// odd-looking values are intended results.
TEST(WholePart, StopsWhenOneOrLessIsLeft) {
    struct Case {
        double a, expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1, 0}, {3, 2},   {20, 20}, {-2.5, -2}, {2, 1},     {11, 10},   {10, 10},   {2.5, 2},
        {0, 0}, {0.5, 0}, {-1, 0},  {123, 122}, {-20, -20}, {1e6, 1e6}, {inf, inf}, {-inf, -inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a));
        EXPECT_EQ(whole_part(c.a), c.expected);
    }
    // NaN compares unequal even to itself, so it cannot be a row of the table; either NaN or 0 is
    // accepted.
    EXPECT_TRUE(std::isnan(whole_part(std::nan(""))) || whole_part(std::nan("")) == 0);
}

// Mode 1 of fit_y_range writes the limited range to the preview fields, mode 3 writes the full
// data range there, and mode 0 applies the limited range to the view itself.
class FitYRange : public ViewTest {
protected:
    // A 2D function over x from 0 to 10 whose data span [lo, hi].
    void data(double lo, double hi) {
        g_curves.x_begin = 0;
        g_curves.x_end = 10;
        g_curves.y_min = lo;
        g_curves.y_max = hi;
        // The points carry no data of their own; the expected results come from the range fields,
        // and the count makes the function curve present.
        g_curves.function.resize(4);
        g_curves.function_count = 4;
    }
};

// M is the tallest range allowed (maxRatio times W) and H is half of it. If one end lies within H
// of zero, that end is kept and the other is placed M away: -1000 to 20 becomes 20 - 100 = -80 to
// 20. A range wholly on one side keeps its end nearest zero, and one that passes H on both sides
// becomes -H to H.
TEST_F(FitYRange, KeepsAWindowOfTheMaximumRatioAtTheEndThatLiesNearZero) {
    struct Case {
        const char* rule;
        double lo, hi, fitted_lo, fitted_hi;
    };
    // W = 10, maxRatio 10: M = 100, H = 50.
    const Case cases[] = {
        {"1: upper end beyond H", 0, 1000, 0, 100},
        {"2: lower end beyond -H", -1000, 20, -80, 20},
        {"3: whole range above H", 200, 1000, 200, 300},
        {"4: whole range below -H", -1000, -200, -300, -200},
        {"5: both ends beyond", -1000, 1000, -50, 50},
        {"exactly M counts as exceeding", -30, 70, -30, 70},
        {"rule 1 then rule 5 is not reached", 40, 1000, 40, 140},
        {"below the limit", 0, 99.5, 0, 99.5},
        {"negative below the limit", -99, 0, -99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        data(c.lo, c.hi);
        view->fit_y_range(1);
        EXPECT_DOUBLE_EQ(view->y_preview_lo, c.fitted_lo);
        EXPECT_DOUBLE_EQ(view->y_preview_hi, c.fitted_hi);
        // The same data without the limit, which also shows that the fit before it left the data
        // range unchanged.
        view->fit_y_range(3);
        EXPECT_DOUBLE_EQ(view->y_preview_lo, c.lo);
        EXPECT_DOUBLE_EQ(view->y_preview_hi, c.hi);
    }
}

// The allowed height is 3 * 10 = 30, and the lower end 0 is kept, so the upper end becomes 30.
TEST_F(FitYRange, TheRatioFollowsMaxRatio) {
    data(0, 1000);
    view->max_ratio = 3;
    view->fit_y_range(1);
    EXPECT_DOUBLE_EQ(view->y_preview_hi, 30);
}

// The lower end comes from the derivative (-3) and the upper end from the second function (4); the
// function's own 0 to 1 lies inside both.
TEST_F(FitYRange, OtherCurvesWidenTheDataRange) {
    data(0, 1);
    g_curves.derivative.resize(3);
    g_curves.derivative_count = 3;
    g_curves.derivative_min = -3;
    g_curves.derivative_max = 0.5;
    g_curves.second_function.resize(2);
    g_curves.second_function_count = 2;
    g_curves.second_y_min = 0.2;
    g_curves.second_y_max = 4;
    g_curves.integral_min = -100;  // no integral curve: its stale range does not count
    g_curves.integral_max = 100;
    view->fit_y_range(3);
    EXPECT_DOUBLE_EQ(view->y_preview_lo, -3);
    EXPECT_DOUBLE_EQ(view->y_preview_hi, 4);
}

// The limited range is 0 to 100 and the scale 1000 / 10 = 100 pixels per unit, so the canvas
// becomes 10000 pixels high. The zooms must return to 1, or the canvas would not match its base
// size.
TEST_F(FitYRange, ResetRefitsTheCanvasAndClearsZoomSelectionAndStretches) {
    open_window();
    data(0, 1000);
    view->base_canvas_width = 1000;
    view->zoom_x = 4;
    view->zoom_y = 0.5;
    view->selection = {100, 200, 100, 200};
    g_stretch_history.count = 3;
    // Far beyond any canvas here, so that the reset has to clamp it.
    view->scroll_y = 1e6;
    view->fit_y_range(0);
    EXPECT_EQ(view->zoom_x, 1);
    EXPECT_EQ(view->zoom_y, 1);
    EXPECT_FALSE(view->has_selection());
    EXPECT_EQ(g_stretch_history.count, 0);
    EXPECT_DOUBLE_EQ(view->y_min, 0);
    EXPECT_DOUBLE_EQ(view->y_max, 100);
    EXPECT_DOUBLE_EQ(view->canvas_width, 1000);
    EXPECT_DOUBLE_EQ(view->canvas_height, 100 * 1000 / 10.0);
    EXPECT_DOUBLE_EQ(view->base_canvas_height, view->canvas_height);
    // The scroll offset is clamped to the new canvas.
    EXPECT_DOUBLE_EQ(view->scroll_y, view->canvas_height - (view->client_height - 2 * view->margin_y));
}

// For 0 to 30 the ratio is 3, whole_part gives 2 and the limit is 3; for 0 to 25 it is 2.5, which
// gives 2 and again 3. For 0 to 200 the sum would be 21 and is cut to 20. A flat range still gets
// 1, and the 1e300 row has a ratio far outside the range of an int.
TEST_F(FitYRange, TheRatioLimitIsOneMoreThanTheWholePartOfTheDataRatioAtMostTwenty) {
    struct Case {
        double lo, hi;
        int limit;
    };
    // x from 0 to 10; whole_part stops one short on integers not ending in 0.
    const Case cases[] = {
        {-1000, 1000, 20}, {0, 5, 1},    {0, 25, 3}, {0, 30, 3},          {0, 100, 11},
        {0, 190, 19},      {0, 200, 20}, {2, 2, 1},  {-1e300, 1e300, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi));
        data(c.lo, c.hi);
        EXPECT_EQ(view->ratio_limit(), c.limit);
    }
}

// A range without height would leave nothing to scale by. The x range is 10 wide, so 5 is added on
// each side of the constant 2, giving -3 to 7; the inverted range is centred on 0 instead.
TEST_F(FitYRange, AFlatOrEmptyRangeGetsTheHeightOfTheXRange) {
    data(2, 2);  // a constant function
    view->fit_y_range(1);
    EXPECT_EQ(view->y_preview_lo, -3);
    EXPECT_EQ(view->y_preview_hi, 7);
    data(1e100, -1e100);  // what the sampling leaves when nothing is defined
    view->fit_y_range(1);
    EXPECT_EQ(view->y_preview_lo, -5);
    EXPECT_EQ(view->y_preview_hi, 5);
}

// A solution count of 0 already selects the equation mode, even though no point was found. The fit
// copies the equation's x range into the common x range, and the scale follows from it: 800 / 4 =
// 200.
TEST_F(FitYRange, TheEquationModeTakesTheEquationsRanges) {
    g_curves.solution_count = 0;
    g_curves.eq_x_begin = -2;
    g_curves.eq_x_end = 2;
    g_curves.eq_y_begin = -1;
    g_curves.eq_y_end = 3;
    view->base_canvas_width = 800;
    view->fit_y_range(1);
    EXPECT_EQ(g_curves.x_begin, -2);
    EXPECT_EQ(g_curves.x_end, 2);
    EXPECT_DOUBLE_EQ(view->scale, 200);
    EXPECT_DOUBLE_EQ(view->y_preview_lo, -1);
    EXPECT_DOUBLE_EQ(view->y_preview_hi, 3);
}

TEST_F(ViewTest, ANewGraphFillsTheScreenWidthAndMapsBothWays) {
    open_window(1000, 700);
    g_curves.x_begin = -2;
    g_curves.x_end = 3;
    g_curves.y_min = -1;
    g_curves.y_max = 4;
    g_curves.function.resize(2);
    g_curves.function_count = 2;
    take_graph();
    // The screen is the client width plus the scroll bar: canvas = screen - 1 - margins - bar.
    EXPECT_DOUBLE_EQ(view->canvas_width, 1000 - 1 - 130.0);
    // 869 pixels over 5 units; the y range also spans 5, so the canvas is square.
    EXPECT_DOUBLE_EQ(view->scale, view->canvas_width / 5);
    EXPECT_DOUBLE_EQ(view->canvas_height, 5 * view->scale);
    EXPECT_DOUBLE_EQ(view->to_pixel_x(-2), view->margin_x);
    EXPECT_DOUBLE_EQ(view->to_pixel_y(4), view->margin_y);  // yMax at the canvas top
    EXPECT_DOUBLE_EQ(view->to_pixel_y(-1), view->margin_y + view->canvas_height);
    view->zoom_x = 2;
    view->zoom_y = 4;
    view->scroll_x = 37;
    view->scroll_y = 11;
    // The two directions take different coordinates: to_pixel_* includes the origin, which must be
    // subtracted before to_world_*. As a y value, -2 lies below y_min and still maps back, so the
    // mapping does not clamp.
    for (double x : {-2.0, 0.25, 3.0}) {
        EXPECT_NEAR(view->to_world_x(view->to_pixel_x(x) - view->origin_x), x, 1e-12);
        EXPECT_NEAR(view->to_world_y(view->to_pixel_y(x) - view->origin_y), x, 1e-12);
    }
}

// The scroll bars take 17 pixels from each side of the window. Bar positions are in window
// coordinates, so the toolbar's 28 pixels are added to every y.
TEST_F(ViewTest, ResizeSetsTheDrawableAreaAndPlacesTheBars) {
    struct Moved {
        int x, y, w, h;
    } vertical{}, horizontal{}, progress{};
    view->host.toolbar_height_for_width = [](int) { return 28; };
    view->host.move_scroll_bar = [&](bool is_vertical, int x, int y, int w, int h) {
        (is_vertical ? vertical : horizontal) = {x, y, w, h};
    };
    view->host.move_progress_bar = [&](int x, int y, int w, int h) { progress = {x, y, w, h}; };
    view->on_resize(1017, 817);
    EXPECT_EQ(view->client_width, 1000);
    EXPECT_EQ(view->client_height, 800 - 28);
    EXPECT_EQ(view->initial_drawable_height, 800 - 28);
    EXPECT_EQ(view->canvas_width, 1000 - 130 - 1);  // no graph: the canvas is the plot area
    EXPECT_EQ(vertical.x, 1000);
    EXPECT_EQ(vertical.y, 28);
    EXPECT_EQ(vertical.h, 772);
    EXPECT_EQ(horizontal.y, 772 + 28);
    EXPECT_EQ(horizontal.w, 1000);
    EXPECT_EQ(progress.x, 300);
    EXPECT_EQ(progress.y, 28 + 772 - 20 - 5);
    view->on_resize(617, 417);  // the initial size is kept from the first call
    EXPECT_EQ(view->initial_drawable_width, 1000);
}

// Toolbar and graph area share a height of 800, so the horizontal bar stays at 800 while the
// vertical bar's top moves with the toolbar. The initial drawable height changes along with the
// current one.
TEST_F(ViewTest, HidingAndShowingTheToolbarGivesItsHeightToTheGraphArea) {
    struct Moved {
        int x, y, w, h;
    } vertical{}, horizontal{}, progress{};
    view->host.toolbar_height_for_width = [](int) { return 28; };
    view->host.move_scroll_bar = [&](bool is_vertical, int x, int y, int w, int h) {
        (is_vertical ? vertical : horizontal) = {x, y, w, h};
    };
    view->host.move_progress_bar = [&](int x, int y, int w, int h) { progress = {x, y, w, h}; };
    view->on_resize(1017, 817);

    view->set_toolbar_shown(false, 0);
    EXPECT_EQ(view->toolbar_shown, 0);
    EXPECT_EQ(view->toolbar_height, 0);
    EXPECT_EQ(view->client_height, 800);
    EXPECT_EQ(view->initial_drawable_height, 800);
    EXPECT_EQ(vertical.y, 0);
    EXPECT_EQ(vertical.h, 800);
    EXPECT_EQ(horizontal.y, 800);
    EXPECT_EQ(progress.y, 800 - 20 - 5);
    // A repeated call must not add the toolbar's height to the area a second time.
    view->set_toolbar_shown(false, 0);  // already hidden: nothing changes
    EXPECT_EQ(view->client_height, 800);

    view->set_toolbar_shown(true, 30);
    EXPECT_EQ(view->toolbar_height, 30);
    EXPECT_EQ(view->client_height, 770);
    EXPECT_EQ(view->initial_drawable_height, 770);
    EXPECT_EQ(vertical.y, 30);
    EXPECT_EQ(vertical.h, 770);
    EXPECT_EQ(horizontal.y, 800);
    // A later resize keeps the toolbar's height off the drawable area.
    view->on_resize(1017, 817);
    // The resize asks the host for the height again, so its 28 replaces the 30 passed above.
    EXPECT_EQ(view->client_height, 800 - 28);
}

// With margins of 65 and 40 the plot runs from 65 to 335 across and from 40 to 260 down, and all
// four borders count as inside.
TEST_F(ViewTest, PointInPlotIncludesTheBorders) {
    open_window(400, 300);
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {{65, 40, true},      {335, 260, true}, {64.9, 100, false},
                          {100, 260.1, false}, {200, 150, true}, {336, 150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(view->point_in_plot(c.x, c.y), c.inside);
    }
}

TEST_F(ViewTest, InvalidatePlotAsksTheHostForThePlotRowsAndIsANoOpWithoutOne) {
    open_window(400, 300);
    view->invalidate_plot(false);  // no hook installed: nothing happens
    int top = 0, bottom = 0, right = 0;
    view->host.invalidate_rect = [&](int, int t, int r, int b, bool) {
        top = t;
        right = r;
        bottom = b;
    };
    view->toolbar_height = 28;
    view->invalidate_plot(true);
    // The top margin plus the toolbar, since the host is given window coordinates.
    EXPECT_EQ(top, 40 + 28);
    EXPECT_EQ(right, 400);
    EXPECT_EQ(bottom, 300);
    view->invalidate_plot(false);
    // Without the flag the rectangle reaches 40 pixels further down.
    EXPECT_EQ(bottom, 340);
}

TEST_F(ViewTest, TheTitleFontFollowsTheGeometry) {
    open_window();
    g_curves.x_begin = 0;
    g_curves.x_end = 1;
    g_curves.y_min = 0;
    g_curves.y_max = 1;
    g_curves.function.resize(2);
    g_curves.function_count = 2;
    std::strcpy(g_first_function_text, "x");
    take_graph();
    // The label font's own size is in label_font_test.cpp.
    // The title: d = 2, at most (40 - 6) / 2 = 17 pixels high.
    EXPECT_LE(view->title_font.char_height(), 17);
    // The lower bound catches a font that shrinks far below the room it has.
    EXPECT_GT(view->title_font.char_height(), 10);
}

}  // namespace
