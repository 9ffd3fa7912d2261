// The dialog's two variants at opening, its up-downs, its checks at OK with their
// messages, Use Prompts and the History window's messages.

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/history_window.h"
#include "history/entry_history.h"
#include "platform/post_message.h"

namespace {

using namespace EquationControl;

// One row is what a variant must show right after opening. points_high and points_position are
// up-down positions, not points: position 5 goes with the text 500 and position 1 with 100, so one
// step is 100 points.
struct OpeningCase {
    std::intptr_t variant;
    const char* title;
    const char* label;
    int points_high;
    int points_position;
    const char* points_text;
    bool precision_shown;
    EntryKind kind;
};

// Where precision_shown is false the test checks only that the precision controls are hidden, not
// their range or position.
constexpr OpeningCase kOpenings[] = {
    {kEquationVariant, "Equation", "0=", 20, 5, "Number of Points: 500", true, EntryKind::equation},
    {kThreeDFunctionVariant, "ThreeD Function", "Z =", 5, 1, "Number of Points: 100", false, EntryKind::three_d},
};

TEST_F(EquationDialogTest, EachVariantOpensWithItsTitleRangesAndControls) {
    start();
    for (const OpeningCase& c : kOpenings) {
        SCOPED_TRACE(c.title);
        // The lambda works on the open dialog. Its captures by reference are fine because run has
        // finished with it before the loop moves on.
        run(c.variant, [&](Window& w) {
            EXPECT_EQ(w.title(), c.title);
            EXPECT_EQ(w.text(formula_label), c.label);
            EXPECT_TRUE(w.checked(use_prompts));
            for (int id : {x_points, y_points}) {
                EXPECT_EQ(w.range_low(id), 1);
                EXPECT_EQ(w.range_high(id), c.points_high);
                EXPECT_EQ(w.position(id), c.points_position);
            }
            EXPECT_EQ(w.text(x_points_text), c.points_text);
            EXPECT_EQ(w.text(y_points_text), c.points_text);
            EXPECT_EQ(w.visible(precision), c.precision_shown);
            EXPECT_EQ(w.visible(precision_text), c.precision_shown);
            if (c.precision_shown) {
                EXPECT_EQ(w.range_high(precision), 15);
                EXPECT_EQ(w.position(precision), 5);
                EXPECT_EQ(w.text(precision_text), "Precision: 1e-5");
            }
            EXPECT_FALSE(w.enabled(stop));
            EXPECT_FALSE(w.visible(progress));
            EXPECT_TRUE(w.enabled(kOk));
            // The entries file holds a 2D entry only.
            EXPECT_FALSE(w.enabled(history));
            // box_texts puts a bar after the text of each box, so five empty boxes give five bars
            // and nothing else.
            EXPECT_EQ(box_texts(w), "|||||");
            EXPECT_EQ(g_history_view_mode, c.kind);
        });
        // The view mode holds the dialog's kind only while the dialog is open. Checking it after
        // each run catches a variant that leaves its own kind behind, which the next variant's
        // opening would otherwise hide.
        EXPECT_EQ(g_history_view_mode, EntryKind::two_d);
    }
}

TEST_F(EquationDialogTest, HistoryIsEnabledOnlyByAnEntryOfTheDialogsKind) {
    // The argument is the text of the entries file. An entry is its four limits and its formula,
    // with $ for the y limits of a 2D entry, and the equation entries come after the &.
    start("-10 10 $ $ sin(x) &-3 3 -3 3 x^2+y^2-4 @ ");  // one equation entry
    run(kEquationVariant, [](Window& w) { EXPECT_TRUE(w.enabled(history)); });
    run(kThreeDFunctionVariant, [](Window& w) { EXPECT_FALSE(w.enabled(history)); });
    // The History window's messages.
    run(kEquationVariant, [](Window& w) {
        // The button starts enabled because an equation entry exists, so the disabled state below
        // can only come from the message. The second message carries the wanted state in its
        // parameter, 1 for enabled and 0 for disabled, and is tried both ways.
        send_message(w.handle(), kHistoryEmptyMessage);
        EXPECT_FALSE(w.enabled(history));
        send_message(w.handle(), kHistoryButtonMessage, 1);
        EXPECT_TRUE(w.enabled(history));
        send_message(w.handle(), kHistoryButtonMessage, 0);
        EXPECT_FALSE(w.enabled(history));
    });
}

TEST_F(EquationDialogTest, TheHistoryWindowListsTheEntriesOfTheKindAndFillsTheBoxes) {
    // A 2D, a 3D and two equation entries.
    start("-10 10 $ $ sin(x) -1 1 -1 1 x*y &-3 3 -3 3 x^2+y^2-4 -1 2 0 5 sin(x)-y @ ");
    // Only the two equation entries out of four may be listed, so row 1 is the second equation,
    // sin(x)-y, and not the second entry of the file.
    run(kEquationVariant, [](Window& w) {
        // The entry's formula is this one with a letter in front: it must not be taken for
        // that letter typed (Use Prompts would complete it).
        w.set_text(formula, "in(x)-y");
        w.click(history);
        Window* list = history_window();
        // A failed ASSERT inside the lambda leaves only the lambda. The statements after run still
        // execute, so they must not depend on what the lambda was going to do.
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->row_count(kHistoryListView), 2);
        // Selecting the entry also closes the History window, so list must not be used after this
        // line.
        list->click_row(kHistoryListView, 1, true);  // a double click selects the entry
        EXPECT_EQ(history_window(), nullptr);
        EXPECT_EQ(box_texts(w), "-1|2|0|5|sin(x)-y|");
        // The dialog's end closes an open History window.
        w.click(history);
        // The window is left open on purpose: the check after run needs one that only the end of
        // the dialog can have closed.
        EXPECT_NE(history_window(), nullptr);
    });
    EXPECT_EQ(history_window(), nullptr);
    run(kThreeDFunctionVariant, [](Window& w) {
        w.click(history);
        ASSERT_NE(history_window(), nullptr);
        EXPECT_EQ(history_window()->row_count(kHistoryListView), 1);
        history_window()->click_row(kHistoryListView, 0, true);
        EXPECT_EQ(box_texts(w), "-1|1|-1|1|x*y|");
    });
}

