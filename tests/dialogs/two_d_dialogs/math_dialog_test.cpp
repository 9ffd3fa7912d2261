// The Math dialog over functions drawn through the Function dialog: the limit checks, the
// quick and the precise integral with its question, Cancel in the precise stage, the
// derivative worker, the indefinite areas, the extreme-value list, the closing results and
// context help.

#include "dialogs/math_dialog.h"

#include <QApplication>
#include <QTreeWidget>

#include <cmath>
#include <cstring>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "analysis/math_analysis.h"
#include "dialog_fixture.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/thread.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

using namespace MathControl;

// Lets the reader of number boxes word its own refusal: the text goes through read_number_box on a
// store kept for this purpose, and the message left in that store is returned. The expected texts
// in the refusal table therefore follow the parser's wording. The parsed value is dropped.
std::string number_box_message(const char* text) {
    static FormulaStore store;
    double value = 0;
    read_number_box(store, text, value);
    return store.validation_message;
}

// Turns a list cell back into a number, whichever form it is in: "0.25" gives 0.25, "pi*0.5" gives
// half of kPi, about 1.5708. The rfind from position 0 is a test for a prefix, so "pi*" counts
// only at the start of the text.
double number_in(const std::string& cell) {
    double value = 0;
    const bool pi = cell.rfind("pi*", 0) == 0;
    // The three characters of "pi*" are skipped before parsing, so a sign after them is read as
    // part of the number: "pi*-30.5" parses as -30.5 and comes back as about -95.82. A cell that
    // does not parse fails the test with its text.
    EXPECT_TRUE(parse_double(cell.c_str() + (pi ? 3 : 0), value)) << cell;
    return pi ? value * kPi : value;
}

// Opens the Math dialog over whatever function the test drew before. Settings and results live in
// globals such as g_curves, g_screen_view and g_math_dialog, so a second run in the same test
// starts from what the first one left.
class MathDialogTest : public EntryDialogTest {
protected:
    // Registers the driver under the dialog's template number, opens the dialog and hands back its
    // closing result. The dialog is modal, so the driver has run by the time this returns and the
    // locals it captured by reference can be read.
    std::intptr_t run_math(const DialogDriver& driver) {
        drive({{107, driver}});
        std::intptr_t result = open_math_dialog();
        // The drivers often capture locals of the test by reference, so none may stay installed
        // after the dialog that needed it.
        set_dialog_driver({});
        return result;
    }

    // Calculate with the limits as the dialog shows them; the dialog's result.
    std::intptr_t run_calculate() {
        // After the click the dialog is in one of three states: closed, still open with Calculate
        // disabled because a worker runs, or still open with Calculate enabled. Just the last one
        // needs Cancel, as nothing else would end the modal dialog; cancelling in the second would
        // stop the computation under test.
        return run_math([](Window& w) {
            w.click(calculate);
            if (w.window_visible() && w.enabled(calculate)) w.click(kCancel);  // refused: nothing runs
        });
    }
};

