// Keys pressed on the real X server (through xdotool, so the window manager's focus
// decides where they go): Return presses the focused title-page button, and Esc closes
// an error box that has a Help button.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "real_display_fixture.h"
#include "shell/commands.h"

namespace {

bool press_key(const char* key) { return QProcess::execute("xdotool", {"key", key}) == 0; }

class RealKeysTest : public RealDisplayTest {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
        RealDisplayTest::SetUp();
    }
    void TearDown() override {
        set_dialog_driver({});
        RealDisplayTest::TearDown();
    }
};

TEST_F(RealKeysTest, ReturnOpensTheFocusedTitlePageButton) {
    start_shown();
    int opened = 0;
    set_dialog_driver([&](Window& dialog) {
        opened = dialog.template_number();
        dialog.click(kCancel);
    });
    QWidget* two_d = main_window_control(Command::two_d_button);
    ASSERT_NE(two_d, nullptr);
    two_d->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(wait_until([&] { return two_d->hasFocus(); }));
    ASSERT_TRUE(press_key("Return"));
    EXPECT_TRUE(wait_until([&] { return opened != 0; }));
    EXPECT_EQ(opened, 101);  // the Function dialog
}

TEST_F(RealKeysTest, EscClosesAnErrorBoxWithAHelpButton) {
    start_shown();
    boxes.reset();  // the real box, not the recording one
    QString box_text;
    int box_buttons = 0;
    bool closed_by_esc = false;
    set_dialog_driver([&](Window& dialog) {
        if (dialog.template_number() != 101) return;
        // OK with an empty X Begin: the error box comes up (and waits) inside the click.
        QTimer::singleShot(300, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            box_text = box->text();
            box_buttons = static_cast<int>(box->buttons().size());
            press_key("Escape");
        });
        // Should Esc not close it, the test still ends.
        QTimer::singleShot(3000, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        QElapsedTimer clock;
        clock.start();
        dialog.click(kOk);
        closed_by_esc = clock.elapsed() < 2500;
        dialog.click(kCancel);
    });
    on_command(Command::two_d_button);
    EXPECT_EQ(box_text.toStdString(), "ERROR IN X_BEG EDIT BOX:\nBOX IS EMPTY");
    EXPECT_EQ(box_buttons, 2);  // OK and Help
    EXPECT_TRUE(closed_by_esc);
}

}  // namespace