// Steps are counted from the opening positions. For x, 5 + 3 = 8 gives 800 points; for y, 5 - 4 =
// 1 gives 100. The precision goes 5 + 10 = 15 and then 15 - 13 = 2, shown as 1e-15 and 1e-2.
TEST_F(EquationDialogTest, UpDownsShowTheirValueAtOnceAndStoreIt) {
    start();
    run(kEquationVariant, [](Window& w) {
        w.step_up_down(x_points, 3);
        EXPECT_EQ(w.text(x_points_text), "Number of Points: 800");
        w.step_up_down(y_points, -4);
        EXPECT_EQ(w.text(y_points_text), "Number of Points: 100");
        w.step_up_down(y_points, -1);  // held at the lowest position
        EXPECT_EQ(w.text(y_points_text), "Number of Points: 100");
        w.step_up_down(precision, 10);
        EXPECT_EQ(w.text(precision_text), "Precision: 1e-15");
        w.step_up_down(precision, -13);
        EXPECT_EQ(w.text(precision_text), "Precision: 1e-2");
    });
    // The lambda never clicks OK, so the values are stored without it. Points are kept as the
    // number of points and not as the position, and the precision as a positive exponent: 2 stands
    // for 1e-2.
    EXPECT_EQ(g_formula.equation_points_x, 800);
    EXPECT_EQ(g_formula.equation_points_y, 100);
    EXPECT_EQ(g_formula.precision_exponent, 2);

    // The 3D variant keeps its own points, 100 to 500.
    run(kThreeDFunctionVariant, [](Window& w) {
        // From position 1, nine steps would reach 10, but this variant's highest position is 5,
        // hence 500.
        w.step_up_down(x_points, 9);
        EXPECT_EQ(w.text(x_points_text), "Number of Points: 500");
        w.step_up_down(y_points, 2);
        EXPECT_EQ(w.text(y_points_text), "Number of Points: 300");
    });
    EXPECT_EQ(g_formula.surface_points_x, 500);
    EXPECT_EQ(g_formula.surface_points_y, 300);
    // The equation's own 800 must outlast the changes made in the 3D variant.
    EXPECT_EQ(g_formula.equation_points_x, 800);

    // Reopening shows the stored values.
    run(kEquationVariant, [](Window& w) {
        // The stored 800 points must turn back into position 8, the reverse of the conversion made
        // when stepping.
        EXPECT_EQ(w.position(x_points), 8);
        EXPECT_EQ(w.text(x_points_text), "Number of Points: 800");
        EXPECT_EQ(w.text(precision_text), "Precision: 1e-2");
    });
}

// With a help topic, message is only the heading, ending in a newline, and more text must follow
// it. With topic 0 it is the entire text of the box. The texts are in the order x begin, x end, y
// begin, y end, formula.
struct RefusalCase {
    EquationTexts texts;
    const char* message;
    int box;         // focused, with its text selected
    int help_topic;  // 0: no Help button
};

