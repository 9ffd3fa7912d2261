// The main window on a real X server: the rubber band reaches the screen, and the return
// to the title page keeps the window's layout inside the screen.

#include <QTest>

#include <gtest/gtest.h>

#include "real_display_fixture.h"
#include "shell/commands.h"
#include "shell/title_page.h"
#include "view2d/graph_view.h"
#include "view3d/rotation_animation.h"

namespace {

// The screen pixels of the selection's marker colour along a row of the client area.
int markers_in_row(const QImage& screen, QWidget* client, int row, int left, int right) {
    int count = 0;
    for (int x = left; x <= right; ++x) {
        const QPoint at = client->mapToGlobal(QPoint(x, row));
        count += screen.valid(at) && (screen.pixel(at) & 0xFFFFFFu) == kMarkerColour;
    }
    return count;
}

TEST_F(RealDisplayTest, TheRubberBandIsOnTheScreenWhileDraggingAndAfterTheRelease) {
    start_shown();
    show_two_d_function();
    on_command(Command::mouse_select);
    process_events(200);
    QWidget* client = main_client();
    const int top = g_screen_view.toolbar_height + 150, bottom = top + 200;
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(300, top));
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(client, QPoint(300 + 30 * step, top + 20 * step));
    process_events(200);
    // The band's dotted top and bottom edges: every other pixel of the 300 between the corners.
    QImage screen = screen_image();
    EXPECT_GT(markers_in_row(screen, client, top, 300, 600), 100);
    EXPECT_GT(markers_in_row(screen, client, bottom, 300, 600), 100);

    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(600, bottom));
    process_events(200);
    ASSERT_TRUE(g_screen_view.has_selection());
    screen = screen_image();
    EXPECT_GT(markers_in_row(screen, client, top, 300, 600), 100);
    EXPECT_GT(markers_in_row(screen, client, bottom, 300, 600), 100);
}

TEST_F(RealDisplayTest, ReturningToTheTitlePageKeepsTheLayoutOfTheStart) {
    start_shown();
    Window& main = *g_main.window;
    const Rect frame = main.frame_rect();
    const int height = main.client_height();
    const Rect two_d_button = main.control_rect(Command::two_d_button);
    show_two_d_function();
    on_command(Command::return_to_title);
    process_events(500);

    EXPECT_EQ(main.frame_rect().y, frame.y);
    EXPECT_EQ(main.frame_rect().height, frame.height);
    EXPECT_EQ(main.client_height(), height);
    EXPECT_EQ(main.control_rect(Command::two_d_button).y, two_d_button.y);
    // The horizontal scroll bar lies inside the client area, and the client inside the screen.
    const Rect bar = main.control_rect(kHorizontalScrollBar);
    EXPECT_TRUE(main.visible(kHorizontalScrollBar));
    EXPECT_LE(bar.y + bar.height, main.client_height());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(main.frame_rect().y + main.frame_rect().height, screen.bottom() + 1);
}

TEST_F(RealDisplayTest, TheCaptionButtonsOfATurnLeaveTheWindowMaximizedInPlace) {
    start_shown();
    Window& main = *g_main.window;
    auto* frame = static_cast<QWidget*>(main.native_widget());
    const WId native = frame->winId();
    const Rect before = main.frame_rect();
    // A turn takes the caption buttons away and asks for the maximized window; its end and
    // every change of the rotation's controls give them back.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        main.set_frame_buttons(false, false, false);
        view3d::g_rotation_host.maximise();
        process_events(150);
        EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(main.is_maximized());
        main.set_frame_buttons(true, true, true);
        main.set_frame_buttons(true, true, true);
        view3d::g_rotation_host.maximise();
        process_events(150);
        EXPECT_TRUE(main.is_maximized());
    }
    // The same native window all along, never hidden, maximized where it was.
    EXPECT_EQ(frame->winId(), native);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    const Rect after = main.frame_rect();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_GE(after.y, 0);
}

}  // namespace
