// The Customization dialog: the ratio limit and the up-down, the display order buttons,
// OK in its order, Cancel, and its help.

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/curve_data.h"
#include "analysis/thinned_drawing.h"
#include "customization_fixture.h"
#include "dialogs/equation_dialog.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/two_d_customization_dialog.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "platform/toolbar.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

namespace C = TwoDCustomizationControl;

// Plays the Customization dialog over a drawn graph and checks the view, formula and curve globals
// it works on. Tests draw first, then call run with a driver, and look at the globals after it
// returns; command replaces run where the main window has to act on the dialog's result. The ratio
// already acts on the view while the dialog is open and is taken back by Cancel, so some checks
// sit inside the driver. keep_flags copies the keep field of the first function_count points,
// which lets a test compare the thinning before and after an OK.
std::vector<std::uint8_t> keep_flags() {
    std::vector<std::uint8_t> flags;
    for (int k = 0; k < g_curves.function_count; ++k) flags.push_back(g_curves.function[k].keep);
    return flags;
}

TEST_F(CustomizationTest, TheRatioIsLimitedByTheDataRange) {
    struct Case {
        const char* formula;
        // The expected upper end of the up-down, whose lower end is 1. A limit of 1 leaves nothing
        // to step, and the control is then disabled.
        int limit;
        bool up_down_enabled;
        int ratio_after;  // a ratio of 10 above the limit is lowered to it
    };
    // x from 0 to 10: data from -1000 to 1000 give 200, from 0 to 5 give 0.5.
    const Case cases[] = {{"200*x-1000", 20, true, 10}, {"x/2", 1, false, 1}};
    for (const Case& c : cases) {
        // Both ways out are tried on the same graph, because the lowered ratio is kept by one and
        // dropped by the other.
        for (int button : {kCancel, kOk}) {
            SCOPED_TRACE(std::string(c.formula) + (button == kOk ? " OK" : " Cancel"));
            // Every round starts from 10, whatever the round before left. It is set before drawing
            // because the y range of the graph depends on it.
            g_screen_view.max_ratio = 10;
            ASSERT_EQ(draw_function("0", "10", c.formula), 1);
            const std::intptr_t result = run(
                kTwoDCustomizationDialog,
                [&](Window& w) {
                    EXPECT_EQ(w.range_low(C::ratio), 1);
                    EXPECT_EQ(w.range_high(C::ratio), c.limit);
                    EXPECT_EQ(w.enabled(C::ratio), c.up_down_enabled);
                    EXPECT_EQ(w.position(C::ratio), c.ratio_after);
                    EXPECT_EQ(w.text(C::x_range), "X Range: 0 to 10");
                    w.click(button);
                },
                run_two_d_customization);
            // The result is 0 for OK as well, even for x/2, where the ratio goes from 10 to 1
            // without the user stepping it.
            EXPECT_EQ(result, 0);
            // The lowered value stands for OK; Cancel leaves the ratio as it was, so a
            // later graph with a wider data range is not squeezed by it.
            EXPECT_EQ(g_screen_view.max_ratio, button == kOk ? c.ratio_after : 10);
        }
    }
}

TEST_F(CustomizationTest, TheUpDownAppliesTheRatioAtOnceAndCancelRestoresIt) {
    ASSERT_EQ(draw_function("0", "10", "200*x-1000"), 1);
    GraphView& view = g_screen_view;
    // Copied before the dialog opens, since stepping the ratio changes the view's own values while
    // it is open.
    const double y_min = view.y_min, y_max = view.y_max;
    run(
        kTwoDCustomizationDialog,
        [&](Window& w) {
            // The y range is the ratio times the x range, centred here on 0: 10 * 10 = 100 gives
            // -50 to 50, and after two steps up 12 * 10 = 120 gives -60 to 60.
            EXPECT_EQ(w.text(C::y_range), "Y Range: -50 to 50");
            w.step_up_down(C::ratio, 2);
            EXPECT_EQ(view.max_ratio, 12);
            EXPECT_EQ(w.text(C::y_range), "Y Range: -60 to 60");
            EXPECT_EQ(w.text(C::x_range), "X Range: 0 to 10");
            w.click(kCancel);
        },
        run_two_d_customization);
    EXPECT_EQ(view.max_ratio, 10);
    // Exact comparison: Cancel has to bring back the very same numbers, not a range computed to
    // nearly the same value.
    EXPECT_EQ(view.y_min, y_min);
    EXPECT_EQ(view.y_max, y_max);

    // OK with a new ratio ends with 1, so the command fits the graph anew.
    command(
        kTwoDCustomizationDialog,
        [](Window& w) {
            // Five steps down from 10 give 5, so the new y range is 5 * 10 = 50 high, from -25 to
            // 25.
            w.step_up_down(C::ratio, -5);
            w.click(kOk);
        },
        Command::two_d_customization);
    EXPECT_EQ(view.max_ratio, 5);
    EXPECT_DOUBLE_EQ(view.y_min, -25);
    EXPECT_DOUBLE_EQ(view.y_max, 25);
}