// Limits are expressions and are compared by value: pi is above 3, and equal limits are refused
// too. 170! is about 7.3e306 and still fits a double, while 171! does not, so 171!-171! is
// infinity minus infinity, not a number. 20*170! is about 1.45e308 and finite, but the width from
// its negative is about 2.9e308 and overflows.
const RefusalCase kRefusals[] = {
    {{"2+", "2", "-2", "2", "x^2+y^2-1"}, "ERROR IN X_BEG EDIT BOX:\n", x_begin, 18},
    {{"-2", "x", "-2", "2", "x^2+y^2-1"}, "ERROR IN X_END EDIT BOX:\n", x_end, 18},
    {{"-2", "2", "(1", "2", "x^2+y^2-1"}, "ERROR IN Y BEG EDIT BOX:\n", y_begin, 18},
    {{"-2", "2", "-2", "", "x^2+y^2-1"}, "ERROR IN Y END EDIT BOX:\n", y_end, 18},
    {{"2", "2", "-2", "2", "x^2+y^2-1"}, "X BEG MUST BE LESS THAN X END", x_begin, 0},
    {{"pi", "3", "-2", "2", "x^2+y^2-1"}, "X BEG MUST BE LESS THAN X END", x_begin, 0},
    {{"-2", "2", "3", "1", "x^2+y^2-1"}, "Y BEG MUST BE LESS THAN Y END", y_begin, 0},
    // Not a number passes a plain `>=` check; an entry of it once ended the next reading.
    {{"171!-171!", "2", "-2", "2", "x^2+y^2-1"}, "X BEG IS NOT A FINITE NUMBER", x_begin, 0},
    {{"-2", "2", "-2", "171!-171!", "x^2+y^2-1"}, "Y END IS NOT A FINITE NUMBER", y_end, 0},
    {{"0", "171!", "-2", "2", "x^2+y^2-1"}, "X END IS NOT A FINITE NUMBER", x_end, 0},
    {{"-2", "2", "-171!", "2", "x^2+y^2-1"}, "Y BEG IS NOT A FINITE NUMBER", y_begin, 0},
    {{"-20*170!", "20*170!", "-2", "2", "x^2+y^2-1"}, "X END - X BEG IS TOO LARGE", x_begin, 0},
    {{"-2", "2", "-2", "2", "x^2+y^2-"}, "ERROR IN FORMULA EDIT BOX:\n", formula, 19},
    {{"-2", "2", "-2", "2", "sin(x"}, "ERROR IN FORMULA EDIT BOX:\n", formula, 19},
    {{"-2", "2", "-2", "2", ""}, "ERROR IN FORMULA EDIT BOX:\n", formula, 19},
};

TEST_F(EquationDialogTest, EveryRefusalNamesItsBoxAndKeepsTheGraphAndTheDialog) {
    start();
    show_equation();  // the graph on screen must survive every refused OK
    // This is a copy, so it keeps the old solutions even if a refused OK were to change g_curves.
    const auto solutions = g_curves.solutions;
    const double x_end_before = g_curves.eq_x_end;
    for (const RefusalCase& c : kRefusals) {
        // Both variants must give the same message for every row. For the -20*170! row this also
        // fixes an order of checks: the width test has to come before the 3D dialog's own range
        // test, which that row would fail as well.
        for (int variant : {kEquationVariant, kThreeDFunctionVariant}) {
            SCOPED_TRACE(std::string(c.message) + (variant == kEquationVariant ? " (equation)" : " (3D)"));
            // Without this, boxes of earlier runs would still be counted and the size check below
            // would fail.
            boxes->clear();
            run(variant, [&](Window& w) {
                enter(w, c.texts);
                w.click(kOk);
                ASSERT_EQ(boxes->boxes().size(), 1u);
                const MessageBoxRequest& box = boxes->boxes()[0];
                // The validation message follows the heading of a box error.
                EXPECT_EQ(box.text.compare(0, std::string(c.message).size(), c.message), 0) << box.text;
                if (c.help_topic != 0) EXPECT_GT(box.text.size(), std::string(c.message).size());
                else EXPECT_EQ(box.text, c.message);
                EXPECT_EQ(box.icon, BoxIcon::error);
                EXPECT_EQ(box.buttons, c.help_topic != 0 ? BoxButtons::ok_help : BoxButtons::ok);
                EXPECT_EQ(box.help_topic, c.help_topic);
                EXPECT_EQ(w.focused_control(), c.box);
                // The selection must cover the whole text, so that typing replaces the wrong
                // entry. For an empty box both sides are empty.
                EXPECT_EQ(selected_text(w, c.box), w.text(c.box));
                EXPECT_TRUE(w.window_visible());
                EXPECT_TRUE(w.enabled(kOk));
                EXPECT_FALSE(w.enabled(stop));
                EXPECT_FALSE(g_screen_view.computing);
            });
            // Checked again after the dialog has ended: a refused OK must have started no worker,
            // changed no solution and added no history entry.
            EXPECT_EQ(running_workers(), 0);
            EXPECT_EQ(g_curves.solution_count, 3);
            EXPECT_EQ(g_curves.solutions.size(), solutions.size());
            EXPECT_EQ(g_curves.eq_x_end, x_end_before);
            EXPECT_EQ(g_history.count(EntryKind::equation), 0);
            EXPECT_EQ(g_history.count(EntryKind::three_d), 0);
        }
    }
}