// For each row, draws the function, enters the two limits and presses Calculate. The dialog has to
// stay open with one message box, the offending box focused and its text selected, and no trace of
// an integral may remain.
TEST_F(MathDialogTest, RefusedLimitsSelectTheirBox) {
    // One refused pair of limits. `box` is the control that must end up focused, and `help` tells
    // whether the message box also offers Help, which is expected for text that cannot be parsed.
    struct Refusal {
        const char* formula;
        const char* x_begin;
        const char* x_end;
        const char* lower;
        const char* upper;
        std::string message;
        int box;
        bool help;
    };
    // Shared by the rows whose limits are fine as numbers and lie inside the drawn range, but
    // enclose places where the function has no finite value.
    const std::string indefinite =
        "INTEGRAL CANNOT BE CALCULATED, \nSINCE THIS INTERVAL CONTAINS\nINDEFINITE AND/OR INFINITE NUMBERS";
    // 171! is about 1.24e309, above the largest double (about 1.8e308), so it overflows to
    // infinity and 171!-171! is not a number. The "171!" row also fixes an order: it must be
    // reported as not finite, although it lies outside the range 0 to 2 as well. Equal limits are
    // refused like reversed ones. In the last row 1.5 is inside the drawn range, but 1-1.5^2 is
    // -1.25, where Sqr has no value.
    const Refusal cases[] = {
        {"x", "0", "2", "1+", "1", "ERROR IN X_BEG EDIT BOX:\n" + number_box_message("1+"), lower_limit, true},
        {"x", "0", "2", "-1", "1", "X_BEGIN IS OUTSIDE THE RANGE OF FUNCTION", lower_limit, false},
        {"x", "0", "2", "0", "2*", "ERROR IN X_END EDIT BOX:\n" + number_box_message("2*"), upper_limit, true},
        {"x", "0", "2", "0", "3", "X_END IS OUTSIDE THE RANGE OF FUNCTION", upper_limit, false},
        {"x", "0", "2", "171!-171!", "1", "X_BEGIN IS NOT A FINITE NUMBER", lower_limit, false},
        {"x", "0", "2", "0", "171!", "X_END IS NOT A FINITE NUMBER", upper_limit, false},
        {"x", "0", "2", "1", "0.5", "X_END MUST BE GREATER THAN X_BEGIN", upper_limit, false},
        {"x", "0", "2", "1", "1", "X_END MUST BE GREATER THAN X_BEGIN", upper_limit, false},
        {"ln(x)", "-1", "1", "-0.5", "0.5", indefinite, lower_limit, false},
        {"1/x", "-1", "1", "-0.5", "0.5", indefinite, lower_limit, false},
        {"Sqr(1-x^2)", "-2", "2", "0", "1.5", indefinite, lower_limit, false},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " " + c.lower + " " + c.upper);
        ASSERT_EQ(draw_function(c.x_begin, c.x_end, c.formula), 1);
        // Boxes recorded while the function was drawn must not count towards the single box
        // expected below.
        boxes->clear();
        // The checks sit inside the driver, so if it were never called they would be skipped
        // silently; the flag turns that into a failure.
        bool driven = false;
        const std::intptr_t result = run_math([&](Window& w) {
            driven = true;
            w.set_text(lower_limit, c.lower);
            w.set_text(upper_limit, c.upper);
            w.click(calculate);
            // The size is tested with a plain if because front() needs an element, and because a
            // fatal assertion would leave the driver before its closing Cancel.
            if (boxes->boxes().size() == 1) {
                const MessageBoxRequest& box = boxes->boxes().front();
                EXPECT_EQ(box.text, c.message);
                EXPECT_EQ(box.icon, BoxIcon::error);
                EXPECT_EQ(box.buttons, c.help ? BoxButtons::ok_help : BoxButtons::ok);
                if (c.help) {
                    EXPECT_EQ(box.help_topic, 23);
                }
            } else {
                ADD_FAILURE() << boxes->boxes().size() << " boxes";
            }
            EXPECT_EQ(focused_box(w), c.box);
            // The selection must cover the whole entry, so that the next typing replaces it.
            EXPECT_EQ(selected_text(w, c.box), w.text(c.box));
            EXPECT_TRUE(w.enabled(calculate));
            w.click(kCancel);
        });
        EXPECT_TRUE(driven);
        EXPECT_EQ(result, kMathNothing);
        EXPECT_EQ(g_screen_view.integral_shown, 0);
        EXPECT_STREQ(g_curves.integral_title, "");
    }
}

