// The rubber-band selection of Select Area mode, Select All, and the right click.

#include <QImage>

#include <gtest/gtest.h>

#include "interaction_fixture.h"

namespace {

class SelectionTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        open_scrollable_graph();
        view->scroll_x = 100.7;  // the selection adds the truncated offsets
        view->scroll_y = 50.2;
        view->mouse_mode = 1;
        paint();
        record = HostRecord{};
    }
    int markers_in_row(int row, int left, int right) const { return count(kMarkerColour, left, row, right, row + 1); }
    int markers_in_column(int column, int top, int bottom) const {
        return count(kMarkerColour, column, top, column + 1, bottom);
    }
};

TEST_F(SelectionTest, TheRubberBandIsDrawnOverThePictureWithoutChangingTheSurface) {
    const QImage surface_before = view->surface.image().copy();
    mouse(EventKind::left_down, 200, 150);
    mouse(EventKind::mouse_move, 250, 180);
    EXPECT_GT(markers_in_row(180, 200, 251), 20);  // the dotted band's bottom edge
    mouse(EventKind::mouse_move, 300, 220);
    // The new band replaces the old one.
    EXPECT_EQ(markers_in_row(180, 202, 250), 0);
    EXPECT_EQ(markers_in_column(250, 152, 179), 0);
    EXPECT_GT(markers_in_row(150, 200, 301), 45);
    EXPECT_GT(markers_in_row(220, 200, 301), 45);
    EXPECT_GT(markers_in_column(200, 150, 221), 30);
    EXPECT_GT(markers_in_column(300, 150, 221), 30);
    EXPECT_EQ(at(200, 150), kMarkerColour);  // the dotted outline starts at the first corner
    EXPECT_EQ(record.rubber_bands, 2);
    EXPECT_TRUE(view->surface.image() == surface_before);

    mouse(EventKind::left_up, 300, 220);
    const SelectionRect expected{300, 400, 200, 270};
    EXPECT_EQ(view->selection.x1, expected.x1);
    EXPECT_EQ(view->selection.x2, expected.x2);
    EXPECT_EQ(view->selection.y1, expected.y1);
    EXPECT_EQ(view->selection.y2, expected.y2);
    EXPECT_EQ(record.selection_made, std::vector<bool>{false});
    EXPECT_TRUE(view->surface.image() == surface_before);

    // The paint then draws the selection into the picture, at the same place.
    window.fill(kPlotColour);
    paint();
    EXPECT_GT(markers_in_row(150, 200, 301), 45);
    EXPECT_EQ(at(200, 150), kMarkerColour);
}

TEST_F(SelectionTest, CornersAreOrderedAndTheBandStopsAtThePlotArea) {
    drag({{400, 300}, {350, 250}, {250, 200}, {5, 5}});  // up and left, then out of the plot area
    EXPECT_EQ(view->selection.x1, 250 + 100);
    EXPECT_EQ(view->selection.x2, 400 + 100);
    EXPECT_EQ(view->selection.y1, 200 + 50);
    EXPECT_EQ(view->selection.y2, 300 + 50);
    EXPECT_EQ(record.selection_made.size(), 1u);
}

TEST_F(SelectionTest, AClickWithoutADragSelectsNothing) {
    mouse(EventKind::left_down, 200, 150);
    mouse(EventKind::left_up, 200, 150);
    EXPECT_FALSE(view->has_selection());
    EXPECT_TRUE(record.selection_made.empty());
    // Nor does a drag that only moves along one row.
    drag({{200, 150}, {300, 150}});
    EXPECT_FALSE(view->has_selection());
    EXPECT_TRUE(record.selection_made.empty());
}

TEST_F(SelectionTest, AClickInThePlotAreaEndsASelectionAndStartsNone) {
    drag({{200, 150}, {300, 220}});
    ASSERT_TRUE(view->has_selection());
    record = HostRecord{};
    drag({{500, 400}, {600, 500}});
    EXPECT_FALSE(view->has_selection());
    EXPECT_EQ(record.selection_cleared, 1);
    EXPECT_TRUE(record.selection_made.empty());
    // A press outside the plot area starts nothing either.
    drag({{20, 10}, {300, 300}});
    EXPECT_FALSE(view->has_selection());
}

TEST_F(SelectionTest, SelectAllTakesTheVisiblePlotArea) {
    view->select_all();
    // The plot area of the 1280 by 800 window from the margins, plus the truncated offsets.
    EXPECT_EQ(view->selection.x1, 65 + 100);
    EXPECT_EQ(view->selection.x2, 1280 - 65 - 1 + 100);
    EXPECT_EQ(view->selection.y1, 40 + 50);
    EXPECT_EQ(view->selection.y2, 800 - 40 - 1 + 50);
    EXPECT_EQ(record.selection_made, std::vector<bool>{true});
    // Only in Select Area mode.
    view->clear_selection();
    view->mouse_mode = 0;
    view->select_all();
    EXPECT_FALSE(view->has_selection());
}

TEST_F(SelectionTest, TheRightClickOpensTheSelectionMenuOrTheCoordinateInformation) {
    struct Case {
        const char* name;
        bool select_all;  // else a dragged selection of (200, 150) to (300, 220)
        int x, y;
        std::uint8_t busy;
        int popup;         // -1: no menu
        bool coordinates;  // the point went to the coordinate information
        bool selection_kept;
    };
    const Case cases[] = {
        {"inside the selection", false, 250, 200, 0, 0, false, true},
        {"on its border", false, 300, 220, 0, 0, false, true},
        {"inside after Select All", true, 600, 400, 0, 1, false, true},
        {"outside the selection", false, 500, 400, 0, -1, true, false},
        {"outside the plot area", false, 20, 400, 0, -1, false, true},
        {"while a clicked point is handled", false, 250, 200, 1, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->clear_selection();
        view->coordinate_point_busy = c.busy;
        view->toolbar_height = 30;  // the menu opens at the window point of the click
        if (c.select_all) view->select_all();
        else drag({{200, 150}, {300, 220}});
        record = HostRecord{};
        mouse(EventKind::right_up, c.x, c.y);
        if (c.popup >= 0) {
            ASSERT_EQ(record.menus.size(), 1u);
            EXPECT_EQ(record.menus[0].x, c.x);
            EXPECT_EQ(record.menus[0].y, c.y + 30);
            EXPECT_EQ(record.menus[0].popup, c.popup);
        } else {
            EXPECT_TRUE(record.menus.empty());
        }
        EXPECT_EQ(record.coordinate_points.size(), c.coordinates ? 1u : 0u);
        if (c.coordinates) {
            EXPECT_EQ(record.coordinate_points[0].x, c.x);
            EXPECT_EQ(record.coordinate_points[0].y, c.y);
        }
        EXPECT_EQ(view->has_selection(), c.selection_kept);
        view->toolbar_height = 0;
    }
}

TEST_F(SelectionTest, TheThreeDSelectionHasItsOwnMenuAndNoCoordinateInformation) {
    view->three_d_graph = 1;
    drag({{200, 150}, {300, 220}});
    mouse(EventKind::right_up, 250, 200);
    mouse(EventKind::right_up, 500, 400);
    ASSERT_EQ(record.menus.size(), 1u);
    EXPECT_EQ(record.menus[0].popup, 2);
    EXPECT_TRUE(record.coordinate_points.empty());
    view->three_d_graph = 0;
}

}  // namespace
