// Zoom steps and their limits, Restore, Stretch with its five-pair history, Undo Stretch.

#include <gtest/gtest.h>

#include <string>

#include "interaction_fixture.h"
#include "view2d/grid.h"
#include "view2d/zoom_scroll.h"

namespace {

class ZoomTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        open_window();
        sample("x", -5, 5);
        take_graph();
        view->refresh_grid(true);  // the grid on, so the zoom re-chooses its steps
        record = HostRecord{};
    }
    // The world point at the centre of the visible part.
    double centre_x() const { return view->to_world_x(visible_width() / 2); }
    double centre_y() const { return view->to_world_y(visible_height() / 2); }
};

TEST_F(ZoomTest, ZoomInXFiveTimesKeepsTheCentreAndRefinesTheGridStep) {
    const double centre = centre_x();
    const double y_step = g_grid.y_step;
    for (int i = 0; i < 5; ++i) view->zoom_in_x();
    EXPECT_EQ(view->zoom_x, 32);
    EXPECT_EQ(view->zoom_y, 1);
    EXPECT_DOUBLE_EQ(view->canvas_width, 32 * view->base_canvas_width);
    EXPECT_NEAR(centre_x(), centre, 1e-9);
    // The step is again the nice value nearest to 60 pixels, now at 32 times the scale.
    EXPECT_DOUBLE_EQ(g_grid.x_step, nice_step(60 / (view->scale * 32), 1));
    EXPECT_LT(g_grid.x_step, 0.05);
    EXPECT_EQ(g_grid.y_step, y_step);
    EXPECT_EQ(record.zoom_changed, 5);
}

TEST_F(ZoomTest, ZoomingOutYAndBackInKeepsTheCentreWhileTheCanvasIsTallerThanThePlot) {
    view->zoom_in_y();
    view->zoom_in_y();
    view->scroll_y = 700;
    const double centre = centre_y();
    view->zoom_out_y();
    EXPECT_EQ(view->zoom_y, 2);
    EXPECT_NEAR(centre_y(), centre, 1e-9);
    view->zoom_in_y();
    EXPECT_NEAR(view->scroll_y, 700, 1e-9);
}