// Runs the dialog three times over y = x: with the limits it offers, with a typed lower limit and
// the integral curve, and once just to see what it remembers. The first area is 1/2, the second (1
// - 0.5^2) / 2 = 0.375.
TEST_F(MathDialogTest, TheQuickIntegralOfXClosesAtOnce) {
    ASSERT_EQ(draw_function("0", "1", "x"), 1);
    std::intptr_t result = run_math([](Window& w) {
        EXPECT_EQ(w.text(lower_limit), "0");
        EXPECT_EQ(w.text(upper_limit), "1");
        EXPECT_TRUE(w.checked(paint_area));
        EXPECT_FALSE(w.visible(progress));
        w.click(calculate);
    });
    EXPECT_EQ(result, kMathIntegral);
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_NEAR(g_math_dialog.integral_value, 0.5, 1e-14);
    EXPECT_STREQ(g_curves.integral_title, "S(0, 1) =  0.500000000000000");
    EXPECT_EQ(g_screen_view.integral_shown, 1);
    EXPECT_EQ(g_screen_view.integral_first, 0);
    // integral_last is an inclusive index, so an integral over the full range ends at
    // function_count - 1.
    EXPECT_EQ(g_screen_view.integral_last, g_curves.function_count - 1);
    EXPECT_EQ(g_curves.integral_count, 0);  // the painted area has no curve
    EXPECT_TRUE(menu_enabled(*g_main.window, Command::erase_integral));

    // The integral curve instead, over limits the user typed.
    result = run_math([](Window& w) {
        w.set_text(lower_limit, "0.5");
        w.click(integral_curve);
        w.click(calculate);
    });
    EXPECT_EQ(result, kMathIntegral);
    EXPECT_NEAR(g_math_dialog.integral_value, 0.375, 1e-12);
    // The typed limit is stored with the curve data, not just in the dialog.
    EXPECT_EQ(g_curves.defined_begin, 0.5);
    EXPECT_GT(g_curves.integral_count, 0);
    run_math([](Window& w) {
        EXPECT_EQ(w.text(lower_limit), "0.5");  // the confirmed limit comes back
        EXPECT_TRUE(w.checked(integral_curve));
        w.click(kCancel);
    });
}

