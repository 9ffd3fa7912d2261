// The Equation Solutions dialog over the unit circle: both directions, the scanned y
// extent, the precision, its messages, Show, Reset and the menus while it is open.

#include <cmath>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/equation_solutions_dialog.h"
#include "formula/formula_store.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

namespace S = SolutionsControl;

// Sets up the circle x^2+y^2=1 inside the square from -2 to 2, which leaves room for inputs that
// are in range but have no solution. The dialog reads the shared formula and curve globals, so
// tests change those directly to steer it.
class SolutionsTest : public CoordinateDialogTest {
protected:
    // Returns null when no dialog opened, which the tests check before they use the pointer.
    Window* open_for_circle() {
        show_equation_graph("x^2+y^2-1", -2, 2, -2, 2);
        show_equation_solutions();
        return solutions();
    }

    // Calculates for the text and returns the values listed.
    std::vector<double> calculate(Window& w, const char* given) {
        // Works only while Calculate is enabled: after a successful run, Reset, new text or a
        // change of direction has to come first. Finding by y returns x values, finding by x
        // returns y values.
        w.type_text(S::given, given);
        w.click(S::calculate);
        return item_values(w, S::solutions);
    }
};

TEST_F(SolutionsTest, OpensForFindXByYWithTheEquationsPrecision) {
    // Set before the dialog opens, because the dialog takes its starting precision from the
    // equation's. 7 differs from the fixture's 5, so a fixed default would be noticed.
    g_formula.precision_exponent = 7;
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "Equation Solutions");
    EXPECT_TRUE(w->checked(S::find_x_by_y));
    EXPECT_FALSE(w->checked(S::find_y_by_x));
    EXPECT_EQ(w->text(S::given_label), "Y=");
    EXPECT_EQ(w->text(S::result_label), "X=");
    EXPECT_FALSE(w->enabled(S::solutions));
    EXPECT_FALSE(w->enabled(S::show));
    EXPECT_EQ(w->text(S::precision_text), "Precision: 1e-7");
    EXPECT_EQ(w->position(S::precision), 7);
    EXPECT_EQ(g_formula.solutions_precision_exponent, 7);
    EXPECT_EQ(focus_of(*w), S::given);

    // The Math Dialog command again brings the same dialog forward.
    show_equation_solutions();
    EXPECT_EQ(solutions(), w);
}

// At y = 0 the equation leaves x^2 = 1, so the list holds -1 and then 1, in ascending order.
TEST_F(SolutionsTest, FindXByYOnTheCircle) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    std::vector<double> xs = calculate(*w, "0");
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], -1, 1e-5);
    EXPECT_NEAR(xs[1], 1, 1e-5);
    EXPECT_TRUE(w->enabled(S::solutions));
    EXPECT_TRUE(w->enabled(S::reset));
    // Calculate and the precision stay locked while solutions are listed, so the list cannot
    // disagree with the precision shown. Reset unlocks both.
    EXPECT_FALSE(w->enabled(S::calculate));
    EXPECT_FALSE(w->enabled(S::precision));
    // Ten significant digits of a value just inside -1, such as -0.9999999999, take 13 characters
    // with the sign, the zero and the point.
    for (const std::string& text : items(*w, S::solutions)) EXPECT_LE(text.size(), 13u) << text;  // "%.10g"

    // y = 1 touches the circle at its top.
    w->click(S::reset);
    EXPECT_TRUE(w->enabled(S::calculate));
    EXPECT_TRUE(w->enabled(S::precision));
    EXPECT_EQ(w->item_count(S::solutions), 0);
    std::vector<double> top = calculate(*w, "1");
    ASSERT_FALSE(top.empty());
    // At y = 1 the function is x^2, which is nearly flat around 0: x = 0.004 gives just 1.6e-5. A
    // small tolerance in the function's value therefore allows a much larger one in x, and several
    // neighbouring values may be listed.
    for (double x : top) EXPECT_NEAR(x, 0, 4e-3);
    EXPECT_TRUE(boxes->boxes().empty());
}

