// The scroll bars, dragging the canvas with the hand cursor and the mouse wheel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction_fixture.h"

namespace {

// Moves the view's scroll offsets by scroll bar codes, wheel notches and mouse drags, and checks
// that they stop at 0 and at the canvas size less the visible plot area. Each test starts from a
// graph zoomed in until the canvas exceeds the plot area both ways, then sets its own starting
// offsets. Bar codes go straight to the scroll methods, while wheel and drag events pass through
// the view's mouse handler. The recorded host calls show what the bars and the cursor were told.
class ScrollTest : public InteractionTest {
protected:
    // The base set-up comes first because it creates the view and installs the hooks; opening the
    // graph then ends by clearing the record, so its own zoom calls are not counted.
    void SetUp() override {
        InteractionTest::SetUp();
        open_scrollable_graph();
    }
    // At this offset the canvas's far edge meets the plot area's edge.
    double max_x() const { return view->canvas_width - visible_width(); }
    double max_y() const { return view->canvas_height - visible_height(); }
};

TEST_F(ScrollTest, ScrollBarCodesMoveTheOffsetWithinTheCanvas) {
    struct Case {
        bool vertical;
        ScrollCode code;
        int track;
        double start;
        double expected;  // kLargest: the largest offset the canvas allows
    };
    // A negative marker cannot clash with a real expectation, since offsets stop at 0.
    constexpr double kLargest = -1;
    const double page_x = visible_width(), page_y = visible_height();
    // A line is 2 pixels and a page is the visible extent. Results are clamped: line_up from 1
    // would give -1 and becomes 0. The track value counts for thumb_track alone, so thumb_position
    // with 500 leaves 100.
    const Case cases[] = {
        {false, ScrollCode::line_down, 0, 100, 102},
        {false, ScrollCode::line_up, 0, 100, 98},
        {false, ScrollCode::line_up, 0, 1, 0},
        {false, ScrollCode::page_down, 0, 100, 100 + page_x},
        {false, ScrollCode::page_up, 0, 100, 0},
        {false, ScrollCode::page_down, 0, 3000, kLargest},
        {false, ScrollCode::thumb_track, 250, 100, 250},
        {false, ScrollCode::thumb_track, 1000000, 100, kLargest},
        {false, ScrollCode::top, 0, 100, 100},  // other codes change nothing
        {false, ScrollCode::thumb_position, 500, 100, 100},
        {true, ScrollCode::line_down, 0, 100, 102},
        {true, ScrollCode::line_up, 0, 100, 98},
        {true, ScrollCode::page_down, 0, 100, 100 + page_y},
        {true, ScrollCode::page_up, 0, 1000, 1000 - page_y},
        {true, ScrollCode::thumb_track, 1234, 100, 1234},
        {true, ScrollCode::thumb_track, -50, 100, 0},
        {true, ScrollCode::changed, 0, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical " : "horizontal ") + std::to_string(static_cast<int>(c.code)) +
                     " from " + std::to_string(c.start));
        double& offset = c.vertical ? view->scroll_y : view->scroll_x;
        offset = c.start;
        // Without this the size check below would also count the calls of earlier cases.
        record.scroll_positions.clear();
        if (c.vertical) view->scroll_vertical(c.code, c.track);
        else view->scroll_horizontal(c.code, c.track);
        const double expected = c.expected == kLargest ? (c.vertical ? max_y() : max_x()) : c.expected;
        EXPECT_DOUBLE_EQ(offset, expected);
        // The bars show the truncated offsets.
        ASSERT_EQ(record.scroll_positions.size(), 2u);
        // One scroll call reports both bars, the vertical one first, whichever axis moved; the
        // position is in the point's y.
        EXPECT_EQ(record.scroll_positions[c.vertical ? 0 : 1].y, pixel_int(expected));
    }
}

TEST_F(ScrollTest, NothingScrollsWhileA3DPictureIsDrawn) {
    // With this flag off, bars, wheel and drag are all ignored; otherwise the drag alone would
    // take 20 from scroll_x and 30 from scroll_y.
    view->interaction_enabled = 0;
    view->scroll_x = view->scroll_y = 100;
    view->scroll_vertical(ScrollCode::line_down, 0);
    view->scroll_horizontal(ScrollCode::page_down, 0);
    mouse(EventKind::wheel, 400, 300, 120);
    drag({{400, 300}, {420, 330}});
    EXPECT_EQ(view->scroll_x, 100);
    EXPECT_EQ(view->scroll_y, 100);
}

TEST_F(ScrollTest, AWheelNotchMovesTheViewFivePixels) {
    struct Case {
        double start;
        std::vector<int> deltas;
        double expected;
    };
    // A touchpad or a smooth-scrolling wheel sends parts of a notch; the parts add up.
    const Case cases[] = {
        {100, {120}, 95},  // away from the user: content higher on the canvas
        {100, {-120}, 105},
        {100, {240}, 90},
        {100, {60}, 98},  // half a notch: 2 of its 2.5 pixels, the rest waits
        {100, {60, 60}, 95},
        {100, {23}, 100},
        {100, {15, 15, 15, 15, 15, 15, 15, 15}, 95},
        {100, {30, 30, 30, 30, 30, 30, 30, 30}, 90},
        {100, std::vector<int>(120, 1), 95},
        {100, {7, 113, -15, -105}, 100},
        {100, {-15, -15, -15, -15, -15, -15, -15, -15}, 105},
        {3, {120}, 0},  // the top of the canvas
        {0, {120}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " by " + std::to_string(c.deltas.size()) + " steps of " +
                     std::to_string(c.deltas.front()));
        SetUp();
        view->scroll_x = 200;
        view->scroll_y = c.start;
        for (int delta : c.deltas) mouse(EventKind::wheel, 400, 300, delta);
        EXPECT_DOUBLE_EQ(view->scroll_y, c.expected);
        EXPECT_EQ(view->scroll_x, 200);
        TearDown();
    }
    SetUp();
    // Before a graph mode was chosen the wheel does nothing.
    view->graph_shown = 0;
    view->scroll_y = 100;
    mouse(EventKind::wheel, 400, 300, 120);
    EXPECT_EQ(view->scroll_y, 100);
}

TEST_F(ScrollTest, HorizontalWheelStepsPanHorizontally) {
    view->scroll_x = view->scroll_y = 200;
    Event e;
    e.kind = EventKind::wheel;
    e.x = 400;
    e.y = 300;
    e.wheel_delta_x = 120;  // to the left: content further left on the canvas
    view->on_mouse(e);
    EXPECT_DOUBLE_EQ(view->scroll_x, 195);
    EXPECT_DOUBLE_EQ(view->scroll_y, 200);
    e.wheel_delta_x = -40;  // a third of a notch three times
    for (int i = 0; i < 3; ++i) view->on_mouse(e);
    EXPECT_DOUBLE_EQ(view->scroll_x, 200);
    // Both at once (a diagonal swipe).
    e.wheel_delta_x = -120;
    e.wheel_delta = 120;
    view->on_mouse(e);
    EXPECT_DOUBLE_EQ(view->scroll_x, 205);
    EXPECT_DOUBLE_EQ(view->scroll_y, 195);
}

TEST_F(ScrollTest, DraggingInMoveScreenModeMovesTheCanvasWithTheHandCursor) {
    view->scroll_x = 500;
    view->scroll_y = 400;
    mouse(EventKind::left_down, 300, 200);
    mouse(EventKind::mouse_move, 320, 230);
    mouse(EventKind::mouse_move, 330, 240);
    // The offset moves against the pointer, so the canvas follows the hand: 30 pixels right gives
    // 500 - 30 = 470, 40 down gives 400 - 40 = 360.
    EXPECT_EQ(view->scroll_x, 470);
    EXPECT_EQ(view->scroll_y, 360);
    // Outside the plot area the canvas stays; the step back inside counts from the last
    // position outside.
    mouse(EventKind::mouse_move, 10, 240);
    EXPECT_EQ(view->scroll_x, 470);
    mouse(EventKind::mouse_move, 20, 250);
    EXPECT_EQ(view->scroll_x, 470);
    mouse(EventKind::mouse_move, 120, 250);
    // Counted from x = 20, not from 330 where the pointer left the plot area: 470 - (120 - 20) =
    // 370.
    EXPECT_EQ(view->scroll_x, 370);
    mouse(EventKind::left_up, 120, 250);
    // Only the first and last cursor changes are fixed; repeated calls in between are allowed.
    ASSERT_FALSE(record.hand_cursor.empty());
    EXPECT_TRUE(record.hand_cursor.front());
    EXPECT_FALSE(record.hand_cursor.back());  // the arrow again
    // Without the button held, moving does not drag.
    mouse(EventKind::mouse_move, 200, 300);
    EXPECT_EQ(view->scroll_x, 370);
    EXPECT_FALSE(view->has_selection());
}

TEST_F(ScrollTest, DraggingClampsAtTheCanvasEdges) {
    view->scroll_x = 10;
    view->scroll_y = max_y() - 10;
    // Both axes overshoot: 10 - 100 would be -90, and 100 pixels upward would pass the lower limit
    // by 90.
    drag({{300, 300}, {400, 200}});
    EXPECT_EQ(view->scroll_x, 0);
    EXPECT_DOUBLE_EQ(view->scroll_y, max_y());
}

TEST_F(ScrollTest, WithTheCoordinateInformationOpenSelectAreaDragsTheCanvas) {
    // In this mode a drag would normally select an area; the open dialog turns it into a canvas
    // drag, 500 - 20 = 480. The host hook reads the flag when called, so setting it here is
    // enough.
    view->mouse_mode = 1;
    coordinate_dialog_open = true;
    view->scroll_x = 500;
    drag({{300, 200}, {320, 200}});
    EXPECT_EQ(view->scroll_x, 480);
    EXPECT_FALSE(view->has_selection());
}

}  // namespace