// Functions whose quick estimate is accepted without a question box. The exact values over 0 to 1
// are 1/3, 0 and 1 - cos(1), about 0.4597.
TEST_F(MathDialogTest, QuickIntegralsThatNeedNoQuestion) {
    // `points` is in ten thousands, so x^2 is drawn with 10 times as many points as the others.
    // The zero function has tolerance 0: its integral must be exactly 0.
    const struct {
        const char* formula;
        int points;
        double expected;
        double tolerance;
    } cases[] = {
        {"x^2", 10, 1.0 / 3, 1e-10},
        {"0", 1, 0, 0},  // E / A is not a number: good enough
        {"sin(x)", 1, 1 - std::cos(1.0), 1e-8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        ASSERT_EQ(draw_function("0", "1", c.formula, c.points), 1);
        boxes->clear();
        EXPECT_EQ(run_calculate(), kMathIntegral);
        EXPECT_TRUE(boxes->boxes().empty());
        EXPECT_NEAR(g_math_dialog.integral_value, c.expected, c.tolerance);
    }
}

// Sqr(x) is first defined at the smallest double above 0, which the lower box shows as 0:
// the label, after the quick stage and after the precise one, names the limits as shown.
TEST_F(MathDialogTest, TheLabelNamesTheLimitsAsTheirBoxesShowThem) {
    // The two assertions after this prove that the case is really set up: the first defined x is
    // above 0, yet far too small to show. A label built from the stored number instead of the box
    // text would not begin with "S(0, 5)".
    ASSERT_EQ(draw_function("-5", "5", "Sqr(x)"), 1);
    ASSERT_GT(g_curves.defined_begin, 0);
    ASSERT_LT(g_curves.defined_begin, 1e-300);
    // The answer is set before the dialog opens, as the question comes up while the driver's click
    // on Calculate is being handled or later. "No" keeps the quick value, "yes" goes on to the
    // precise stage.
    for (BoxResult answer : {BoxResult::no, BoxResult::yes}) {
        SCOPED_TRACE(answer == BoxResult::yes ? "precise" : "quick");
        boxes->answer(answer);
        std::string lower;
        EXPECT_EQ(run_math([&](Window& w) {
                      lower = w.text(lower_limit);
                      w.click(calculate);
                  }),
                  kMathIntegral);
        EXPECT_EQ(lower, "0");
        EXPECT_EQ(std::string(g_curves.integral_title).rfind("S(0, 5) = ", 0), 0u) << g_curves.integral_title;
    }
}

// x^20 over 10000 samples: the quick estimate is too rough, so the dialog asks.
TEST_F(MathDialogTest, TheQuestionLeadsToThePreciseStage) {
    ASSERT_EQ(draw_function("0", "1", "x^20", 1), 1);
    // Repeats the dialog's estimate on the same samples and limits, which gives the test the
    // number the question has to quote. If it were good enough there would be no question to
    // check, hence the assertion.
    const QuickIntegral quick = quick_integral(g_formula, g_curves, 0, 1);
    ASSERT_FALSE(quick.good_enough);
    char question[256];
    format_precise_question(question, sizeof question, quick.value);

    // Both answers must bring the same question; they differ in the value that is kept.
    for (BoxResult answer : {BoxResult::no, BoxResult::yes}) {
        SCOPED_TRACE(answer == BoxResult::yes ? "yes" : "no");
        boxes->clear();
        boxes->answer(answer);
        EXPECT_EQ(run_calculate(), kMathIntegral);
        ASSERT_EQ(boxes->boxes().size(), 1u);
        const MessageBoxRequest& box = boxes->boxes().front();
        EXPECT_EQ(box.text, question);
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.icon, BoxIcon::warning);
        EXPECT_EQ(box.buttons, BoxButtons::yes_no);
        if (answer == BoxResult::no) {
            // Compared exactly, not within a tolerance: declining must keep the estimate
            // unchanged.
            EXPECT_EQ(g_math_dialog.integral_value, quick.value);
        } else {
            // The exact integral of x^20 from 0 to 1 is 1/21, about 0.0476. Besides being close to
            // it, the precise value must be closer than the quick one.
            EXPECT_NEAR(g_math_dialog.integral_value, 1.0 / 21, 1e-8);
            EXPECT_LT(std::fabs(g_math_dialog.integral_value - 1.0 / 21), std::fabs(quick.value - 1.0 / 21));
        }
    }
}

// With the precise option chosen beforehand, no question may appear. The driver returns while the
// dialog is still open, and the dialog closes itself when the worker is done. The exact integral
// of sin(x) from 0 to pi is 2.
TEST_F(MathDialogTest, CalculatePreciselyGoesStraightToTheWorker) {
    ASSERT_EQ(draw_function("0", "pi", "sin(x)", 1), 1);
    bool progress_shown = false;
    const std::intptr_t result = run_math([&](Window& w) {
        w.click(precisely);
        w.click(calculate);
        // Read inside the driver, since the progress control can be seen only while the dialog is
        // open.
        progress_shown = w.visible(progress);
        EXPECT_TRUE(w.enabled(kCancel));
        EXPECT_FALSE(w.enabled(calculate));
    });
    EXPECT_EQ(result, kMathIntegral);
    EXPECT_TRUE(progress_shown);
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_NEAR(g_math_dialog.integral_value, 2, 1e-7);
    EXPECT_EQ(g_math_running, 0);
}

