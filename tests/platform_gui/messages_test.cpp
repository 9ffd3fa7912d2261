// Posted messages from worker threads, timers, mouse hooks, tooltips and context menus.

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/menu.h"
#include "platform/mouse_hook.h"
#include "platform/post_message.h"
#include "platform/thread.h"
#include "platform/tooltip.h"

namespace {

// Checks event paths that run outside the direct call: messages posted by worker threads, timers,
// pointer hooks, a delayed tooltip and a popup menu answered by a callback. Except in the tooltip
// test, handlers record what they receive in locals captured by reference, which the test compares
// afterwards. Posted and timed work arrives only while process_events runs the event loop, so a
// pump comes before those checks. Windows are destroyed and hooks or responders removed before the
// captured locals go out of scope.
constexpr int kAllControls = 9001;
constexpr int kDone = kUserMessage + 5;

TEST(MessagesTest, WorkersPostToTheirDialogAndMessagesToClosedWindowsAreDropped) {
    std::vector<std::intptr_t> received;
    Window* dialog = create_dialog(
        kAllControls,
        [&](Window&, const Event& e) -> std::intptr_t {
            if (e.kind == EventKind::user && e.id == kDone) received.push_back(e.wparam);
            return 0;
        },
        "Test Dialog Procedure");
    ASSERT_NE(dialog, nullptr);
    WindowHandle handle = dialog->handle();
    for (int worker = 0; worker < 4; ++worker) {
        // The thread gets copies of the handle and its own number: the loop variable moves on
        // while the worker runs, and the Window itself is not touched off the GUI thread.
        start_worker([handle, worker] {
            for (int step = 0; step < 25; ++step) {
                post_message(handle, kDone, worker * 100 + step);
                post_progress(handle, 1013, step);
            }
        });
    }
    // With the workers finished, every post has been made before the pump starts; 4 workers times
    // 25 steps gives the 100 expected below.
    wait_for_workers();
    process_events(20);
    EXPECT_EQ(received.size(), 100u);
    // The workers interleave, but each one posts its steps in rising order, so the last progress
    // message of all is some worker's step 24.
    EXPECT_EQ(dialog->position(1013), 24);

    dialog->destroy();
    // Only the handle value is used from here on, since the dialog is gone. The count staying at
    // 100 shows that the 7 never reached the handler.
    start_worker([handle] { post_message(handle, kDone, 7); });
    wait_for_workers();
    process_events(20);
    EXPECT_EQ(received.size(), 100u);
    EXPECT_EQ(send_message(handle, kDone, 1), 0);
}

TEST(MessagesTest, TimersTickUntilStopped) {
    int ticks = 0;
    Window* dialog = create_dialog(
        kAllControls,
        [&](Window& w, const Event& e) -> std::intptr_t {
            if (e.kind == EventKind::init) w.start_timer(1, 5);
            // The short circuit counts only ticks of timer 1, and the third one stops the timer
            // from inside its own handler. The later pump lasts far longer than three ticks need,
            // so a timer still running would push the count past 3.
            if (e.kind == EventKind::timer && e.id == 1 && ++ticks == 3) w.stop_timer(1);
            return 0;
        },
        "Test Dialog Procedure");
    ASSERT_NE(dialog, nullptr);
    process_events(100);
    EXPECT_EQ(ticks, 3);
    dialog->destroy();
    process_events();
}

TEST(MessagesTest, MouseHooksSeeTheWindowAndControlUnderThePointer) {
    FrameWindowSpec spec;
    spec.procedure_name = "Main Window Procedure";
    spec.width = 400;
    spec.height = 300;
    spec.procedure = [](Window&, const Event&) -> std::intptr_t { return 0; };
    Window* w = create_frame_window(spec);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->create_control(ControlKind::button, 117, "web", {200, 100, 60, 40}));
    w->show_window(true);
    process_events(10);

    std::vector<MouseHookEvent> seen;
    int hook = install_mouse_hook("Mouse Hook Procedure", [&](const MouseHookEvent& e) { seen.push_back(e); });
    auto* client =
        static_cast<QWidget*>(w->native_widget())->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(client, nullptr);
    QWidget* central = static_cast<QMainWindow*>(w->native_widget())->centralWidget();
    QTest::mouseMove(central, QPoint(50, 60));
    QWidget* button = central->childAt(210, 110);
    ASSERT_NE(button, nullptr);
    // The hook reports client coordinates, not the button's own: (5, 5) inside a button placed at
    // (200, 100) is expected as (205, 105), with the button's number as the control.
    QTest::mouseClick(button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    remove_mouse_hook(hook);
    QTest::mouseMove(central, QPoint(70, 80));

    bool moved = false, released = false;
    for (const MouseHookEvent& e : seen) {
        // Control 0 means that the pointer was over the bare client area.
        if (e.kind == EventKind::mouse_move && e.x == 50 && e.y == 60 && e.window == w->handle() && e.control == 0)
            moved = true;
        if (e.kind == EventKind::right_up && e.control == 117 && e.x == 205 && e.y == 105) released = true;
        EXPECT_FALSE(e.x == 70 && e.y == 80);  // after the hook went away
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(released);
    w->destroy();
    process_events();
}

TEST(MessagesTest, TooltipAppearsAfterItsDelayAndHidesAfterItsTime) {
    Tooltip tip(60, 10, 0);
    tip.show("Click Here To Begin", 100, 100);
    EXPECT_EQ(tip.text(), "Click Here To Begin");
    EXPECT_FALSE(tip.on_screen());
    // The two pumps straddle the tooltip's lifetime: the first ends after it has appeared but
    // before it hides, the second runs past its end, which also clears the text.
    process_events(30);
    EXPECT_TRUE(tip.on_screen());
    process_events(100);
    EXPECT_FALSE(tip.on_screen());
    EXPECT_EQ(tip.text(), "");
}

TEST(MessagesTest, ContextMenusAreAnsweredByTheResponder) {
    std::vector<int> offered;
    // The responder stands in for the user, and its return value counts as the chosen command. It
    // stays installed until an empty one replaces it, which must happen while the captured list
    // still exists.
    set_popup_menu_responder([&](int table, int popup, const std::vector<int>& commands) {
        EXPECT_EQ(table, 9101);
        EXPECT_EQ(popup, 2);
        offered = commands;
        return 40052;
    });
    std::vector<int> commands;
    FrameWindowSpec spec;
    spec.procedure_name = "Main Window Procedure";
    spec.procedure = [&](Window&, const Event& e) -> std::intptr_t {
        if (e.kind == EventKind::command) commands.push_back(e.id);
        return 0;
    };
    Window* w = create_frame_window(spec);
    ASSERT_NE(w, nullptr);
    // Graying 40046 leaves 40052 as the only command offered. The choice comes back as the return
    // value and also reaches the window as a command event.
    EXPECT_EQ(show_popup_menu(*w, 9101, 2, 10, 10, false, {40046}), 40052);
    set_popup_menu_responder({});
    EXPECT_EQ(offered, (std::vector<int>{40052}));  // Stretch was grayed
    EXPECT_EQ(commands, (std::vector<int>{40052}));
    w->destroy();
    process_events();
}

}  // namespace