// The edit box of an up-down, as the user types into it.
QLineEdit* edit_of_up_down(Window& w, int id) {
    // The control number is kept in the widget's "id" property, so the spin box is found by that
    // and its inner line edit is returned.
    for (auto* up_down : static_cast<QWidget*>(w.native_widget())->findChildren<QSpinBox*>()) {
        if (up_down->property("id").toInt() == id) return up_down->findChild<QLineEdit*>();
    }
    // No up-down has this id; the caller must check for null before typing.
    return nullptr;
}

// Typed numbers within the up-down's range are taken; a keystroke that would take it
// above the range is refused, and a number below it becomes the least when the box is
// left, as the up-down would stop there.
TEST_F(CustomizationTest, TheRatioBoxTakesTypedNumbers) {
    ASSERT_EQ(draw_function("0", "10", "200*x-1000"), 1);  // the limit is 20
    GraphView& view = g_screen_view;
    run(
        kTwoDCustomizationDialog,
        [&](Window& w) {
            QLineEdit* edit = edit_of_up_down(w, C::ratio);
            ASSERT_NE(edit, nullptr);
            w.bring_to_front();  // the focus leaves the box only in the active window
            // Gives Qt time to handle the activation before the first key is sent.
            QTest::qWait(10);
            struct Case {
                const char* typed;
                int ratio;
                const char* y_range;
            };
            // With a range of 1 to 20, "35" stops at 3 because 35 is above 20, and "0" becomes 1
            // when the box is left. The y range is ten times the ratio: 15 gives 150, from -75 to
            // 75.
            const Case cases[] = {{"15", 15, "Y Range: -75 to 75"},
                                  {"35", 3, "Y Range: -15 to 15"},  // the 5 would leave the range
                                  {"0", 1, "Y Range: -5 to 5"},
                                  {"7", 7, "Y Range: -35 to 35"}};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.typed);
                edit->setFocus();
                // The old number is selected and deleted first; otherwise the typed digits would
                // join it and the range check would see a different number.
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, c.typed);
                QTest::keyClick(edit, Qt::Key_Tab);  // leaving the box
                // The up-down, its box and the view must agree after the box is left, before OK is
                // clicked.
                EXPECT_EQ(w.position(C::ratio), c.ratio);
                EXPECT_EQ(w.text(C::ratio_box), std::to_string(c.ratio));
                EXPECT_EQ(view.max_ratio, c.ratio);
                EXPECT_EQ(w.text(C::y_range), c.y_range);
            }
            w.click(kOk);
        },
        run_two_d_customization);
    // The last row typed was 7, and OK keeps it.
    EXPECT_EQ(view.max_ratio, 7);
}

TEST_F(CustomizationTest, OneClickOnDerivativeFixesTheOrderAndOkWritesIt) {
    ASSERT_EQ(draw_function("0", "10", "sin(x)"), 1);
    add_derivative();
    GraphView& view = g_screen_view;
    // One letter per curve, f for the function and d for the derivative. A curve's place in the
    // dialog is its position in this string counted from 1, so "df" shows the derivative as 1 and
    // the function as 2.
    ASSERT_EQ(std::string(view.display_order), "df");
    struct Case {
        int button;
        const char* order;
    };
    // The cases build on each other: the first turns "df" into "fd", and the second starts from
    // that and turns it back, so both clicks make a real change.
    for (const Case& c : {Case{C::function, "fd"}, Case{C::derivative, "df"}}) {
        SCOPED_TRACE(c.order);
        run(
            kTwoDCustomizationDialog,
            [&](Window& w) {
                EXPECT_TRUE(w.enabled(C::function));
                EXPECT_TRUE(w.enabled(C::derivative));
                EXPECT_FALSE(w.enabled(C::integral));
                EXPECT_FALSE(w.enabled(C::second_function));
                // A curve that is not drawn shows a single space as its place, not an empty text.
                EXPECT_EQ(w.text(C::integral_place), " ");
                w.click(c.button);
                // One click leaves a single curve: its place is the last and nothing is left to click.
                EXPECT_EQ(w.text(C::derivative_place), c.order[0] == 'd' ? "1" : "2");
                EXPECT_EQ(w.text(C::function_place), c.order[0] == 'f' ? "1" : "2");
                // With two curves one click settles both places, so both buttons go grey, while
                // Reset stays available to undo the choice.
                EXPECT_FALSE(w.enabled(C::function));
                EXPECT_FALSE(w.enabled(C::derivative));
                EXPECT_TRUE(w.enabled(C::reset));
                w.click(kOk);
            },
            run_two_d_customization);
        EXPECT_EQ(std::string(view.display_order), c.order);
    }
    // Reset shows the order as it is now and makes the buttons clickable again.
    run(
        kTwoDCustomizationDialog,
        [](Window& w) {
            // The click puts the function at 1; Reset must then return to "df", with the
            // derivative at 1 and the function at 2, and OK writes that order.
            w.click(C::function);
            EXPECT_EQ(w.text(C::function_place), "1");
            w.click(C::reset);
            EXPECT_EQ(w.text(C::derivative_place), "1");
            EXPECT_EQ(w.text(C::function_place), "2");
            EXPECT_TRUE(w.enabled(C::function));
            w.click(kOk);
        },
        run_two_d_customization);
    EXPECT_EQ(std::string(view.display_order), "df");
}