// sin(1/x)^2 changes ever faster towards 0: the precise stage ends when its evaluation
// budget is spent, shows the value reached and says so.
TEST_F(MathDialogTest, APreciseStageThatSpendsItsBudgetSaysSo) {
    // The limits entered below lie on both sides of 0, so the interval includes the stretch where
    // the function oscillates without end.
    ASSERT_EQ(draw_function("-3.29", "3.15", "(sin(1/(x)))^2", 1), 1);
    boxes->clear();
    const std::intptr_t result = run_math([](Window& w) {
        w.set_text(lower_limit, "-0.072");
        w.set_text(upper_limit, "1.595");
        w.click(precisely);
        w.click(calculate);
    });
    EXPECT_EQ(result, kMathIntegral);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    const MessageBoxRequest& box = boxes->boxes().front();
    char message[256];
    // The expected text is built from the value left in g_math_dialog, so the box must quote the
    // same number that is kept as the result.
    format_precise_limit_message(message, sizeof message, g_math_dialog.integral_value);
    EXPECT_EQ(box.text, message);
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.icon, BoxIcon::warning);
    // A square is never negative, so the value reached must be positive even though the stage
    // stopped early.
    EXPECT_GT(g_math_dialog.integral_value, 0);
    EXPECT_EQ(std::string(g_curves.integral_title).rfind("S(-0.072, 1.595) = ", 0), 0u) << g_curves.integral_title;
    EXPECT_EQ(g_screen_view.integral_shown, 1);
}

