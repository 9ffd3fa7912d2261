// Help asked for inside a modal dialog: the help window comes to the front, takes the
// keyboard and lies on the screen, also when it is open already. The keys and the focus
// changes go through the X server, as the user's do.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialogs/two_d_graph_dialog.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "real_display_fixture.h"
#include "shell/commands.h"

namespace {

QWidget* help_window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "DezIviro") return widget;
    }
    return nullptr;
}

bool help_window_active() {
    QWidget* help = help_window();
    return help && help->isVisible() && QApplication::activeWindow() == help;
}

bool on_screen(const QWidget* window) {
    return QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry());
}

// What the user does, through the X server itself (xdotool): a window manager takes the
// focus from a window that asks for it only after the user's own input.
bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The window manager gives the dialog the keyboard, as a click on it would; then F1 in a
// box of the dialog, as the user presses it.
bool activate(Window& dialog) {
    const WId id = static_cast<QWidget*>(dialog.native_widget())->winId();
    xdotool("windowactivate --sync " + std::to_string(id));
    for (int waited = 0; waited < 3000 && !dialog.is_active(); waited += 10) process_events(10);
    return dialog.is_active();
}

void press_f1_in(Window& dialog, int box) {
    dialog.focus(box);
    xdotool("key F1");
}

TEST_F(RealDisplayTest, HelpFromTheFunctionDialogComesToTheFrontAndStaysUsable) {
    if (!xdotool("version")) GTEST_SKIP() << "xdotool is not installed";
    start_shown();
    set_help_viewer({});  // the real help window
    show_two_d_function();
    bool first_active = false, first_on_screen = false, dialog_active_again = false, second_active = false;
    std::string second_page;
    set_dialog_driver([&](Window& dialog) {
        if (dialog.template_number() != kTwoDGraphDialog) return;
        activate(dialog);
        press_f1_in(dialog, TwoDControl::formula);
        first_active = wait_until(help_window_active);
        first_on_screen = help_window() && on_screen(help_window());
        // The dialog takes the keyboard back; the next request brings the open help window forward again.
        dialog_active_again = activate(dialog);
        press_f1_in(dialog, TwoDControl::x_begin);
        second_active = wait_until(help_window_active);
        second_page = help_window_page();
        close_help_window();
        dialog.click(kCancel);
    });
    on_command(Command::two_d_graph);
    set_dialog_driver({});
    EXPECT_TRUE(first_active);
    EXPECT_TRUE(first_on_screen);
    EXPECT_TRUE(dialog_active_again);
    EXPECT_TRUE(second_active);
    EXPECT_EQ(second_page, "file18.htm");
}

}  // namespace