TEST_F(ZoomTest, EachCommandStopsAtItsLimit) {
    struct Case {
        int command;
        double zoom_x, zoom_y;
    };
    // With the factor 2 the zoom runs from 1/256 to 65536 in powers of two.
    const Case cases[] = {
        {40003, 65536, 1},     {40004, 1, 65536},     {40005, 65536, 65536},
        {40006, 1.0 / 256, 1}, {40007, 1, 1.0 / 256}, {40008, 1.0 / 256, 1.0 / 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        view->restore();
        record = HostRecord{};
        for (int i = 0; i < 20; ++i) view->zoom_command(c.command);
        EXPECT_EQ(view->zoom_x, c.zoom_x);
        EXPECT_EQ(view->zoom_y, c.zoom_y);
        EXPECT_DOUBLE_EQ(view->canvas_width, view->base_canvas_width * c.zoom_x);
        EXPECT_DOUBLE_EQ(view->canvas_height, view->base_canvas_height * c.zoom_y);
        // The menus hear of every step, also of those the limit refused.
        EXPECT_EQ(record.zoom_changed, c.command == 40005 || c.command == 40008 ? 40 : 20);
        EXPECT_GE(view->scroll_x, 0);
        EXPECT_GE(view->scroll_y, 0);
        EXPECT_LE(view->scroll_x, std::max(0.0, view->canvas_width - visible_width()));
        EXPECT_LE(view->scroll_y, std::max(0.0, view->canvas_height - visible_height()));
    }
    // At 1/256 the zoom-out commands are grayed: the factor is no longer above the limit.
    EXPECT_LE(view->zoom_x, kZoomOutLimit);
}

TEST_F(ZoomTest, AZoomStepEndsTheSelection) {
    view->selection = {200, 300, 150, 250};
    view->zoom_in_x();
    EXPECT_FALSE(view->has_selection());
    EXPECT_GE(record.selection_cleared, 1);
}

TEST_F(ZoomTest, RestoreReturnsToZoomOneAndKeepsTheYRangeAndTheStretchHistory) {
    view->zoom_command(40005);
    view->scroll_x = 300;
    view->scroll_y = 200;
    view->selection = {200, 300, 150, 250};
    view->stretch();
    const double y_min = view->y_min, y_max = view->y_max;
    view->selection = {200, 300, 150, 250};
    view->restore();
    EXPECT_FALSE(view->has_selection());
    EXPECT_EQ(view->zoom_x, 1);
    EXPECT_EQ(view->zoom_y, 1);
    EXPECT_EQ(view->scroll_x, 0);
    EXPECT_EQ(view->scroll_y, 0);
    EXPECT_EQ(view->canvas_width, view->base_canvas_width);
    EXPECT_EQ(view->canvas_height, view->base_canvas_height);
    EXPECT_EQ(view->y_min, y_min);
    EXPECT_EQ(view->y_max, y_max);
    EXPECT_EQ(g_stretch_history.count, 1);
}

class StretchTest : public InteractionTest {
protected:
    // A main window whose whole client area (scroll bars included) is 1000 by 700.
    void SetUp() override {
        InteractionTest::SetUp();
        const int t = view->scroll_bar_thickness;
        open_window(1000 - t, 700 - t);
        sample("x", -5, 5);
        take_graph();
        record = HostRecord{};
    }
    // A selection of that size whose corner lies at (left, top) of the plot area.
    void select(int left, int top, int width, int height) {
        const int x1 = pixel_int(view->scroll_x) + pixel_int(view->margin_x) + left;
        const int y1 = pixel_int(view->scroll_y) + pixel_int(view->margin_y) + top;
        view->selection = {x1 + width, x1, y1 + height, y1};  // corners in any order
    }
};

TEST_F(StretchTest, TheSelectionFillsThePlotArea) {
    // The world point at the selection's corner comes to the plot area's top-left corner.
    const double corner_x = view->to_world_x(300), corner_y = view->to_world_y(100);
    select(300, 100, 100, 50);
    view->stretch();
    // fx = (1000 - 2 * 65) / 100, fy = (700 - 2 * 40) / 50.
    ASSERT_EQ(g_stretch_history.count, 1);
    EXPECT_DOUBLE_EQ(g_stretch_history.fx[0], 8.7);
    EXPECT_DOUBLE_EQ(g_stretch_history.fy[0], 12.4);
    EXPECT_DOUBLE_EQ(view->zoom_x, 8.7);
    EXPECT_DOUBLE_EQ(view->zoom_y, 12.4);
    EXPECT_DOUBLE_EQ(view->canvas_width, 8.7 * view->base_canvas_width);
    EXPECT_DOUBLE_EQ(view->canvas_height, 12.4 * view->base_canvas_height);
    EXPECT_NEAR(view->to_world_x(0), corner_x, 1e-9);
    EXPECT_NEAR(view->to_world_y(0), corner_y, 1e-9);
    EXPECT_FALSE(view->has_selection());
    EXPECT_EQ(record.selection_cleared, 1);
    EXPECT_EQ(record.undo_stretch_available, 1);
    EXPECT_EQ(record.zoom_changed, 1);  // Restore becomes available
}

TEST_F(StretchTest, SixStretchesKeepTheLastFivePairsForUndo) {
    const int widths[6] = {400, 420, 440, 460, 480, 500};
    const int heights[6] = {300, 290, 280, 310, 320, 330};
    double zoom_after[6][2];
    for (int i = 0; i < 6; ++i) {
        select(20, 10, widths[i], heights[i]);
        view->stretch();
        zoom_after[i][0] = view->zoom_x;
        zoom_after[i][1] = view->zoom_y;
    }
    EXPECT_EQ(g_stretch_history.count, 5);
    EXPECT_DOUBLE_EQ(g_stretch_history.fx[0], 870.0 / widths[1]);  // the first pair was dropped
    EXPECT_DOUBLE_EQ(g_stretch_history.fx[4], 870.0 / widths[5]);
    EXPECT_EQ(record.undo_stretch_available, 1);  // only when the history got its first pair
    for (int undo = 1; undo <= 5; ++undo) {
        SCOPED_TRACE(undo);
        view->undo_stretch();
        EXPECT_NEAR(view->zoom_x, zoom_after[5 - undo][0], 1e-12 * zoom_after[5 - undo][0]);
        EXPECT_NEAR(view->zoom_y, zoom_after[5 - undo][1], 1e-12 * zoom_after[5 - undo][1]);
        EXPECT_GE(view->scroll_x, 0);
        EXPECT_LE(view->scroll_x, std::max(0.0, view->canvas_width - visible_width()));
    }
    // The sixth Undo Stretch does nothing: the first stretch stays.
    view->undo_stretch();
    EXPECT_EQ(g_stretch_history.count, 0);
    EXPECT_NEAR(view->zoom_x, zoom_after[0][0], 1e-12);
    EXPECT_NEAR(view->canvas_width, view->base_canvas_width * zoom_after[0][0], 1e-6);
}

TEST_F(StretchTest, UndoAfterRestoreDividesTheZoomAgain) {
    select(300, 100, 100, 50);
    view->stretch();
    view->restore();
    EXPECT_EQ(view->zoom_x, 1);
    view->undo_stretch();
    EXPECT_DOUBLE_EQ(view->zoom_x, 1 / 8.7);
    EXPECT_DOUBLE_EQ(view->zoom_y, 1 / 12.4);
    EXPECT_DOUBLE_EQ(view->canvas_width, view->base_canvas_width / 8.7);
    EXPECT_EQ(view->scroll_x, 0);
    EXPECT_EQ(view->scroll_y, 0);
    EXPECT_GE(record.selection_cleared, 1);  // the menus gray Undo Stretch: the history is empty
}

TEST_F(StretchTest, NothingHappensWithoutARectangleToFillOrAtTheZoomLimit) {
    struct Case {
        const char* name;
        SelectionRect selection;
        double zoom;
    };
    const Case cases[] = {
        {"no selection", {-10, 0, 0, 0}, 1},
        {"no width", {300, 300, 100, 150}, 1},
        {"no height", {300, 400, 100, 100}, 1},
        {"zoom at the limit", {300, 400, 100, 150}, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->zoom_x = c.zoom;
        view->selection = c.selection;
        view->stretch();
        EXPECT_EQ(g_stretch_history.count, 0);
        EXPECT_EQ(view->zoom_x, c.zoom);
        EXPECT_EQ(view->zoom_y, 1);
    }
}

}  // namespace
