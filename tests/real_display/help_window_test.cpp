// Help asked for inside a modal dialog: the help window comes to the front, takes the
// keyboard and lies on the screen, also when it is open already. The keys and the focus
// changes go through the X server, as the user's do.

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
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

// The share of a window's pixels (its top rows: the toolbar and the top of the page) that
// the screen shows as the window drew them; low when another window covers it.
double share_on_screen(QWidget* window) {
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = screen_image();
    int same = 0, all = 0;
    for (int y = 0; y < std::min(own.height(), 60); ++y) {
        for (int x = 0; x < own.width(); ++x, ++all) {
            const QPoint at = window->mapToGlobal(QPoint(x, y));
            same += screen.valid(at) && screen.pixel(at) == own.pixel(x, y);
        }
    }
    return all ? static_cast<double>(same) / all : 0;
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
        dialog.click(kCancel);
    });
    on_command(Command::two_d_graph);
    set_dialog_driver({});
    EXPECT_TRUE(first_active);
    EXPECT_TRUE(first_on_screen);
    EXPECT_TRUE(dialog_active_again);
    EXPECT_TRUE(second_active);
    EXPECT_EQ(second_page, "file18.htm");
    // With the dialog gone the help window stays above the maximized main window.
    g_main.window->bring_to_front();
    process_events(500);
    ASSERT_TRUE(help_window_open());
    EXPECT_GT(share_on_screen(help_window()), 0.9);
    close_help_window();
}

}  // namespace