TEST_F(CustomizationTest, WithTheFunctionAloneTheOrderCannotChange) {
    ASSERT_EQ(draw_function("0", "10", "sin(x)"), 1);
    run(
        kTwoDCustomizationDialog,
        [](Window& w) {
            // A single curve has its place 1 from the start, so there is nothing to click and
            // nothing to reset.
            EXPECT_FALSE(w.enabled(C::function));
            EXPECT_FALSE(w.enabled(C::reset));
            EXPECT_EQ(w.text(C::function_place), "1");
            EXPECT_EQ(w.text(C::derivative_place), " ");
            w.click(kOk);
        },
        run_two_d_customization);
    EXPECT_EQ(std::string(g_screen_view.display_order), "f");
}

TEST_F(CustomizationTest, OkWithoutChangesKeepsOrderKeepFlagsAndPiUnits) {
    ASSERT_EQ(draw_function("0", "10", "sin(x)"), 1);
    add_derivative();
    // Set away from the y axis's value, so that an OK which cleared or swapped the pi units would
    // be seen.
    g_pi_units.x = true;
    // Taken after the derivative was added, so the dialog is the one thing between the two
    // readings.
    const std::vector<std::uint8_t> flags = keep_flags();
    const std::intptr_t result = run(
        kTwoDCustomizationDialog,
        [](Window& w) {
            EXPECT_TRUE(w.checked(C::optimize));
            EXPECT_TRUE(w.checked(C::toolbar));
            EXPECT_TRUE(w.checked(C::tooltips));
            EXPECT_TRUE(w.checked(C::move_screen));
            w.click(kOk);
        },
        run_two_d_customization);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::string(g_screen_view.display_order), "df");
    EXPECT_EQ(keep_flags(), flags);
    EXPECT_EQ(g_formula.keep_interval, 10);
    EXPECT_TRUE(g_pi_units.x);
    EXPECT_FALSE(g_pi_units.y);
    EXPECT_EQ(g_screen_view.toolbar_shown, 1);
}

TEST_F(CustomizationTest, OptimizeDrawingOffThenOnReMarksTheKeepFlags) {
    ASSERT_EQ(draw_function("-10", "10", "Sqr(sin(x))"), 1);
    auto set_optimize = [&](bool on) {
        run(
            kTwoDCustomizationDialog,
            [on](Window& w) {
                // The box must show the opposite of what is about to be set. This makes each call
                // a real change, and on the second call it also checks that the first OK is
                // reflected when the dialog opens again.
                EXPECT_EQ(w.checked(C::optimize), !on);
                w.set_checked(C::optimize, on);
                w.click(kOk);
            },
            run_two_d_customization);
    };
    set_optimize(false);
    EXPECT_EQ(g_formula.keep_interval, 1);
    // With an interval of 1 no point is left out, so all flags are 1.
    EXPECT_EQ(keep_flags(), std::vector<std::uint8_t>(g_curves.function_count, 1));

    set_optimize(true);
    EXPECT_EQ(g_formula.keep_interval, 10);
    // The points are copied so that marking them afresh does not touch the flags under test in
    // g_curves.
    std::vector<CurvePoint> expected(g_curves.function.begin(), g_curves.function.begin() + g_curves.function_count);
    mark_keep_flags(expected.data(), g_curves.function_count, true);
    std::vector<std::uint8_t> expected_flags;
    for (const CurvePoint& p : expected) expected_flags.push_back(p.keep);
    EXPECT_EQ(keep_flags(), expected_flags);
    // Some points must be left out; if the marking kept them all, the comparison above would pass
    // without any thinning.
    EXPECT_LT(std::count(expected_flags.begin(), expected_flags.end(), 1), g_curves.function_count);
}