// A precise stage far too long to wait for: Cancel stops its worker, and nothing of the
// integral is left.
TEST_F(MathDialogTest, CancelInThePreciseStageLeavesNothing) {
    ASSERT_EQ(draw_function("0", "1000", "sin(x)*x^2+cos(x/3)*ln(x+2)", 1), 1);
    bool cancelled = false;
    const std::intptr_t result = run_math([&](Window& w) {
        w.click(integral_curve);
        w.click(precisely);
        w.click(calculate);
        // The curve already has points while the worker runs. This gives the later check for a
        // count of 0 its meaning: the points were there and have been removed.
        EXPECT_GT(g_curves.integral_count, 0);
        for (int id : {MathControl::calculate, lower_limit, derivative, find_values, mark_indefinite})
            EXPECT_FALSE(w.enabled(id)) << id;
        ASSERT_TRUE(w.enabled(kCancel));
        w.click(kCancel);
        EXPECT_FALSE(w.enabled(kCancel));  // pressed once
        cancelled = true;
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(result, kMathNothing);
    // The worker is given time to end before the globals are read, so that it cannot change them
    // between the checks.
    EXPECT_TRUE(wait_until([] { return running_workers() == 0; }));
    EXPECT_EQ(g_math_dialog.integral_value, 0);
    EXPECT_STREQ(g_curves.integral_title, "");
    EXPECT_EQ(g_curves.integral_count, 0);
    EXPECT_EQ(g_screen_view.integral_shown, 0);
    // display_order holds one letter per curve, 'i' for the integral; strchr returns null when the
    // letter is absent.
    EXPECT_EQ(std::strchr(g_screen_view.display_order, 'i'), nullptr);
    EXPECT_FALSE(menu_enabled(*g_main.window, Command::erase_integral));
}

// The derivative of x^2 is 2x, which gives an exact value to compare with at any sample.
TEST_F(MathDialogTest, DrawDerivativeRunsOnAWorker) {
    ASSERT_EQ(draw_function("0", "1", "x^2", 1), 1);
    bool started = false;
    const std::intptr_t result = run_math([&](Window& w) {
        EXPECT_TRUE(w.enabled(derivative));
        w.click(derivative);
        // Taken as one flag while the dialog is open: progress visible, Calculate locked and
        // Cancel available together show that the worker has started.
        started = w.visible(progress) && !w.enabled(calculate) && w.enabled(kCancel);
    });
    EXPECT_EQ(result, kMathDerivative);
    EXPECT_TRUE(started);
    EXPECT_FALSE(g_screen_view.computing);
    ASSERT_EQ(g_curves.derivative_count, g_curves.function_count - 1);
    // The middle point is compared by its own x, so the check does not depend on where the
    // derivative's samples lie between those of the function.
    const CurvePoint& d = g_curves.derivative[static_cast<std::size_t>(g_curves.derivative_count / 2)];
    EXPECT_NEAR(d.y, 2 * d.x, 1e-5);
    EXPECT_NE(std::strchr(g_screen_view.display_order, 'd'), nullptr);
    EXPECT_TRUE(menu_enabled(*g_main.window, Command::erase_derivative));
    run_math([](Window& w) {
        EXPECT_FALSE(w.enabled(derivative));  // one derivative at a time
        w.click(kCancel);
    });
}

// The button depends on the drawn function: y = x has a value everywhere, whereas Sqr(x) has none
// on the negative half of -1 to 1.
TEST_F(MathDialogTest, MarkIndefiniteAreasOnlyWhereThereAreSome) {
    ASSERT_EQ(draw_function("0", "1", "x"), 1);
    run_math([](Window& w) {
        EXPECT_FALSE(w.enabled(mark_indefinite));
        w.click(kCancel);
    });
    ASSERT_EQ(draw_function("-1", "1", "Sqr(x)"), 1);
    const std::intptr_t result = run_math([](Window& w) {
        EXPECT_TRUE(w.enabled(mark_indefinite));
        w.click(mark_indefinite);
    });
    // Marking closes the dialog with the same result as Cancel; its effect shows in
    // indefinite_marked and in the menu.
    EXPECT_EQ(result, kMathNothing);
    EXPECT_EQ(g_screen_view.indefinite_marked, 1);
    EXPECT_TRUE(menu_enabled(*g_main.window, Command::unmark_indefinite));
    run_math([](Window& w) {
        EXPECT_FALSE(w.enabled(mark_indefinite));  // already marked
        w.click(kCancel);
    });
}

// sin(x) from 0 to 4*pi has four extremes, at pi/2, 3pi/2, 5pi/2 and 7pi/2, with values 1, -1, 1,
// -1. The test filters and refills the list, switches to PI units, then shows one point on the
// graph.
TEST_F(MathDialogTest, TheExtremeValueListShowsTheSameRowsEveryTime) {
    ASSERT_EQ(draw_function("0", "4*pi", "sin(x)", 1), 1);
    const std::intptr_t result = run_math([](Window& w) {
        EXPECT_FALSE(w.enabled(extremes));
        EXPECT_FALSE(w.enabled(show));
        EXPECT_TRUE(w.checked(both));
        w.click(find_extremes);
        EXPECT_FALSE(w.enabled(find_extremes));
        EXPECT_TRUE(w.enabled(extremes));
        ASSERT_EQ(w.column_count(extremes), 2);
        ASSERT_EQ(w.row_count(extremes), 4);
        const double expected_x[] = {kPi / 2, 3 * kPi / 2, 5 * kPi / 2, 7 * kPi / 2};
        // Keeps the texts and not the numbers, so the refill further down must match the first one
        // character for character.
        std::string first_fill[4][2];
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_NEAR(number_in(w.cell(extremes, row, 0)), expected_x[row], 1e-7);
            // Even rows are maxima and odd rows minima, because the list runs in order of x.
            EXPECT_NEAR(number_in(w.cell(extremes, row, 1)), row % 2 == 0 ? 1 : -1, 1e-12);
            for (int column = 0; column < 2; ++column) first_fill[row][column] = w.cell(extremes, row, column);
        }
        w.click(maxima);
        EXPECT_EQ(w.row_count(extremes), 2);
        w.click(minima);
        EXPECT_EQ(w.row_count(extremes), 2);
        w.click(both);  // the second fill: every pair was reduced by the first
        ASSERT_EQ(w.row_count(extremes), 4);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(w.cell(extremes, row, column), first_fill[row][column]);
        }
        w.click(x_in_pi);
        EXPECT_EQ(w.cell(extremes, 0, 0).rfind("pi*0.", 0), 0u) << w.cell(extremes, 0, 0);
        EXPECT_NEAR(number_in(w.cell(extremes, 0, 0)), kPi / 2, 1e-7);

        // Row 1 is the first minimum, x = 3pi/2 and y = -1. Show becomes available once a row is
        // chosen.
        w.click_row(extremes, 1);
        EXPECT_TRUE(w.enabled(show));
        w.click(show);
        EXPECT_EQ(g_screen_view.mark_xy, 1);
        EXPECT_NEAR(g_screen_view.marker_x, 3 * kPi / 2, 1e-7);
        EXPECT_NEAR(g_screen_view.marker_y, -1, 1e-12);
        EXPECT_EQ(focused_box(w), extremes);

        // A dialog that covers the shown point moves 5 pixels beside it.
        const GraphView& view = g_screen_view;
        // The view's pixels do not include the toolbar, so its height is added to get a position
        // in the main window's client area. client_to_screen then changes px and py in place, and
        // from there on they are screen coordinates, like the dialog's frame.
        int px = pixel_int(view.to_pixel_x(view.marker_x));
        int py = pixel_int(view.to_pixel_y(view.marker_y)) + view.toolbar_height;
        g_main.window->client_to_screen(px, py);
        // Puts the dialog's corner 50 pixels left of and above the point, so that the dialog
        // covers it. The assertion after this confirms that it does; otherwise Show would have no
        // reason to move the dialog.
        w.move_window(px - 50, py - 50, w.client_width(), w.client_height());
        ASSERT_TRUE(w.frame_rect().contains(px, py));
        w.click(show);
        const Rect moved = w.frame_rect();
        EXPECT_FALSE(moved.contains(px, py));
        // The dialog may go to either side. With the point at px = 400 and a frame 300 wide, its
        // left edge must be at 405, or at 95 so that its right edge is at 395.
        EXPECT_TRUE(moved.x == px + 5 || moved.x + moved.width == px - 5) << moved.x << " " << px;
        w.click(kCancel);
    });
    EXPECT_EQ(result, kMathNothing);
    EXPECT_EQ(g_screen_view.mark_xy, 0);  // the marker goes with the dialog
    // The PI setting outlives the dialog, and the last part of the test relies on it: the box
    // stays checked even when it is disabled.
    EXPECT_TRUE(g_math_dialog.x_in_pi_units);

    ASSERT_EQ(draw_function("0", "1", "x"), 1);  // nothing turns
    run_math([](Window& w) {
        for (int id : {find_extremes, x_in_pi, y_in_pi, both, maxima, minima}) EXPECT_FALSE(w.enabled(id)) << id;
        EXPECT_TRUE(w.checked(x_in_pi));  // the setting stays
        w.click(kCancel);
    });
}