// At x = 0 the circle gives y = -1 and y = 1, the two ends of the drawn extent, so both ends have
// to be part of the scan.
TEST_F(SolutionsTest, FindYByXScansTheDrawnYExtent) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    w->click(S::find_y_by_x);
    EXPECT_EQ(w->text(S::given_label), "X=");
    EXPECT_EQ(w->text(S::result_label), "Y=");
    std::vector<double> ys = calculate(*w, "0");
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_NEAR(ys[0], -1, 1e-5);
    EXPECT_NEAR(ys[1], 1, 1e-5);

    // Only the y extent of the drawn solutions is scanned: with a lower end of -0.5 the
    // solution at -1 lies outside it.
    g_curves.solution_y_min = -0.5;
    // The listed solutions belong to the old extent, and Calculate is disabled until they are
    // discarded.
    w->click(S::reset);
    ys = calculate(*w, "0");
    ASSERT_EQ(ys.size(), 1u);
    EXPECT_NEAR(ys[0], 1, 1e-5);
}

TEST_F(SolutionsTest, AHigherPrecisionGivesMoreExactSolutions) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    // At y = 0.5, x^2 = 1 - 0.25, so the solutions are about -0.8660254 and 0.8660254. The helper
    // compares absolute values and thus measures both against one number.
    const double exact = std::sqrt(0.75);
    auto worst_error = [&](const std::vector<double>& xs) {
        double worst = 0;
        for (double x : xs) worst = std::fmax(worst, std::fabs(std::fabs(x) - exact));
        return worst;
    };
    const std::vector<double> coarse = calculate(*w, "0.5");
    ASSERT_EQ(coarse.size(), 2u);
    EXPECT_LT(worst_error(coarse), 1e-5);
    // The coarse result must miss by more than 1e-9, otherwise the finer run below would prove no
    // gain.
    EXPECT_GT(worst_error(coarse), 1e-9);

    w->click(S::reset);
    // From 5, five steps give 10. This has to follow Reset, as the control is disabled while
    // solutions are listed.
    w->step_up_down(S::precision, 5);
    EXPECT_EQ(w->text(S::precision_text), "Precision: 1e-10");
    EXPECT_EQ(g_formula.solutions_precision_exponent, 10);
    EXPECT_EQ(g_formula.precision_exponent, 5);  // the equation's own stays
    const std::vector<double> fine = calculate(*w, "0.5");
    ASSERT_EQ(fine.size(), 2u);
    // The list prints ten significant digits, which rounds a value near 0.866 by at most 5e-11 and
    // so leaves this bound within reach.
    EXPECT_LT(worst_error(fine), 1e-9);

    EXPECT_FALSE(w->enabled(S::precision));  // while solutions are listed
    w->click(S::reset);
    EXPECT_TRUE(w->enabled(S::precision));
    // Ten steps from 10 would give 20.
    w->step_up_down(S::precision, 10);  // held at 15
    EXPECT_EQ(w->position(S::precision), 15);
    EXPECT_EQ(w->text(S::precision_text), "Precision: 1e-15");
}

TEST_F(SolutionsTest, EveryMessageKeepsTheInputSelected) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    // The radio button picks the direction, and with it which box name the message must carry.
    struct Case {
        const char* name;
        int radio;
        const char* given;
        std::string message;
        BoxIcon icon;
    };
    const Case cases[] = {
        {"bad y", S::find_x_by_y, "1+", "ERROR IN Y= EDIT BOX:\n" + validation_message("1+"), BoxIcon::error},
        {"bad x", S::find_y_by_x, "pi*(", "ERROR IN X= EDIT BOX:\n" + validation_message("pi*("), BoxIcon::error},
        {"y outside", S::find_x_by_y, "2.01", "YOUR ENTRY IS OUTSIDE THE RANGE OF FUNCTION", BoxIcon::error},
        {"x outside", S::find_y_by_x, "-3", "YOUR ENTRY IS OUTSIDE THE RANGE OF FUNCTION", BoxIcon::error},
        {"no solution", S::find_x_by_y, "1.5", "NO SOLUTIONS WERE FOUND FOR YOUR ENTRY", BoxIcon::warning},
    };
    // The range test uses the equation's range, not the circle's extent: 2.01 and -3 lie beyond 2
    // and -2, while y = 1.5 passes and fails later, because x^2 = 1 - 2.25 is negative.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before typing, since a change of direction empties the input box.
        w->click(c.radio);
        boxes->clear();
        w->type_text(S::given, c.given);
        w->click(S::calculate);
        ASSERT_EQ(boxes->boxes().size(), 1u);
        EXPECT_EQ(boxes->boxes()[0].text, c.message);
        EXPECT_EQ(boxes->boxes()[0].caption, "");
        EXPECT_EQ(boxes->boxes()[0].icon, c.icon);
        EXPECT_EQ(focus_of(*w), S::given);
        EXPECT_TRUE(text_selected(*w, S::given));
        EXPECT_EQ(w->text(S::given), c.given);
        EXPECT_EQ(w->item_count(S::solutions), 0);
        EXPECT_TRUE(w->enabled(S::calculate));
    }
}

