// The Log Base dialog on its own: how it opens for the base in force, the numbers it
// refuses, the close box that keeps the base, and its help.

#include "dialogs/log_base_dialog.h"

#include <QMetaObject>
#include <QTest>

#include <cmath>
#include <string>

#include "dialog_fixture.h"
#include "formula/formula_store.h"
#include "shell/main_window.h"

namespace {

using namespace LogBaseControl;

// The close box of the title bar (the dialog has no Cancel button).
void close_box(Window& w) { QMetaObject::invokeMethod(static_cast<QObject*>(w.native_widget()), "reject"); }

class LogBaseDialogTest : public EntryDialogTest {
protected:
    // Gives 1 after an accepted OK and 0 after the close box. The driver stays set on return;
    // TearDown removes it.
    std::intptr_t run(const DialogDriver& driver) {
        drive({{kLogBaseDialog, driver}});
        return run_log_base_dialog(g_main.window);
    }
};

// Two kinds of refusal leave different bases behind: "1e3" does not pass as a number and the 3
// stays, while "-2" is a number but no valid base, and the store then holds 10.
TEST_F(LogBaseDialogTest, RefusedBasesKeepTheDialogOpen) {
    const struct {
        const char* text;
        const char* message;
        double base_after;  // the base left in the store
    } cases[] = {
        {"", "ENTER A VALID NUMBER", 3},
        {"abc", "ENTER A VALID NUMBER", 3},
        {"1.2.3", "ENTER A VALID NUMBER", 3},
        {"2-", "ENTER A VALID NUMBER", 3},
        {"1e3", "ENTER A VALID NUMBER", 3},
        {"-2", "LOG BASE MUST BE A POSITIVE NUMBER", 10},
        {"0", "LOG BASE MUST BE A POSITIVE NUMBER", 10},
        {"1", "LOG BASE MUST NOT BE 1", 10},  // log10(1) is 0: an infinite log factor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 3 tells an untouched base from one that fell back to 10.
        g_formula.set_log_base(3);
        boxes->clear();
        const std::intptr_t result = run([&](Window& w) {
            w.type_text(base, c.text);
            w.click(kOk);
            if (boxes->boxes().size() == 1) {
                EXPECT_EQ(boxes->boxes().front().text, c.message);
                EXPECT_EQ(boxes->boxes().front().icon, BoxIcon::error);
                EXPECT_EQ(boxes->boxes().front().caption, "");
            } else {
                ADD_FAILURE() << boxes->boxes().size() << " boxes";
            }
            // After a refusal the box has the focus with its whole text selected, so that typing
            // replaces the entry.
            EXPECT_EQ(focused_box(w), base);
            EXPECT_EQ(selected_text(w, base), c.text);
            // The refusal left the dialog open, so it must be closed here for run() to return.
            close_box(w);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g_formula.log_base, c.base_after);
    }
}

TEST_F(LogBaseDialogTest, OpensOnTheBaseInForceAndSetsTheFactor) {
    g_formula.set_log_base(2.5);
    EXPECT_EQ(run([](Window& w) {
                  EXPECT_TRUE(w.checked(other));
                  EXPECT_FALSE(w.checked(ten));
                  EXPECT_TRUE(w.enabled(base));
                  EXPECT_EQ(w.text(base), "2.500000");
                  w.click(ten);
                  EXPECT_FALSE(w.enabled(base));
                  w.click(kOk);
              }),
              1);
    // The factor is 1 / log10(base), so base 10 gives exactly 1.
    EXPECT_EQ(g_formula.log_base, 10);
    EXPECT_EQ(g_formula.log_factor, 1);

    EXPECT_EQ(run([](Window& w) {
                  EXPECT_TRUE(w.checked(ten));
                  EXPECT_FALSE(w.enabled(base));
                  w.click(other);
                  EXPECT_TRUE(w.enabled(base));
                  w.type_text(base, "0.5");
                  w.click(kOk);
              }),
              1);
    EXPECT_EQ(g_formula.log_base, 0.5);
    // A base below 1 is accepted and makes the factor negative: log10(0.5) is about -0.30103, so
    // the factor is about -3.3219.
    EXPECT_NEAR(g_formula.log_factor, 1 / std::log10(0.5), 1e-15);

    // The close box keeps the base, whatever the dialog shows.
    EXPECT_EQ(run([](Window& w) {
                  w.type_text(base, "7");
                  close_box(w);
              }),
              0);
    EXPECT_EQ(g_formula.log_base, 0.5);
}

TEST_F(LogBaseDialogTest, HelpOpensTheLogBaseAnchor) {
    run([&](Window& w) {
        // Two ways to the same page: a right click on one radio button, then F1 with the focus on
        // the other. Each adds one entry to help_pages, hence the two equal strings below.
        right_click(w, other);
        // The key press depends on keyboard focus, so the dialog is made the active window first.
        activate(w);
        w.focus(ten);
        QTest::keyClick(static_cast<QWidget*>(w.native_widget()), Qt::Key_F1);
        close_box(w);
    });
    EXPECT_EQ(help_pages, (std::vector<std::string>{"file19.htm#logbase", "file19.htm#logbase"}));
}

}  // namespace
