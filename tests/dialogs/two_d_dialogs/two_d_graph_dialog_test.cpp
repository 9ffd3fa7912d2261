// The Function dialog through the platform layer: refused entries, a drawn function and
// what the dialog shows when it opens again, the log base, Stop in the middle of a long
// sampling, the second function, Use Prompts, the History button and context help.

#include "dialogs/two_d_graph_dialog.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <cstring>
#include <string>

#include "analysis/curve_data.h"
#include "dialog_fixture.h"
#include "dialogs/history_window.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "history/entry_history.h"
#include "platform/menu.h"
#include "platform/thread.h"
#include "platform/toolbar.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "view2d/graph_view.h"

namespace {

using namespace TwoDControl;

// Returns the message the store holds after reading a refused text, so the cases below follow the
// validator's wording without repeating it. The value read is thrown away. The store lives on
// between calls, and the std::string result is a copy that the next call cannot change.
std::string number_box_message(const char* text) {
    static FormulaStore store;
    double value = 0;
    read_number_box(store, text, value);
    return store.validation_message;
}

// Does the same for a formula. The text goes into a zero-filled writable buffer, and since strncpy
// stops at kMaxTypedLength, the spare bytes behind it stay zero and the text is terminated
// whatever its length.
std::string formula_message(const char* text) {
    static FormulaStore store;
    char buffer[kMaxTypedLength + 16] = {};
    std::strncpy(buffer, text, kMaxTypedLength);
    store.validate(buffer, ValidationMode::function);
    return store.validation_message;
}

// Counts points of the first curve that carry this mark within 0.001 of near_x. The loop is
// bounded by function_count, the number of points in use, and not by the size of the vector.
// Several points near one extreme may count, so callers ask for at least one.
int count_marks(std::uint8_t mark, double near_x) {
    int found = 0;
    for (int i = 0; i < g_curves.function_count; ++i) {
        const CurvePoint& p = g_curves.function[static_cast<std::size_t>(i)];
        if (p.extremum == mark && std::fabs(p.x - near_x) < 1e-3) ++found;
    }
    return found;
}

// Draws a good graph first, then feeds the dialog one bad entry after another. Each refusal must
// bring one message box, put the focus on the offending box with its text selected, and leave the
// drawn curve and the history untouched.
TEST_F(EntryDialogTest, RefusedEntriesSelectTheirBoxAndLoseNothing) {
    ASSERT_EQ(draw_function("0", "1", "x"), 1);
    const int drawn = g_curves.function_count;
    boxes->clear();

    // The box is the control id that must hold the focus afterwards. Help topic 18 belongs to the
    // two range boxes and 19 to the formula, the same numbers as the pages in the context help
    // test.
    struct Refusal {
        const char* x_begin;
        const char* x_end;
        const char* formula;
        std::string message;
        int box;
        int help_topic;
    };
    // 170! is about 7.26e306 and still fits a double, while 171! overflows to infinity and
    // 171!-171! gives NaN. The pair "1" and "1" checks that equal ends are refused as well as
    // reversed ones.
    const Refusal cases[] = {
        {"1+", "2", "x^2", "ERROR IN X_BEG EDIT BOX:\n" + number_box_message("1+"), x_begin, 18},
        {"0", "2*", "x^2", "ERROR IN X_END EDIT BOX:\n" + number_box_message("2*"), x_end, 18},
        {"1", "1", "x^2", "X_BEG MUST BE LESS THAN X_END", x_begin, 18},
        {"3", "-3", "x^2", "X_BEG MUST BE LESS THAN X_END", x_begin, 18},
        {"0", "171!", "x^2", "X_END IS NOT A FINITE NUMBER", x_end, 18},
        {"171!-171!", "1", "x^2", "X_BEG IS NOT A FINITE NUMBER", x_begin, 18},
        {"0", "1", "sin(", "ERROR IN FORMULA EDIT BOX:\n" + formula_message("sin("), formula, 19},
        {"0", "1", "x+*2", "ERROR IN FORMULA EDIT BOX:\n" + formula_message("x+*2"), formula, 19},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        boxes->clear();
        // The lambda runs only while the dialog is open. Without this flag a dialog that never
        // appeared would return 0 as well, and its missing checks would go unnoticed.
        bool driven = false;
        drive({{101, [&](Window& w) {
                    w.set_text(x_begin, c.x_begin);
                    w.set_text(x_end, c.x_end);
                    w.set_text(formula, c.formula);
                    w.click(kOk);
                    driven = true;
                    // The size is checked before front() is used, since front() on an empty list
                    // is undefined. ADD_FAILURE does not return, so the dialog still reaches the
                    // Cancel click that closes it.
                    if (boxes->boxes().size() == 1) {
                        const MessageBoxRequest& box = boxes->boxes().front();
                        EXPECT_EQ(box.text, c.message);
                        EXPECT_EQ(box.caption, "");
                        EXPECT_EQ(box.icon, BoxIcon::error);
                        EXPECT_EQ(box.buttons, BoxButtons::ok_help);
                        EXPECT_EQ(box.help_topic, c.help_topic);
                    } else {
                        ADD_FAILURE() << boxes->boxes().size() << " boxes";
                    }
                    EXPECT_EQ(focused_box(w), c.box);
                    // The whole text must be selected, so that the next key typed replaces the
                    // refused entry.
                    EXPECT_EQ(selected_text(w, c.box), w.text(c.box));
                    EXPECT_TRUE(w.enabled(kOk));
                    EXPECT_FALSE(w.enabled(stop));
                    // A refused OK leaves the dialog open, so Cancel has to end it, and that is
                    // where the 0 from open_two_d_dialog comes from.
                    w.click(kCancel);
                }}});
        EXPECT_EQ(open_two_d_dialog(0), 0);
        EXPECT_TRUE(driven);
        // The graph on the screen keeps its range and points, the history its one entry.
        EXPECT_EQ(g_curves.x_begin, 0);
        EXPECT_EQ(g_curves.x_end, 1);
        EXPECT_EQ(g_curves.function_count, drawn);
        EXPECT_EQ(g_history.size(), 1);
    }
}

// Draws sin(x) over one period, then opens the dialog again to see that the typed texts, the
// points setting and the curve are all still there after Cancel.
TEST_F(EntryDialogTest, OnePeriodOfSinAndItsTextsComeBack) {
    ASSERT_EQ(draw_function("0", "2*pi", "sin(x)"), 1);
    // More than 10000 points are stored for 10000 samples, because the end of the range is kept as
    // a point besides the samples.
    EXPECT_GT(g_curves.function_count, 10000);
    EXPECT_EQ(g_curves.sample_count, 10000);
    EXPECT_EQ(g_curves.x_begin, 0);
    // Neighbouring doubles near 6.28 lie about 8.9e-16 apart, so this tolerance lets the parsed
    // value be off by one step and no more.
    EXPECT_NEAR(g_curves.x_end, 2 * kPi, 1e-15);
    EXPECT_GE(count_marks(kMaximum, kPi / 2), 1);
    EXPECT_GE(count_marks(kMinimum, 3 * kPi / 2), 1);
    EXPECT_FALSE(g_screen_view.computing);
    EXPECT_EQ(current_mode(), Mode::two_d);
    EXPECT_TRUE(menu_enabled(*g_main.window, Command::add_function));
    ASSERT_EQ(g_history.size(), 1);
    const HistoryEntry& entry = g_history.entries().front();
    EXPECT_EQ(entry.x_begin, "0");
    // The history keeps the text as typed, "2*pi", and not its value. The y field holds "$", as
    // this dialog has no boxes for a y range.
    EXPECT_EQ(entry.x_end, "2*pi");
    EXPECT_EQ(entry.y_begin, "$");
    EXPECT_EQ(entry.formula, "sin(x)");

    const int drawn = g_curves.function_count;
    bool driven = false;
    drive({{101, [&](Window& w) {
                driven = true;
                EXPECT_EQ(w.title(), "Function");
                EXPECT_EQ(w.text(x_begin), "0");
                EXPECT_EQ(w.text(x_end), "2*pi");
                EXPECT_EQ(w.text(formula), "sin(x)");
                // One step of the up-down stands for 10000 points, so position 1 and the text
                // "10000 Points" must agree.
                EXPECT_EQ(w.position(points), 1);
                EXPECT_EQ(w.text(points_text), "10000 Points");
                EXPECT_TRUE(w.enabled(history));
                EXPECT_FALSE(w.enabled(stop));
                EXPECT_FALSE(w.visible(progress));
                EXPECT_TRUE(w.checked(use_prompts));
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_two_d_dialog(0), 0);
    EXPECT_TRUE(driven);
    EXPECT_EQ(g_curves.function_count, drawn);
    EXPECT_EQ(current_mode(), Mode::two_d);
}

// Each step is worth 10000 samples. The dialog opens at 10 steps, two up give 12, eleven down give
// 1, one more down stays at 1, and two up give 3, which is the 30000 checked after OK.
TEST_F(EntryDialogTest, ThePointsUpDownSetsTheSampleCount) {
    drive({{101, [](Window& w) {
                w.set_text(x_begin, "-1");
                w.set_text(x_end, "1");
                w.set_text(formula, "x^3");
                EXPECT_EQ(w.text(points_text), "100000 Points");
                w.step_up_down(points, 2);
                EXPECT_EQ(w.text(points_text), "120000 Points");
                w.step_up_down(points, -11);
                EXPECT_EQ(w.text(points_text), "10000 Points");
                w.step_up_down(points, -1);  // 1 is the least
                EXPECT_EQ(w.text(points_text), "10000 Points");
                w.step_up_down(points, 2);
                w.click(kOk);
            }}});
    EXPECT_EQ(open_two_d_dialog(0), 1);
    EXPECT_EQ(g_curves.sample_count, 30000);
    // x^3 neither turns nor leaves its range: the samples and the end point.
    EXPECT_GE(g_curves.function_count, 30001);
    // x^3 is flat at 0 but does not turn there, so no points for an extreme may be added. The
    // bound leaves room for one point beyond the 30000 samples and the end.
    EXPECT_LE(g_curves.function_count, 30002);
}

// The points box takes a typed number as the up-down's arrows would set it.
TEST_F(EntryDialogTest, ThePointsBoxTakesATypedNumber) {
    drive({{101, [](Window& w) {
                w.set_text(x_begin, "-1");
                w.set_text(x_end, "1");
                w.set_text(formula, "x^3");
                QLineEdit* box = nullptr;
                // The platform layer has no call here for typing into the up-down, so the test
                // goes down to the Qt widgets. The loop keeps the line edit of the last spin box
                // it finds, which relies on the dialog having just one.
                for (auto* up_down : static_cast<QWidget*>(w.native_widget())->findChildren<QSpinBox*>())
                    box = up_down->findChild<QLineEdit*>();
                ASSERT_NE(box, nullptr);
                box->setFocus();
                box->selectAll();
                // The old number is selected and deleted first, since "1" typed beside it would
                // make another number.
                QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClicks(box, "1");
                // The text must follow while typing, before OK is clicked or the focus leaves the
                // box.
                EXPECT_EQ(w.text(points_text), "10000 Points");
                w.click(kOk);
            }}});
    EXPECT_EQ(open_two_d_dialog(0), 1);
    EXPECT_EQ(g_curves.sample_count, 10000);
}

TEST_F(EntryDialogTest, TheLogBaseDialogComesBeforeTheComputation) {
    bool asked = false;
    // Dialog 101 is the Function dialog and 113 the Log Base dialog, which appears when OK is
    // clicked there with a formula that uses log.
    drive({{101,
            [](Window& w) {
                w.set_text(x_begin, "1");
                w.set_text(x_end, "10");
                w.set_text(formula, "log(x)");
                w.click(kOk);
            }},
           {113, [&](Window& w) {
                asked = true;
                EXPECT_EQ(w.title(), "Log Base");
                // The choice 1045 is set at first and keeps the base box 1047 disabled. Choosing
                // 1046 enables that box, so the click has to come before the typing.
                EXPECT_TRUE(w.checked(1045));
                EXPECT_FALSE(w.enabled(1047));
                w.click(1046);
                EXPECT_TRUE(w.enabled(1047));
                w.type_text(1047, "2");
                w.click(kOk);
            }}});
    EXPECT_EQ(open_two_d_dialog(0), 1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(g_formula.log_base, 2);
    // The log to base 2 of 8 is 3, but a tolerance is needed: the batch test shows
    // 2.9999999999999996 for the same formula.
    EXPECT_NEAR(g_formula.evaluate(8, SlotId::first_function), 3, 1e-12);
    // The last point shows that the base was set before sampling began. At x = 10 base 2 gives
    // about 3.32, where base 10 would give 1.
    const CurvePoint& last = g_curves.function[static_cast<std::size_t>(g_curves.function_count - 1)];
    EXPECT_EQ(last.x, 10);
    EXPECT_NEAR(last.y, std::log2(10.0), 1e-12);

    // A formula without log does not ask.
    asked = false;
    // The handler for 113 is there in case the dialog does appear: it records that and clicks OK,
    // so the test fails on the flag and is not left with an open dialog. The range boxes still
    // hold 1 and 10 from the first run.
    drive({{101,
            [](Window& w) {
                w.set_text(formula, "ln(x)");
                w.click(kOk);
            }},
           {113, [&](Window& w) {
                asked = true;
                w.click(kOk);
            }}});
    EXPECT_EQ(open_two_d_dialog(0), 1);
    EXPECT_FALSE(asked);
}

// 400000 samples: the dialog keeps handling its messages (the bar moves while the worker
// runs) and Stop ends the run at its next sample, leaving the input and no curve.
TEST_F(EntryDialogTest, StopLeavesTheInputAndNoCurve) {
    // A curve is drawn first, so that the zero count after Stop shows the old curve has gone too
    // and not merely that none was ever made.
    ASSERT_EQ(draw_function("0", "1", "x"), 1);
    bool stopped = false;
    drive({{101, [&](Window& w) {
                w.set_text(x_begin, "0");
                w.set_text(x_end, "1000");
                // Many extremes, each refined through long factorials, keep the run going until Stop.
                w.set_text(formula, "sin(x*900)*(x/6)!/(x/6)!");
                // The draw above left the up-down at 1, so 39 steps bring it to 40, which means
                // 400000 samples.
                w.step_up_down(points, 39);
                EXPECT_EQ(w.text(points_text), "400000 Points");
                w.click(kOk);
                // The click on OK returns while the worker is still sampling, which is why the
                // running state can be checked from here.
                EXPECT_TRUE(w.enabled(stop));
                // Cancel is locked along with the inputs, so Stop is the way out of a run.
                for (int id : {kOk, kCancel, x_begin, x_end, formula, use_prompts, history, points})
                    EXPECT_FALSE(w.enabled(id)) << id;
                EXPECT_TRUE(w.visible(progress));
                // Waiting for the bar to move makes sure that Stop arrives after sampling has
                // really begun.
                EXPECT_TRUE(wait_until([&] { return w.position(progress) > 0; }));
                // If the run were already over, the checks below would pass or fail for a finished
                // curve and say nothing about Stop.
                ASSERT_TRUE(g_sampling_running) << "the run ended before Stop";
                w.click(stop);
                // Stop goes grey at once, but the inputs come back only when the run has ended, so
                // the test waits for OK to be enabled again.
                EXPECT_FALSE(w.enabled(stop));
                EXPECT_TRUE(wait_until([&] { return w.enabled(kOk); }));
                stopped = true;
                EXPECT_FALSE(w.visible(progress));
                for (int id : {kOk, kCancel, x_begin, x_end, formula, use_prompts, points})
                    EXPECT_TRUE(w.enabled(id)) << id;
                EXPECT_FALSE(w.enabled(stop));
                EXPECT_EQ(w.text(x_end), "1000");
                EXPECT_EQ(w.text(formula), "sin(x*900)*(x/6)!/(x/6)!");
                EXPECT_EQ(w.text(points_text), "400000 Points");
                EXPECT_EQ(g_curves.function_count, 0);
                EXPECT_FALSE(g_screen_view.computing);
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_two_d_dialog(0), 0);
    EXPECT_TRUE(stopped);
    // The worker thread may end a little after the dialog has closed, so the count is waited for
    // and not read once.
    EXPECT_TRUE(wait_until([] { return running_workers() == 0; }));
    EXPECT_EQ(g_curves.function_count, 0);
    // With the first curve gone there is no graph left, and adding another function has nothing to
    // build on.
    EXPECT_EQ(current_mode(), Mode::no_graph);
    EXPECT_FALSE(menu_enabled(*g_main.window, Command::add_function));
}

// Opens the dialog for a second function, confirms the unchanged formula to be refused, then
// enters a different one and checks the curve, the texts, the menu and the toolbar.
TEST_F(EntryDialogTest, TheSecondFunctionMustDifferAndIsThenAdded) {
    ASSERT_EQ(draw_function("-1", "1", "x"), 1);
    const int first_points = g_curves.function_count;
    boxes->clear();
    bool refused = false;
    drive({{101, [&](Window& w) {
                EXPECT_EQ(w.title(), "Second Function");
                // The second function is drawn over the range and sample count of the first, so
                // these controls are locked and only the formula can change.
                for (int id : {x_begin, x_end, points}) EXPECT_FALSE(w.enabled(id)) << id;
                EXPECT_EQ(w.text(formula), "x");
                w.click(kOk);
                if (boxes->boxes().size() == 1) {
                    // The flag becomes true only for exactly one box with this text, so it covers
                    // both a missing refusal and a doubled one.
                    refused = boxes->boxes().front().text == "YOU MUST SELECT A DIFFERENT FUNCTION";
                    EXPECT_EQ(boxes->boxes().front().help_topic, 19);
                }
                EXPECT_EQ(focused_box(w), formula);
                EXPECT_EQ(selected_text(w, formula), "x");
                // The spaces are typed on purpose: the stored text below must be "x^2" without
                // them.
                w.set_text(formula, "x ^ 2");
                w.click(kOk);
            }}});
    EXPECT_EQ(open_two_d_dialog(kSecondFunctionParameter), 1);
    EXPECT_TRUE(refused);
    EXPECT_GT(g_curves.second_function_count, 0);
    // The flag must be back at 0 once the dialog is done. The test of a stopped second function
    // expects the same.
    EXPECT_EQ(g_second_function_flag, 0);
    EXPECT_STREQ(g_second_function_text, "x^2");
    EXPECT_STREQ(g_first_function_text, "x");
    EXPECT_EQ(g_curves.function_count, first_points);
    // x^2 on [-1, 1] is largest at the two ends, where it is exactly 1.
    EXPECT_EQ(g_curves.second_y_max, 1);
    // display_order holds an 'F' as long as there is a second function, and loses it when a new
    // first function takes that one away.
    EXPECT_NE(std::strchr(g_screen_view.display_order, 'F'), nullptr);
    Window& main = *g_main.window;
    // One command serves both ways, and its caption tells which: it reads "Erase" while a second
    // function exists and "Add" when there is none.
    EXPECT_EQ(menu_caption(main, Command::add_function), "Erase Another Function");
    EXPECT_TRUE(menu_enabled(main, Command::switch_functions));
    EXPECT_TRUE(toolbar_enabled(main, Command::switch_functions));
    EXPECT_TRUE(toolbar_checked(main, Command::add_function));
    // One entry for each function drawn; the refused attempt in between must not add a third.
    EXPECT_EQ(g_history.size(), 2);
}

// A new first function is a new graph: the second function of the old one goes, as
// "Erase Another Function" would take it, and the view opens on the new curve.
TEST_F(EntryDialogTest, ANewFirstFunctionTakesTheSecondFunctionAway) {
    // This curve climbs towards 80 near x = 0, so a y range left over from it would clearly break
    // the limits of 3 checked at the end.
    ASSERT_EQ(draw_function("-20", "20", "sin(x)/x*80"), 1);
    drive({{101, [](Window& w) {
                w.set_text(formula, "sin(x)*x+10");
                w.click(kOk);
            }}});
    ASSERT_EQ(open_two_d_dialog(kSecondFunctionParameter), 1);
    // Without a second function here, the checks that it disappears would prove nothing.
    ASSERT_GT(g_curves.second_function_count, 0);

    ASSERT_EQ(draw_function("0.1", "10", "ln(x)"), 1);
    EXPECT_EQ(g_curves.second_function_count, 0);
    EXPECT_TRUE(g_curves.second_function.empty());
    EXPECT_EQ(std::strchr(g_screen_view.display_order, 'F'), nullptr);
    Window& main = *g_main.window;
    EXPECT_EQ(menu_caption(main, Command::add_function), "Add Another Function");
    EXPECT_FALSE(menu_enabled(main, Command::switch_functions));
    EXPECT_FALSE(toolbar_checked(main, Command::add_function));
    // The y range is the new curve's alone (ln(x) lies in [-2.31, 2.31] there), and it is in view.
    const GraphView& view = g_screen_view;
    EXPECT_GE(view.y_min, -3);
    EXPECT_LE(view.y_max, 3);
    // These are the two ends, where ln(x) is lowest and highest, and its zero at 1. If all three
    // fall between the top and bottom pixel rows, the rest of this rising curve does too.
    for (double x : {0.1, 1.0, 10.0}) {
        SCOPED_TRACE(x);
        EXPECT_GE(view.to_pixel_y(std::log(x)), 0);
        EXPECT_LE(view.to_pixel_y(std::log(x)), view.client_height);
    }
}

TEST_F(EntryDialogTest, AStoppedSecondFunctionLeavesNone) {
    // The 40 asks for 400000 samples. It has to be set with the first function, because the points
    // control is locked when the second is entered.
    ASSERT_EQ(draw_function("0", "1000", "x", 40), 1);
    const int first_points = g_curves.function_count;
    bool stopped = false;
    drive({{101, [&](Window& w) {
                // Many extremes, each refined through long factorials, keep the run going until Stop.
                w.set_text(formula, "sin(x*900)*(x/6)!/(x/6)!");
                w.click(kOk);
                EXPECT_TRUE(wait_until([&] { return w.position(progress) > 0; }));
                ASSERT_TRUE(g_sampling_running) << "the run ended before Stop";
                w.click(stop);
                EXPECT_TRUE(wait_until([&] { return w.enabled(kOk); }));
                stopped = true;
                EXPECT_TRUE(w.enabled(formula));
                // After Stop only the formula opens again. The range and the points still belong
                // to the first function.
                for (int id : {x_begin, x_end, points}) EXPECT_FALSE(w.enabled(id)) << id;
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_two_d_dialog(kSecondFunctionParameter), 0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(g_curves.second_function_count, 0);
    EXPECT_TRUE(g_curves.second_function.empty());
    EXPECT_EQ(g_second_function_flag, 0);
    EXPECT_EQ(g_curves.function_count, first_points);  // the first function stays
    EXPECT_EQ(current_mode(), Mode::two_d);
    EXPECT_EQ(menu_caption(*g_main.window, Command::add_function), "Add Another Function");
}

TEST_F(EntryDialogTest, UsePromptsCompletesNamesWhileTyping) {
    // The caret counts characters from the start of the box. "x+t" becomes "x+tan()" with the
    // caret at 6, between the brackets, ready for the argument.
    struct Prompt {
        bool on;
        const char* keys;
        const char* text;
        int caret;
    };
    // Upper and lower case matter: "s" gives sin and "S" gives Sqr. In "ln(x)" the typed brackets
    // go over the completed ones, so the text has one pair and the caret ends at 5.
    const Prompt cases[] = {
        {true, "s", "sin()", 4},     {true, "c", "cos()", 4},
        {true, "x+t", "x+tan()", 6}, {true, "lo", "log()", 4},
        {true, "ln", "ln()", 3},     {true, "x*S", "x*Sqr()", 6},
        {false, "s", "s", 1},        {false, "x+lo", "x+lo", 4},
        {true, "ln(x)", "ln(x)", 5},  // a name typed in full stays as typed
    };
    for (const Prompt& c : cases) {
        SCOPED_TRACE(c.keys);
        // The dialog writes the box's state back even on Cancel. Without this reset, the second
        // case with prompts off would start unchecked and its click would turn them on.
        g_two_d_entry.use_prompts = true;
        drive({{101, [&](Window& w) {
                    if (!c.on) w.click(use_prompts);
                    // Keys are sent one by one to the edit widget, as completion works on typing.
                    QTest::keyClicks(line_edit(w, formula), c.keys);
                    EXPECT_EQ(w.text(formula), c.text);
                    EXPECT_EQ(w.caret(formula), c.caret);
                    w.click(kCancel);
                }}});
        open_two_d_dialog(0);
        EXPECT_EQ(g_two_d_entry.use_prompts, c.on);
    }
}

TEST_F(EntryDialogTest, TheHistoryButtonFollowsTheHistoryAndItsWindow) {
    drive({{101, [](Window& w) {
                EXPECT_FALSE(w.enabled(history));  // no entry yet
                w.click(kCancel);
            }}});
    open_two_d_dialog(0);

    g_history.add_entry("0", "1", "$", "$", "x", 'y');
    drive({{101, [](Window& w) {
                EXPECT_TRUE(w.enabled(history));
                w.click(history);
                // The entry added above is still in the history, so the button follows the message
                // and does not look at the list again.
                send_message(w.handle(), kHistoryEmptyMessage);
                EXPECT_FALSE(w.enabled(history));
                // The argument is the wanted state: 1 enables the button and 0 disables it.
                send_message(w.handle(), kHistoryButtonMessage, 1);
                EXPECT_TRUE(w.enabled(history));
                send_message(w.handle(), kHistoryButtonMessage, 0);
                EXPECT_FALSE(w.enabled(history));
                // Nothing selected in the History window yet: the boxes stay as they are.
                w.set_text(formula, "x^2");
                send_message(w.handle(), kHistorySelectedMessage);
                EXPECT_EQ(w.text(formula), "x^2");
                w.click(kCancel);
            }}});
    open_two_d_dialog(0);
}

TEST_F(EntryDialogTest, ContextHelpOfTheFunctionDialog) {
    // A label leads to the same page as its box. Pages 18 and 19 are also the topics the error
    // boxes name for the range and the formula.
    const struct {
        int control;
        const char* page;
    } cases[] = {
        {x_begin, "file18.htm"},     {x_end, "file18.htm"},   {x_begin_label, "file18.htm"},
        {x_end_label, "file18.htm"}, {formula, "file19.htm"}, {formula_label, "file19.htm"},
        {use_prompts, "file20.htm"}, {points, "file21.htm"},  {points_text, "file21.htm"},
    };
    drive({{101, [&](Window& w) {
                for (const auto& c : cases) {
                    SCOPED_TRACE(c.control);
                    // Clearing before each click makes the count of one belong to this control
                    // alone.
                    help_pages.clear();
                    right_click(w, c.control);
                    ASSERT_EQ(help_pages.size(), 1u);
                    EXPECT_EQ(help_pages.front(), c.page);
                }
                help_pages.clear();
                right_click(w, kOk);  // no topic
                EXPECT_TRUE(help_pages.empty());
                // F1 goes by the control with the focus, so the window must be active and the
                // formula box focused before the key is sent.
                activate(w);
                w.focus(formula);
                EXPECT_EQ(w.focused_control(), formula);
                QTest::keyClick(line_edit(w, formula), Qt::Key_F1);
                EXPECT_EQ(help_pages, std::vector<std::string>{"file19.htm"});
                w.click(kCancel);
            }}});
    open_two_d_dialog(0);
}

}  // namespace