TEST_F(SolutionsTest, ChangingTheInputOrTheDirectionDiscardsTheSolutions) {
    Window* w = open_for_circle();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(calculate(*w, "0").size(), 2u);
    // Typing alone discards the list and enables Calculate again, with no Reset in between.
    w->type_text(S::given, "0.1");
    EXPECT_EQ(w->item_count(S::solutions), 0);
    EXPECT_TRUE(w->enabled(S::calculate));
    EXPECT_FALSE(w->enabled(S::show));

    ASSERT_EQ(calculate(*w, "0").size(), 2u);
    // A change of direction goes further than new text: it empties the box as well, as a y value
    // has no meaning as an x, and puts the focus there.
    w->click(S::find_y_by_x);
    EXPECT_EQ(w->text(S::given), "");
    EXPECT_EQ(w->item_count(S::solutions), 0);
    EXPECT_TRUE(w->enabled(S::calculate));
    EXPECT_EQ(focus_of(*w), S::given);
}

TEST_F(SolutionsTest, ShowMarksTheSolutionAndCancelRestoresTheMenus) {
    show_equation_graph("x^2+y^2-1", -2, 2, -2, 2);
    for (int i = 0; i < 3; ++i) g_screen_view.zoom_command(Command::zoom_in_both);  // room to centre
    Window& main = *g_main.window;
    // Taken after zooming and before the dialog opens, so the comparison at the end covers just
    // what opening and closing the dialog changed.
    const std::vector<bool> before = menu_and_toolbar_states();
    show_equation_solutions();
    Window* w = solutions();
    ASSERT_NE(w, nullptr);
    // Commands that would replace the graph or open another dialog are out of reach, while zooming
    // stays available.
    for (int command : {Command::two_d_graph, Command::equation, Command::three_d_graph, Command::math_dialog,
                        Command::return_to_title}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(menu_reachable(main, command));
    }
    EXPECT_FALSE(toolbar_enabled(main, Command::math_dialog));
    EXPECT_FALSE(toolbar_enabled(main, Command::equation));
    EXPECT_TRUE(menu_reachable(main, Command::zoom_in_x));

    w->click(S::find_y_by_x);
    ASSERT_EQ(calculate(*w, "0.6").size(), 2u);
    // x = 0.6 gives y = -0.8 and y = 0.8 in ascending order, so row 1 is the positive one.
    w->pick_item(S::solutions, 1);
    EXPECT_TRUE(w->enabled(S::show));
    w->click(S::show);
    const GraphView& view = g_screen_view;
    EXPECT_EQ(view.mark_xy, 1);
    EXPECT_DOUBLE_EQ(view.marker_x, 0.6);
    EXPECT_NEAR(view.marker_y, 0.8, 1e-5);
    // Positions are whole pixels, so the centre may be missed by one.
    EXPECT_NEAR(view.to_pixel_x(view.marker_x), view.client_width / 2, 1);
    EXPECT_NEAR(view.to_pixel_y(view.marker_y), view.client_height / 2, 1);
    int sx, sy;
    screen_position(view.marker_x, view.marker_y, sx, sy);
    EXPECT_FALSE(w->frame_rect().contains(sx, sy));

    w->click(kCancel);
    // Lets events left over from the click be handled before the window is looked up.
    process_events(5);
    EXPECT_EQ(solutions(), nullptr);
    EXPECT_FALSE(g_equation_solutions_window);
    EXPECT_EQ(menu_and_toolbar_states(), before);
    EXPECT_EQ(view.mark_xy, 0);
}

}  // namespace
