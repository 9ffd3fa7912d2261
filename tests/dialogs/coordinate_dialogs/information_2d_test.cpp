// The Coordinate Information dialog over a 2D graph: Find X on its worker, Find Y, Find Y',
// the list in PI units, Show, the right click on the graph, the messages, the menus while
// it is open and Cancel.

#include <cmath>
#include <string>
#include <vector>

#include "analysis/coordinate_finders.h"
#include "dialog_fixture.h"
#include "dialogs/coordinate_information_dialog.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/thread.h"
#include "platform/toolbar.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

namespace C = CoordinateControl;

using InformationTest = CoordinateDialogTest;

// Solves sin(x) = 1/2 over two periods, which gives two crossings in each: pi/6 and 5pi/6, then
// the same plus 2pi.
TEST_F(InformationTest, FindXOnSineListsTheFourCrossingsAndShowsOne) {
    show_function("sin(x)", 0, 4 * kPi);
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "Coordinate Information");
    EXPECT_FALSE(w->enabled(C::show));
    EXPECT_FALSE(w->enabled(C::pi_units));
    EXPECT_FALSE(w->visible(C::progress));
    EXPECT_EQ(w->text(C::values_label), "x=");

    // An expression is typed on purpose: the box must be evaluated, and it is rewritten as 0.5
    // once the search is done.
    w->type_text(C::y_box, "1/2");
    w->click(C::find_x);
    // The worker runs: every control but Cancel waits for it.
    for (int id : {C::find_x, C::find_y, C::find_slope, C::show, C::x_box, C::y_box}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(w->enabled(id));
    }
    // Cancel has to stay enabled, as it is the way to stop a running search.
    EXPECT_TRUE(w->enabled(kCancel));
    EXPECT_TRUE(w->visible(C::progress));
    wait_for_find();

    const double expected[] = {kPi / 6, 5 * kPi / 6, 13 * kPi / 6, 17 * kPi / 6};
    std::vector<double> found = item_values(*w, C::values);
    ASSERT_EQ(found.size(), 4u);
    // The samples are about 1.3e-4 apart (4pi over 100000), so this tolerance demands that a
    // crossing is refined between samples.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(found[i], expected[i], 1e-10) << i;
    // One digit, the point and 15 decimals: 17 characters, with no trimming in this form.
    EXPECT_EQ(w->item_text(C::values, 0).size(), std::string("0.523598775598299").size());  // "%.15f"
    EXPECT_EQ(w->selected_item(C::values), 0);
    EXPECT_EQ(w->text(C::y_box), "0.5");
    EXPECT_EQ(w->text(C::x_box), "");
    EXPECT_FALSE(w->visible(C::progress));
    for (int id : {C::find_x, C::find_y, C::find_slope, C::show, C::pi_units, kCancel}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(w->enabled(id));
    }
    // Only the horizontal line at y is in view.
    const GraphView& view = g_screen_view;
    EXPECT_EQ(view.mark_xy, 1);
    EXPECT_EQ(view.marker_y, 0.5);
    // The range starts at 0, so a negative x puts the vertical line outside the graph.
    EXPECT_LT(view.marker_x, 0);

    // Show the third value: marked, centred and not under the dialog. Zoomed in, the
    // canvas is larger than the plot area and can be scrolled to any point.
    for (int i = 0; i < 4; ++i) g_screen_view.zoom_command(Command::zoom_in_both);
    // Row 2 is 13pi/6, about 6.807, well inside the range, so the view can be scrolled to centre
    // it.
    w->pick_item(C::values, 2);
    w->click(C::show);
    EXPECT_NEAR(view.marker_x, 13 * kPi / 6, 1e-10);
    EXPECT_NEAR(view.marker_y, 0.5, 1e-10);
    EXPECT_NEAR(view.to_pixel_x(view.marker_x), view.client_width / 2, 1);
    EXPECT_NEAR(view.to_pixel_y(view.marker_y), view.client_height / 2, 1);
    int sx, sy;
    screen_position(view.marker_x, view.marker_y, sx, sy);
    // The dialog has to move away if centring brings the point beneath it.
    EXPECT_FALSE(w->frame_rect().contains(sx, sy));
    EXPECT_TRUE(boxes->boxes().empty());
}