TEST_F(MathDialogTest, EveryTextOfTheExtremeListFitsItsColumn) {
    // Large values and negative PI forms: "-999999.999999999883585", "pi*-30.500000000000000".
    ASSERT_EQ(draw_function("-100", "100", "1000000*sin(x)", 1), 1);
    run_math([](Window& w) {
        w.click(find_extremes);
        // Between -100 and 100 the sine turns 64 times. The lower bound makes sure that the loops
        // below have long texts of both signs to measure.
        ASSERT_GT(w.row_count(extremes), 10);
        // The first pass measures plain numbers; the second switches both columns to PI units once
        // and measures the same rows again.
        for (int pi_units = 0; pi_units < 2; ++pi_units) {
            if (pi_units) {
                w.click(x_in_pi);
                w.click(y_in_pi);
            }
            for (int row = 0; row < w.row_count(extremes); ++row) {
                for (int column = 0; column < 2; ++column) {
                    EXPECT_TRUE(w.cell_fits(extremes, row, column)) << w.cell(extremes, row, column);
                }
            }
        }
        w.click(kCancel);
    });
}

// Both columns side by side in the list's width, without scrolling, at the default font,
// at 14 points and in a narrow family, also in PI units.
TEST_F(MathDialogTest, BothColumnsOfTheExtremeListAreReadableInItsWidth) {
    // The application font is shared by the whole process, so it is saved here and put back at the
    // end; otherwise later tests would run with the last font tried.
    const QFont desktop = QApplication::font();
    QFont large = desktop, narrow = desktop;
    large.setPointSize(14);
    narrow.setFamily("Liberation Sans Narrow");
    for (const QFont& font : {desktop, large, narrow}) {
        SCOPED_TRACE(font.toString().toStdString());
        // Set before the dialog opens, so that its controls are created with this font.
        QApplication::setFont(font);
        // Values up to "pi*-636.619772367581382" (x^3-300*x has its extremes at -10 and 10).
        for (const char* formula : {"sin(x)/x*80", "x^3-300*x"}) {
            SCOPED_TRACE(formula);
            ASSERT_EQ(draw_function("-20", "20", formula), 1);
            run_math([](Window& w) {
                w.click(find_extremes);
                ASSERT_GT(w.row_count(extremes), 1);
                // Column and viewport widths are read from the toolkit's own list widget. It
                // belongs to the dialog, so the pointer is used only inside this driver.
                QTreeWidget* list = nullptr;
                for (auto* view : static_cast<QWidget*>(w.native_widget())->findChildren<QTreeWidget*>()) list = view;
                ASSERT_NE(list, nullptr);
                for (int pi_units = 0; pi_units < 2; ++pi_units) {
                    if (pi_units) {
                        w.click(x_in_pi);
                        w.click(y_in_pi);
                    }
                    // Lets pending layout and resize events run, so that the widths measured next
                    // are those the user would see.
                    process_events(1);
                    for (int row = 0; row < w.row_count(extremes); ++row) {
                        for (int column = 0; column < 2; ++column) {
                            EXPECT_TRUE(w.cell_fits(extremes, row, column)) << w.cell(extremes, row, column);
                        }
                    }
                    // The viewport leaves out the frame and any vertical scroll bar, so the
                    // columns must fit in what remains beside the bar.
                    EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width())
                        << w.cell(extremes, 0, 0) << "  " << w.cell(extremes, 0, 1);
                }
                w.click(kCancel);
            });
        }
    }
    QApplication::setFont(desktop);
}

