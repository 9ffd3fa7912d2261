// The Document Preview window on a real X server: it opens at the screen's top-left corner
// above the main window, which is disabled while it is open, shows its page on the screen,
// and gives the main window back when its Print has printed the page.

#include "dialogs/preview_window.h"

#include <QMenuBar>
#include <QSet>
#include <QToolBar>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dialogs/print_dialog.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/save_file_dialog.h"
#include "real_display_fixture.h"
#include "shell/commands.h"
#include "view2d/graph_view.h"

namespace {

// The share of a widget's pixels (every third row and column) that the screen shows as
// the widget draws itself.
double share_on_screen(QWidget* widget) {
    const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = screen_image();
    int same = 0, all = 0;
    for (int y = 0; y < own.height(); y += 3) {
        for (int x = 0; x < own.width(); x += 3, ++all) {
            const QPoint at = widget->mapToGlobal(QPoint(x, y));
            same += screen.valid(at) && screen.pixel(at) == own.pixel(x, y);
        }
    }
    return all ? static_cast<double>(same) / all : 0;
}

double client_share_on_screen(Window& window) {
    return share_on_screen(static_cast<QMainWindow*>(window.native_widget())->centralWidget());
}

// Distinct colours of a widget's picture: more than a blank strip has.
int colours(QWidget* widget) {
    const QImage own = widget->grab().toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) seen.insert(own.pixel(x, y));
    return static_cast<int>(seen.size());
}

// Opens the Document Preview through Print, with the PDF printer whose file is `pdf`.
Window* open_preview_printing_to(const std::string& pdf) {
    set_save_file_responder([pdf](const SaveFileRequest&) { return pdf; });
    set_dialog_driver([](Window& w) {
        if (w.template_number() != kPrintDialog) return w.end_dialog(0);
        w.pick_item(PrintControl::printer, w.item_count(PrintControl::printer) - 1);  // Print to PDF
        w.click(PrintControl::preview);
    });
    on_command(Command::print);
    set_dialog_driver({});
    return preview_window();
}

std::string pdf_path(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()) + ".pdf");
}

TEST_F(RealDisplayTest, ThePreviewLiesAboveTheDisabledMainWindowUntilItsPrint) {
    start_shown();
    show_two_d_function();
    const std::string pdf = pdf_path("quorvane_preview_");
    Window* preview = open_preview_printing_to(pdf);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(wait_until([&] { return preview->window_visible() && preview->is_active(); }));
    process_events(300);
    process_events(300);

    const Rect frame = preview->frame_rect();
    EXPECT_EQ(frame.x, 0);
    EXPECT_EQ(frame.y, 0);
    EXPECT_FALSE(g_main.window->window_enabled());
    EXPECT_GT(client_share_on_screen(*preview), 0.95);  // nothing covers the page

    EXPECT_TRUE(menu_choose(*preview, kPreviewPrintCommand));
    ASSERT_TRUE(wait_until([] { return preview_window() == nullptr && g_main.window->is_active(); }));
    EXPECT_TRUE(g_main.window->window_enabled());
    EXPECT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::remove(pdf);
    set_save_file_responder({});
}

TEST_F(RealDisplayTest, WhileThePreviewIsOpenTheMenusAndTheToolbarShowGreyed) {
    start_shown();
    show_two_d_function();
    const std::string pdf = pdf_path("quorvane_chrome_");
    Window* preview = open_preview_printing_to(pdf);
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
    EXPECT_GT(share_on_screen(menus), 0.95);
    EXPECT_GT(share_on_screen(toolbar), 0.95);
    EXPECT_GT(colours(menus), 4);
    EXPECT_GT(colours(toolbar), 8);

    EXPECT_TRUE(menu_choose(*preview, kPreviewPrintCommand));
    ASSERT_TRUE(wait_until([] { return preview_window() == nullptr && g_main.window->is_active(); }));
    std::filesystem::remove(pdf);
    set_save_file_responder({});
}

}  // namespace
