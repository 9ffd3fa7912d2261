// The Coordinate Information dialog over an equation graph: Find Y and Find X with the
// equation finder, the list label, Show with the other box, and its messages.

#include <cmath>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/coordinate_information_dialog.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

namespace C = CoordinateControl;

class EquationInformationTest : public CoordinateDialogTest {
protected:
    Window* open_for_circle() {
        show_equation_graph("x^2+y^2-1", -2, 2, -2, 2);
        show_coordinate_information();
        return information();
    }
};

// The values of the list lie near `expected` (a sign change next to a direct hit may
// give a second, nearly equal value), and every expected one is among them.
void expect_values_near(const std::vector<double>& values, const std::vector<double>& expected, double tolerance) {
    ASSERT_FALSE(values.empty());
    for (double v : values) {
        bool near = false;
        for (double e : expected) near = near || std::fabs(v - e) < tolerance;
        EXPECT_TRUE(near) << v;
    }
    for (double e : expected) {
        bool found = false;
        for (double v : values) found = found || std::fabs(v - e) < tolerance;
        EXPECT_TRUE(found) << e;
    }
}

TEST_F(EquationInformationTest, OpensWithoutTheSlopeAndWithABlankListLabel) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(C::values_label), "");
    EXPECT_FALSE(w->visible(C::find_slope));
    EXPECT_FALSE(w->enabled(C::find_slope));
    EXPECT_FALSE(w->enabled(C::show));
}

TEST_F(EquationInformationTest, FindYListsTheYValuesAndShowTakesTheXBox) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    w->type_text(C::x_box, "0.6");
    w->click(C::find_y);
    EXPECT_EQ(w->text(C::values_label), "y=");
    expect_values_near(item_values(*w, C::values), {-0.8, 0.8}, 1e-5);
    EXPECT_TRUE(w->enabled(kCancel));
    EXPECT_TRUE(w->enabled(C::show));
    EXPECT_TRUE(boxes->boxes().empty());

    // Show marks (x of the x box, the chosen y).
    const int last = w->item_count(C::values) - 1;
    w->pick_item(C::values, last);
    w->click(C::show);
    const GraphView& view = g_screen_view;
    EXPECT_EQ(view.mark_xy, 1);
    EXPECT_DOUBLE_EQ(view.marker_x, 0.6);
    EXPECT_NEAR(view.marker_y, 0.8, 1e-5);

    // An x at the very end of the equation's own range is accepted.
    w->type_text(C::x_box, "2");
    w->click(C::find_y);
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_EQ(w->item_count(C::values), 0);
}

TEST_F(EquationInformationTest, FindXListsTheXValuesAndShowTakesTheYBox) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    w->type_text(C::x_box, "1");
    w->type_text(C::y_box, "0");
    w->click(C::find_x);
    EXPECT_EQ(w->text(C::values_label), "x=");
    EXPECT_EQ(w->text(C::x_box), "");
    EXPECT_EQ(w->text(C::y_box), "0");
    expect_values_near(item_values(*w, C::values), {-1, 1}, 1e-5);

    w->pick_item(C::values, 0);
    w->click(C::show);
    const GraphView& view = g_screen_view;
    EXPECT_NEAR(view.marker_x, -1, 1e-5);
    EXPECT_EQ(view.marker_y, 0);

    w->type_text(C::y_box, "1.5");
    w->click(C::find_x);
    EXPECT_EQ(w->item_count(C::values), 0);
    EXPECT_FALSE(w->enabled(C::show));
}

TEST_F(EquationInformationTest, RangeMessagesNameTheBoxAndWhatWasTyped) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        int box;
        const char* text;
        int button;
        std::string message;
    };
    const Case cases[] = {
        {"Find X above the range", C::y_box, "2.5", C::find_x, "Y IS OUTSIDE THE CURRENTLY SELECTED RANGE:\n2.5"},
        {"Find X with a bad y", C::y_box, "2*", C::find_x, "ERROR IN Y EDIT BOX:\n" + validation_message("2*")},
        {"Find Y left of the range", C::x_box, "-3", C::find_y, "X IS OUTSIDE THE RANGE OF FUNCTION"},
        {"Find Y with a bad x", C::x_box, "sin(", C::find_y, "ERROR IN X EDIT BOX:\n" + validation_message("sin(")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        w->type_text(c.box, c.text);
        w->click(c.button);
        ASSERT_EQ(boxes->boxes().size(), 1u);
        EXPECT_EQ(boxes->boxes()[0].text, c.message);
        EXPECT_EQ(focus_of(*w), c.box);
        EXPECT_TRUE(text_selected(*w, c.box));
    }

    // Show wants y strictly inside the range: the range's end is refused there.
    boxes->clear();
    w->type_text(C::y_box, "0");
    w->click(C::find_x);
    ASSERT_GT(w->item_count(C::values), 0);
    w->type_text(C::y_box, "2");
    w->click(C::show);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "Y IS OUTSIDE THE CURRENTLY SELECTED RANGE:\n2");
    EXPECT_EQ(focus_of(*w), C::y_box);
    EXPECT_TRUE(text_selected(*w, C::y_box));
}

}  // namespace