// Find values closes the dialog with a result of its own, which the caller can tell from Cancel;
// neither button may leave an integral behind.
TEST_F(MathDialogTest, FindValuesAndCancelCloseWithTheirResults) {
    ASSERT_EQ(draw_function("0", "1", "x"), 1);
    EXPECT_EQ(run_math([](Window& w) { w.click(find_values); }), kMathFindValues);
    EXPECT_EQ(run_math([](Window& w) { w.click(kCancel); }), kMathNothing);
    EXPECT_EQ(g_screen_view.integral_shown, 0);
}

// Right-clicks the controls one by one and compares the help pages requested. Controls that work
// together share a page: the limits with Calculate, and the extreme-value controls with their
// list.
TEST_F(MathDialogTest, ContextHelpOfTheMathDialog) {
    ASSERT_EQ(draw_function("0", "4*pi", "sin(x)"), 1);
    const struct {
        int control;
        const char* page;
    } cases[] = {
        {lower_limit, "file23.htm"},     {upper_limit, "file23.htm"},   {lower_label, "file23.htm"},
        {calculate, "file23.htm"},       {find_values, "file23.htm"},   {precisely, "file24.htm"},
        {integral_curve, "file25.htm"},  {paint_area, "file25.htm"},    {derivative, "file26.htm"},
        {mark_indefinite, "file27.htm"}, {find_extremes, "file28.htm"}, {maxima, "file28.htm"},
        {x_in_pi, "file28.htm"},         {extremes, "file28.htm"},      {show, "file28.htm"},
    };
    run_math([&](Window& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.control);
            // Cleared before each click, so that the comparison also catches a control that asks
            // for two pages or for none.
            help_pages.clear();
            right_click(w, c.control);
            EXPECT_EQ(help_pages, std::vector<std::string>{c.page});
        }
        help_pages.clear();
        // Cancel has no help page, so a right click on it must request nothing.
        right_click(w, kCancel);
        EXPECT_TRUE(help_pages.empty());
        w.click(kCancel);
    });
}

}  // namespace
