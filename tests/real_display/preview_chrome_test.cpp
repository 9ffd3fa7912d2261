// While the Document Preview is open the disabled main window keeps showing its menus and
// toolbar, greyed, wherever the preview does not cover them.

#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dialogs/preview_window.h"
#include "dialogs/print_dialog.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/save_file_dialog.h"
#include "real_display_fixture.h"
#include "shell/commands.h"

namespace {

// The share of a widget's pixels that the screen shows as the widget draws itself.
double share_on_screen(QWidget* widget, const QImage& screen) {
    const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int same = 0, all = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x, ++all) {
            const QPoint at = widget->mapToGlobal(QPoint(x, y));
            same += screen.valid(at) && screen.pixel(at) == own.pixel(x, y);
        }
    return all ? static_cast<double>(same) / all : 0;
}

// Distinct colours of a widget's picture: more than a blank strip has.
int colours(QWidget* widget) {
    const QImage own = widget->grab().toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) seen.insert(own.pixel(x, y));
    return seen.size();
}

TEST_F(RealDisplayTest, WhileThePreviewIsOpenTheMenusAndTheToolbarShowGreyed) {
    start_shown();
    show_two_d_function();
    const std::string pdf =
        std::filesystem::temp_directory_path() / ("quorvane_chrome_" + std::to_string(getpid()) + ".pdf");
    set_save_file_responder([pdf](const SaveFileRequest&) { return pdf; });
    set_dialog_driver([](Window& w) {
        if (w.template_number() != kPrintDialog) return w.end_dialog(0);
        w.pick_item(PrintControl::printer, w.item_count(PrintControl::printer) - 1);  // Print to PDF
        w.click(PrintControl::preview);
    });
    on_command(Command::print);
    set_dialog_driver({});
    Window* preview = preview_window();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(wait_until([&] { return preview->window_visible() && preview->is_active(); }));
    // Out of the way of the main window's menu bar and toolbar.
    preview->move_window(700, 500, 600, 400);
    process_events(500);

    auto* frame = static_cast<QMainWindow*>(g_main.window->native_widget());
    QWidget* menus = frame->menuBar();
    QWidget* toolbar = frame->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_FALSE(menus->isEnabled());
    const QImage screen = screen_image();
    EXPECT_GT(share_on_screen(menus, screen), 0.95);
    EXPECT_GT(share_on_screen(toolbar, screen), 0.95);
    EXPECT_GT(colours(menus), 4);
    EXPECT_GT(colours(toolbar), 8);

    EXPECT_TRUE(menu_choose(*preview, kPreviewPrintCommand));
    ASSERT_TRUE(wait_until([] { return preview_window() == nullptr && g_main.window->is_active(); }));
    std::filesystem::remove(pdf);
    set_save_file_responder({});
}

}  // namespace