TEST_F(CustomizationTest, OkSetsToolbarMouseFunctionAndTooltips) {
    ASSERT_EQ(draw_function("0", "10", "sin(x)"), 1);
    Window& main = *g_main.window;
    GraphView& view = g_screen_view;
    // Height and client height are read while the toolbar is still shown, as the later checks need
    // both.
    const int toolbar = toolbar_screen_rect(main).height;
    ASSERT_GT(toolbar, 0);
    const double client_height = view.client_height;
    run(
        kTwoDCustomizationDialog,
        [](Window& w) {
            w.set_checked(C::toolbar, false);
            w.set_checked(C::tooltips, false);
            w.click(C::select_area);
            w.click(kOk);
        },
        run_two_d_customization);
    EXPECT_FALSE(toolbar_visible(main));
    EXPECT_EQ(view.toolbar_height, 0);
    // The client area grows by exactly the height the toolbar gave up.
    EXPECT_EQ(view.client_height, client_height + toolbar);
    EXPECT_EQ(main.control_rect(kVerticalScrollBar).y, 0);
    EXPECT_EQ(view.mouse_mode, 1);
    // The toolbar's buttons follow the mouse mode even while the toolbar is hidden.
    EXPECT_TRUE(toolbar_checked(main, Command::mouse_select));
    EXPECT_FALSE(toolbar_checked(main, Command::mouse_move));
    EXPECT_EQ(view.tooltips_on, 0);

    // Back: the toolbar takes its height again; Move Screen removes a selection.
    view.selection = {100, 200, 100, 200};
    run(
        kTwoDCustomizationDialog,
        [](Window& w) {
            // The dialog opens with the state the first OK wrote.
            EXPECT_FALSE(w.checked(C::toolbar));
            EXPECT_TRUE(w.checked(C::select_area));
            w.set_checked(C::toolbar, true);
            w.click(C::move_screen);
            w.click(kOk);
        },
        run_two_d_customization);
    EXPECT_TRUE(toolbar_visible(main));
    EXPECT_EQ(view.toolbar_height, 0);  // it lies above the client area again
    EXPECT_EQ(view.client_height, client_height);
    EXPECT_EQ(main.control_rect(kVerticalScrollBar).y, 0);
    EXPECT_EQ(view.mouse_mode, 0);
    EXPECT_TRUE(toolbar_checked(main, Command::mouse_move));
    EXPECT_FALSE(view.has_selection());
}

TEST_F(CustomizationTest, TheEquationModeHasNoThinnedDrawing) {
    drive({{kEquationDialog, [](Window& w) {
                w.set_text(EquationControl::x_begin, "-2");
                w.set_text(EquationControl::x_end, "2");
                w.set_text(EquationControl::y_begin, "-2");
                w.set_text(EquationControl::y_end, "2");
                w.set_text(EquationControl::formula, "x^2+y^2-1");
                w.set_position(EquationControl::x_points, 1);
                w.set_position(EquationControl::y_points, 1);
                w.click(kOk);
                // The driver stays until the dialog has closed itself after OK, because the graph
                // is needed by the checks that follow.
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    on_command(Command::equation);
    set_dialog_driver({});
    ASSERT_TRUE(equation_shown());
    run(
        kTwoDCustomizationDialog,
        [](Window& w) {
            // The box is shown unchecked although keep_interval is 10, so OK must not read a
            // setting from it while it is disabled.
            EXPECT_FALSE(w.checked(C::optimize));
            EXPECT_FALSE(w.enabled(C::optimize));
            EXPECT_FALSE(w.enabled(C::function));
            // An equation has no function curve to order, so its place is the single space.
            EXPECT_EQ(w.text(C::function_place), " ");
            EXPECT_EQ(w.text(C::y_range), "Y Range: -2 to 2");
            w.click(kOk);
        },
        run_two_d_customization);
    EXPECT_EQ(g_formula.keep_interval, 10);  // the disabled box changed nothing
}

TEST_F(CustomizationTest, HelpOnTheMouseFunctionButtonsOnly) {
    ASSERT_EQ(draw_function("0", "10", "sin(x)"), 1);
    run(
        kTwoDCustomizationDialog,
        [](Window& w) {
            right_click(w, C::select_area);
            right_click(w, C::move_screen);
            right_click(w, C::toolbar);
            w.click(kCancel);
        },
        run_two_d_customization);
    // Three right clicks leave two entries: both mouse function buttons open the same page, and
    // the toolbar box opens none.
    EXPECT_EQ(help_pages, (std::vector<std::string>{"file30.htm", "file30.htm"}));
}

}  // namespace