// Ranges the boxes accept but the 3D graph cannot draw (its box would come out without a
// surface): the ThreeD Function dialog refuses them and names the range.
TEST_F(EquationDialogTest, TheThreeDFunctionDialogRefusesRangesItsGraphCannotDraw) {
    start();
    // 170! is about 7.3e306, far outside 1e50, and 1/170! is about 1.4e-307, far narrower than
    // 1e-50. In the second row both ranges are too narrow and X is named, so X is checked first.
    // The width in the third row, about 1.5e307, is still finite, so the general width check lets
    // it through to this one.
    const RefusalCase cases[] = {
        {{"0", "1", "0", "170!", "x+y"},
         "Y RANGE MUST LIE WITHIN -1E50 AND 1E50 AND BE AT LEAST 1E-50 WIDE",
         y_begin,
         0},
        {{"0", "1/170!", "0", "1/170!", "x+y"},
         "X RANGE MUST LIE WITHIN -1E50 AND 1E50 AND BE AT LEAST 1E-50 WIDE",
         x_begin,
         0},
        {{"-170!", "170!", "0", "1", "x*y"},
         "X RANGE MUST LIE WITHIN -1E50 AND 1E50 AND BE AT LEAST 1E-50 WIDE",
         x_begin,
         0},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.message);
        boxes->clear();
        run(kThreeDFunctionVariant, [&](Window& w) {
            enter(w, c.texts);
            w.click(kOk);
            ASSERT_EQ(boxes->boxes().size(), 1u);
            EXPECT_EQ(boxes->boxes()[0].text, c.message);
            EXPECT_EQ(w.focused_control(), c.box);
            EXPECT_TRUE(w.window_visible());
            EXPECT_FALSE(g_screen_view.computing);
        });
        EXPECT_EQ(running_workers(), 0);
        EXPECT_EQ(g_history.count(EntryKind::three_d), 0);
    }
}

TEST_F(EquationDialogTest, F1OpensTheTopicOfTheFocusedBox) {
    start();
    struct HelpCase {
        int control;
        const char* page;
    };
    // The page numbers match the help topics of the refusals: 18 for the limits, 19 for the
    // formula.
    constexpr HelpCase kCases[] = {{x_begin, "file18.htm"}, {y_end, "file18.htm"}, {formula, "file19.htm"}};
    run(kEquationVariant, [this, &kCases](Window& w) {
        for (const HelpCase& c : kCases) {
            SCOPED_TRACE(c.control);
            help_pages.clear();
            w.focus(c.control);
            // The key goes to whichever widget really has the focus, so the test also depends on
            // w.focus having moved it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            // Comparing the whole list also fails when F1 opens a second page.
            EXPECT_EQ(help_pages, std::vector<std::string>{c.page});
        }
    });
}

TEST_F(EquationDialogTest, UsePromptsCompletesFunctionNamesWhileChecked) {
    start();
    // caret is the expected position after typing. A completed name leaves it between the
    // parentheses: in x*y+cos() the four characters x*y+ and the four of cos( give 8. Without a
    // completion it stays at the end of the text.
    struct Prompt {
        bool on;
        const char* keys;
        const char* text;
        int caret;
    };
    const Prompt cases[] = {
        {true, "s", "sin()", 4},
        {true, "x*y+c", "x*y+cos()", 8},
        {true, "y-lo", "y-log()", 6},
        {true, "S", "Sqr()", 4},
        {false, "s", "s", 1},
        {false, "y-t", "y-t", 3},
        {true, "ln(x)+y", "ln(x)+y", 7},  // not ln((x)+y): a name typed in full stays as typed
    };
    for (const Prompt& c : cases) {
        SCOPED_TRACE(c.keys);
        run(kEquationVariant, [&](Window& w) {
            EXPECT_TRUE(w.checked(use_prompts));  // checked at every opening
            // The box has just been found checked, so one click turns it off. The row after the
            // unchecked ones shows that this does not carry over to the next opening.
            if (!c.on) w.click(use_prompts);
            // The keys are sent one at a time, as typing, because set_text must not trigger a
            // completion.
            QTest::keyClicks(line_edit(w, formula), c.keys);
            EXPECT_EQ(w.text(formula), c.text);
            EXPECT_EQ(w.caret(formula), c.caret);
        });
    }
}

}  // namespace