// Two paths fill the list: the check box reprints values already found with up to 15 decimals,
// while a new search with the box checked prints the short form.
TEST_F(InformationTest, PiUnitsRefillTheListTrimmedAndFindXUsesTheShortForm) {
    show_function("sin(x)", 0, 4 * kPi);
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    w->type_text(C::y_box, "0.5");
    w->click(C::find_x);
    wait_for_find();

    w->click(C::pi_units);  // refilled: "pi*%.15f" trimmed
    std::vector<std::string> texts = items(*w, C::values);
    ASSERT_EQ(texts.size(), 4u);
    // The values are divided by pi: pi/6 becomes 0.1666... and 13pi/6 becomes 2.1666... Just the
    // leading digits are compared, as the last ones depend on rounding.
    EXPECT_EQ(texts[0].substr(0, 13), "pi*0.16666666");
    EXPECT_EQ(texts[2].substr(0, 13), "pi*2.16666666");
    w->click(C::pi_units);
    texts = items(*w, C::values);
    EXPECT_EQ(texts[0].substr(0, 12), "0.5235987755");
    // Switching back also goes through the trimmed form, unlike the first listing after a search.
    EXPECT_NE(texts[0].back(), '0');

    // Third click, so the units are on again when the search starts.
    w->click(C::pi_units);
    w->click(C::find_x);  // Find X itself prints "pi*%g"
    wait_for_find();
    // "%g" keeps six significant digits, so 13/6 prints as 2.16667 with five decimals and 1/6 as
    // 0.166667 with six.
    EXPECT_EQ(items(*w, C::values),
              (std::vector<std::string>{"pi*0.166667", "pi*0.833333", "pi*2.16667", "pi*2.83333"}));

    // Cancel switches the PI units off for the next opening.
    w->click(kCancel);
    process_events(5);
    show_coordinate_information();
    ASSERT_NE(information(), nullptr);
    EXPECT_FALSE(information()->checked(C::pi_units));
}

// 1.5 lies above the whole curve, so the search ends with an empty list and the buttons that need
// a value stay disabled.
TEST_F(InformationTest, FindXWithoutCrossingOrAtTheMaximum) {
    show_function("sin(x)", 0, 4 * kPi);
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    w->type_text(C::y_box, "1.5");
    w->click(C::find_x);
    wait_for_find();
    EXPECT_EQ(w->item_count(C::values), 0);
    EXPECT_FALSE(w->enabled(C::show));
    EXPECT_FALSE(w->enabled(C::pi_units));

    // No sign change at a maximum: only a sample within 1e-10 of 1 counts.
    w->type_text(C::y_box, "1");
    w->click(C::find_x);
    wait_for_find();
    // Near a maximum, 1 - sin(x) is about half the squared distance, so a sample must lie within
    // roughly 1.4e-5 of the top to count. Whether one does depends on the sampling, so an empty
    // list passes as well.
    for (double x : item_values(*w, C::values)) EXPECT_NEAR(std::sin(x), 1, 1e-10) << x;
}

// Find Y and Find Y' work at once, without the worker, so the results are read right after the
// click.
TEST_F(InformationTest, FindYAndFindSlopeFillTheBoxesAndTheResultLine) {
    show_function("sin(x)", 0, 4 * kPi);
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    w->type_text(C::x_box, "pi/2");
    w->click(C::find_y);
    // "%f" without its trailing zeros; the point stays.
    EXPECT_EQ(w->text(C::x_box), "1.570796");
    EXPECT_EQ(w->text(C::y_box), "1.");
    EXPECT_EQ(g_screen_view.mark_xy, 1);
    // The marker keeps the full value of pi/2, although the box shows six decimals.
    EXPECT_NEAR(g_screen_view.marker_x, kPi / 2, 1e-15);

    struct Case {
        const char* x;
        const char* line;
    };
    // The derivative is cos(x): 1 at 2pi, -1 at pi and 1 at 0. The last case sits on the start of
    // the range, where the function was sampled on one side alone. The slope keeps its six
    // decimals, unlike the boxes.
    const Case cases[] = {
        {"2*pi", "y'=1.000000"},
        {"pi", "y'=-1.000000"},
        {"0", "y'=1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        w->type_text(C::x_box, c.x);
        // Checked before the click, so a line left from the previous case cannot pass for the new
        // result.
        EXPECT_EQ(w->text(C::slope_line), "");  // every change of a box blanks it
        w->click(C::find_slope);
        EXPECT_EQ(w->text(C::slope_line), c.line);
    }
    w->type_text(C::y_box, "2");
    EXPECT_EQ(w->text(C::slope_line), "");
}

TEST_F(InformationTest, FindYWhereTheFunctionIsUndefined) {
    // The range reaches below 0 so that x = -1 passes the range check and gets as far as the
    // undefined value.
    show_function("ln(x)", -2, 2, 10000);
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    w->type_text(C::x_box, "-1");
    w->click(C::find_y);
    EXPECT_EQ(w->text(C::x_box), "-1.");
    EXPECT_EQ(w->text(C::y_box), "INDEFINITE");
    // With no y there is no point to mark, so the cross is off and the vertical line takes its
    // place.
    EXPECT_EQ(g_screen_view.mark_xy, 0);
    EXPECT_EQ(g_screen_view.mark_x, 1);  // the undefined marker: the vertical line alone
    EXPECT_EQ(g_screen_view.marker_x, -1);
    w->click(C::find_slope);
    // The line reports the function itself as undefined, hence y and not y'.
    EXPECT_EQ(w->text(C::slope_line), "y=INDEFINITE");
}

TEST_F(InformationTest, EveryInputErrorNamesItsBoxAndSelectsItsText) {
    show_function("sin(x)", 0, 4 * kPi);
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    struct Case {
        int box;
        const char* text;
        int button;
        std::string message;
    };
    // The range is 0 to 4pi, so 5*pi is too high and -0.001 too low. The letter x is rejected in
    // the y box because a number box takes constant expressions, not variables.
    const Case cases[] = {
        {C::x_box, "2+", C::find_y, "ERROR IN X EDIT BOX:\n" + validation_message("2+")},
        {C::x_box, "5*pi", C::find_y, "X IS OUTSIDE THE RANGE OF FUNCTION"},
        {C::x_box, "-0.001", C::find_y, "X IS OUTSIDE THE RANGE OF FUNCTION"},
        {C::x_box, "(1", C::find_slope, "ERROR IN X EDIT BOX:\n" + validation_message("(1")},
        {C::y_box, "x", C::find_x, "ERROR IN Y EDIT BOX:\n" + validation_message("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Messages pile up across cases, so the list is emptied to make the count of one belong to
        // this click.
        boxes->clear();
        w->type_text(c.box, c.text);
        w->click(c.button);
        ASSERT_EQ(boxes->boxes().size(), 1u);
        EXPECT_EQ(boxes->boxes()[0].text, c.message);
        EXPECT_EQ(boxes->boxes()[0].icon, BoxIcon::error);
        EXPECT_EQ(focus_of(*w), c.box);
        EXPECT_TRUE(text_selected(*w, c.box));
        EXPECT_EQ(w->text(c.box), c.text);  // the input is kept
        EXPECT_NE(information(), nullptr);
    }
    // The range's own ends are inside.
    boxes->clear();
    // The end was set as 4 * kPi in C++ and is typed here as an expression. Both must be accepted
    // as the same border.
    w->type_text(C::x_box, "4*pi");
    w->click(C::find_y);
    EXPECT_TRUE(boxes->boxes().empty());
}

// Half of 100000 samples gives about 50000 values, more than the 32767 rows the list takes.
TEST_F(InformationTest, AFullListWarnsOnceAndKeepsWhatItHolds) {
    // Every other sample of the zero function equals 0: far more values than a list takes.
    show_function("0", 0, 10, 100000);
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    w->type_text(C::y_box, "0");
    w->click(C::find_x);
    wait_for_find();
    // A single box, although thousands of values did not fit.
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "NOT ALL VALUES CAN BE DISPLAYED");
    EXPECT_EQ(boxes->boxes()[0].caption, "WARNING");
    EXPECT_EQ(boxes->boxes()[0].icon, BoxIcon::warning);
    EXPECT_EQ(w->item_count(C::values), 32767);
    // The full result stays in the dialog's state, and the list shows its first part. Row numbers
    // therefore still index the found values.
    EXPECT_GT(g_coordinate_information.found.size(), 32767u);
    // Show still reaches the values the list holds.
    w->pick_item(C::values, 100);
    w->click(C::show);
    // Compared exactly: the marker must take the stored number, not the rounded text of the row.
    EXPECT_EQ(g_screen_view.marker_x, g_coordinate_information.found[100]);
}

// The dialog stays open between the cases, so the later clicks also test that it is filled anew
// for a new point.
TEST_F(InformationTest, RightClickFindsTheCurveNearTheClick) {
    // A steep line: 10 pixels of y per pixel of x, so a click a few pixels above the curve
    // finds it within one pixel's width.
    show_function("10*x", 0, 4, 100000);
    const GraphView& view = g_screen_view;
    struct Case {
        const char* name;
        double x;     // the world x clicked
        int rows_up;  // pixels above the curve's row there (negative: below)
        bool on_curve;
        bool searched;  // found by the search beside the click, not at its own x
    };
    // With a slope of 10, a click 5 rows above the curve is half a pixel away from it sideways,
    // and the search finds it. At 100 rows the curve is 10 pixels away and out of reach.
    const Case cases[] = {
        {"on the curve", 1, 0, true, false},
        {"5 pixels above it", 2, 5, true, true},
        {"far below it", 3, -100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is ten times as tall as wide: scrolled to the point first.
        centre_view_on_point(c.x, 10 * c.x);
        g_main.window->repaint_now();
        const int x = pixel_int(view.to_pixel_x(c.x));
        // A click has whole pixels, so the world x it stands for differs slightly from c.x. The
        // row is computed from this X, so that 0 rows up really lies on the curve.
        const double X = view.to_world_x(x - view.margin_x);
        // Pixel rows grow downwards, so moving up subtracts.
        const int y = pixel_int(view.to_pixel_y(10 * X)) - c.rows_up;
        const double Y = view.to_world_y(y - view.margin_y);
        g_screen_view.on_right_up(x, y);
        Window* w = information();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(view.mark_xy, 1);
        if (c.on_curve) {
            // Exact comparison tells the two paths apart: a hit at the clicked column keeps X
            // unchanged, the search beside it moves the marker.
            EXPECT_EQ(view.marker_x != X, c.searched);
            EXPECT_NEAR(view.marker_x, X, 2 / view.scale);
            EXPECT_NEAR(view.marker_y, 10 * view.marker_x, 1e-12);
            EXPECT_LT(std::fabs(view.to_pixel_y(view.marker_y) - view.to_pixel_y(Y)), 2);
            double x_box, y_box;
            ASSERT_TRUE(read_number_box(g_formula, w->text(C::x_box).c_str(), x_box));
            ASSERT_TRUE(read_number_box(g_formula, w->text(C::y_box).c_str(), y_box));
            // The boxes print six decimals, so they can differ from the marker by their rounding.
            EXPECT_NEAR(x_box, view.marker_x, 1e-6);
            EXPECT_NEAR(y_box, view.marker_y, 1e-6);
        } else {
            // Away from the curve the marker is the clicked position itself, and the y box stays
            // empty because no function value was found.
            EXPECT_EQ(view.marker_x, X);
            EXPECT_EQ(view.marker_y, Y);
            EXPECT_EQ(w->text(C::y_box), "");
        }
        // Opened beside the point, not over it.
        int sx, sy;
        screen_position(view.marker_x, view.marker_y, sx, sy);
        EXPECT_FALSE(w->frame_rect().contains(sx, sy));
        // The flag must be back at 0 after each click, whichever path was taken.
        EXPECT_EQ(view.coordinate_point_busy, 0);
    }
}

TEST_F(InformationTest, RightClickWhereTheFunctionIsUndefined) {
    show_function("ln(x)", -2, 2, 10000);
    const GraphView& view = g_screen_view;
    // The row is arbitrary here: at x = -1 the logarithm has no value for the click to be near to.
    const int x = pixel_int(view.to_pixel_x(-1)), y = pixel_int(view.to_pixel_y(0));
    g_screen_view.on_right_up(x, y);
    Window* w = information();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(C::y_box), "INDEFINITE");
    EXPECT_EQ(view.mark_x, 1);
    EXPECT_EQ(view.mark_xy, 0);
    double x_box;
    ASSERT_TRUE(read_number_box(g_formula, w->text(C::x_box).c_str(), x_box));
    // The click was rounded to a pixel, so x may be off by up to two pixels' width.
    EXPECT_NEAR(x_box, -1, 2 / view.scale);
}

TEST_F(InformationTest, MenusStayGrayedWhileOpenAndComeBackAfterCancel) {
    show_function("sin(x)", 0, 4 * kPi);
    Window& main = *g_main.window;
    menu_enable(main, Command::erase_integral, true);  // an item of a grayed entry keeps its state
    // The snapshot covers top-level entries and toolbar buttons but no items inside a menu, so the
    // item enabled above is checked on its own at the end.
    const std::vector<bool> before = menu_and_toolbar_states();

    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    for (int command : {Command::two_d_graph, Command::equation, Command::three_d_graph, Command::return_to_title,
                        Command::math_dialog, Command::add_function, Command::two_d_customization}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(menu_reachable(main, command));
    }
    // The toolbar has its own command for returning to the title, different from the menu's.
    for (int command : {Command::two_d_graph, Command::equation, Command::three_d_graph,
                        Command::return_to_title_button, Command::math_dialog, Command::add_function}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(toolbar_enabled(main, command));
    }
    EXPECT_TRUE(menu_reachable(main, Command::zoom_in_x));
    EXPECT_TRUE(menu_reachable(main, Command::help_topics));
    EXPECT_TRUE(toolbar_enabled(main, Command::zoom_in_both));

    w->type_text(C::y_box, "0.5");
    w->click(C::find_x);
    // Show is disabled while the finder runs, so a click before this would do nothing.
    wait_for_find();
    w->click(C::show);
    EXPECT_EQ(g_screen_view.mark_xy, 1);

    w->click(kCancel);
    process_events(5);
    EXPECT_EQ(information(), nullptr);
    EXPECT_FALSE(g_coordinate_information_window);
    EXPECT_EQ(menu_and_toolbar_states(), before);
    EXPECT_TRUE(menu_enabled(main, Command::erase_integral));
    // Cancel also takes the marks off the graph and drops the found values, so the next opening
    // starts empty.
    EXPECT_EQ(g_screen_view.mark_xy, 0);
    EXPECT_EQ(g_screen_view.mark_x, 0);
    EXPECT_TRUE(g_coordinate_information.found.empty());
}

TEST_F(InformationTest, CancelDuringFindXClosesOnceTheFinderHasStopped) {
    // Four times the usual samples keep the finder busy long enough for Cancel to meet it still
    // running.
    show_function("sin(x)", 0, 4 * kPi, 400000);
    const std::vector<bool> before = menu_and_toolbar_states();
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    // Looked up by handle from here on, because w points to a destroyed window once the dialog has
    // closed.
    const WindowHandle handle = w->handle();
    w->type_text(C::y_box, "0.5");
    w->click(C::find_x);
    EXPECT_TRUE(g_find_running);
    w->click(kCancel);
    // Cancel clears the flag at once, but the dialog waits for the worker to notice and report
    // back.
    EXPECT_FALSE(g_find_running);
    // Still open until the finder's message: nothing it found is shown.
    ASSERT_NE(find_window(handle), nullptr);
    // Disabled after the first click, so closing cannot be asked for twice while the worker ends.
    EXPECT_FALSE(w->enabled(kCancel));
    for (int i = 0; i < 2000 && find_window(handle); ++i) process_events(5);
    EXPECT_EQ(find_window(handle), nullptr);
    EXPECT_EQ(running_workers(), 0);
    EXPECT_EQ(menu_and_toolbar_states(), before);
    // Values found before the stop must not survive in the shared state.
    EXPECT_TRUE(g_coordinate_information.found.empty());
}

TEST_F(InformationTest, ARightClickAgainShowsTheNewPointInTheOpenDialog) {
    show_function("sin(x)", 0, 4 * kPi);
    const GraphView& view = g_screen_view;
    show_coordinate_information();
    Window* w = information();
    ASSERT_NE(w, nullptr);
    w->type_text(C::y_box, "0.5");
    w->click(C::find_x);
    wait_for_find();
    // The list has to be full first, or the empty list after the right click would show nothing.
    ASSERT_EQ(w->item_count(C::values), 4);

    // Clicks on the curve at x = 1, so the new point comes from the click and not from the earlier
    // search.
    g_screen_view.on_right_up(pixel_int(view.to_pixel_x(1)), pixel_int(view.to_pixel_y(std::sin(1))));
    EXPECT_EQ(information(), w);  // the same dialog, initialised anew
    EXPECT_EQ(w->item_count(C::values), 0);
    EXPECT_FALSE(w->enabled(C::show));
    double x_box;
    ASSERT_TRUE(read_number_box(g_formula, w->text(C::x_box).c_str(), x_box));
    EXPECT_NEAR(x_box, 1, 2 / view.scale);
}

}  // namespace
