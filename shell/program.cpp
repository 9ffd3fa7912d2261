/*
 * Runs the program from the first window to the exit code. run_program shows an inherited fault
 * report, installs the fault handlers, and then runs start_up and the message loop under the
 * guard. start_up builds the window's parts in an order that matters: controls and title picture,
 * then tooltips, then the mouse hooks that use them, and the entries last. While the loop runs,
 * track_tooltips gets the mouse events from its hook and picks the tooltip by the current mode.
 */
#include "shell/program.h"

#include "packaging/program_identity.h"
#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/mouse_hook.h"
#include "platform/screen.h"
#include "platform/thread.h"
#include "platform/toolbar.h"
#include "shell/guard.h"
#include "shell/help.h"
#include "shell/loading_dialog.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "shell/three_d_window.h"
#include "shell/title_page.h"
#include "view2d/equation_hit_test.h"
#include "view2d/graph_view.h"
#include "view2d/hit_test.h"

namespace {

// Empty text means nothing was hit; the callers have hidden the old tooltip before, so it then
// stays away.
void show_tooltip(const std::string& text, const MouseHookEvent& e) {
    if (!text.empty()) g_main.graph_tooltip->show(text, e.screen_x, e.screen_y);
}

}  // namespace

void track_tooltips(const MouseHookEvent& e) {
    // The hook also sees events of other windows, such as dialogs, and the window may be gone
    // already; the handle comparison lets just the main window's own moves through.
    if (e.kind != EventKind::mouse_move || !g_main.window || e.window != g_main.window->handle()) return;
    // Only the client area itself: a button or the toolbar hides what lies under it.
    if (e.control != 0) return;
    Window& w = *g_main.window;
    const GraphView& view = g_screen_view;
    const int top = toolbar_height(w);
    // Window coordinates start above the toolbar, graph coordinates below it: with a toolbar 40
    // high, y 100 is tested as 60, and a y under 40 is no graph point.
    if (e.y < top) return;
    // A repeated event at the same point would hide the tooltip and show it again. The starting
    // value of -10, -10 lies outside the window, so the first move passes.
    if (e.x == g_main.last_mouse_x && e.y == g_main.last_mouse_y) return;
    const bool dragging = (e.buttons & Buttons::left) != 0;
    std::string text;
    switch (current_mode()) {
        case Mode::two_d:
            g_main.graph_tooltip->hide();
            if (view.tooltips_on && !dragging && graph_hit_test_2d(e.x, e.y - top, text)) show_tooltip(text, e);
            break;
        case Mode::equation:
            // Returns before the last position is stored, so the skipped point does not count as
            // tested.
            if (!view.tooltips_on) return;
            g_main.graph_tooltip->hide();
            if (!dragging && equation_hit_test(e.x, e.y - top, text)) show_tooltip(text, e);
            break;
        case Mode::three_d:
            if (!three_d_grid_tooltips_on()) return;
            g_main.graph_tooltip->hide();
            if (hit_test_3d(e.x, e.y - top, text)) show_tooltip(text, e);
            break;
        case Mode::title_page:
        case Mode::no_graph: {
            g_main.graph_tooltip->hide();
            // The title page has no curves to test against, so the colour under the mouse selects
            // the text. A negative value means that no pixel could be read.
            std::int64_t colour = w.pixel(e.x, e.y);
            if (colour >= 0) show_tooltip(title_tooltip_for_colour(static_cast<Colour>(colour)), e);
            break;
        }
    }
    g_main.last_mouse_x = e.x;
    g_main.last_mouse_y = e.y;
}

bool start_up() {
    set_application_identity(kApplicationId, kProgramVersion, kProgramIcon);
    // On success on_create has already set g_main.window, which the next line dereferences.
    if (!create_main_window()) return false;
    Window& w = *g_main.window;
    GraphView& view = g_screen_view;
    const int sb = scroll_bar_width();
    w.create_control(ControlKind::vertical_scroll_bar, kVerticalScrollBar, "", {0, 0, sb, 100});
    w.create_control(ControlKind::horizontal_scroll_bar, kHorizontalScrollBar, "", {0, 0, 100, sb});

    view.scroll_x = view.scroll_y = 0;
    // A margin is left on both sides: a client width of 1000 and a margin of 20 give a canvas of
    // 960.
    view.canvas_width = view.client_width - 2 * view.margin_x;
    view.canvas_height = view.client_height - 2 * view.margin_y;
    w.show_maximized();

    // Made after the window is maximized, so that it is placed by the final size. Half its 400 is
    // taken off the middle: a client width of 1000 puts it from 300 to 700.
    w.create_control(ControlKind::progress_bar, kProgressBar, "",
                     {pixel_int(view.client_width / 2 - 200),
                      pixel_int(view.toolbar_height + view.client_height - view.margin_y / 2 - 5), 400, 20});

    draw_title_picture(g_main.title_picture);
    // The view keeps a pointer into g_main; on_destroy clears it before the picture is released.
    view.title_picture = &g_main.title_picture;
    create_title_buttons();
    layout_buttons();

    w.show(kProgressBar, false);
    view.progress_while_drawing = 1;
    w.set_range(kProgressBar, 0, 100);

    // Must come before the hooks, since a mouse move can reach track_tooltips as soon as its hook
    // is installed.
    create_tooltip_windows();
    // The Help button of the program's message boxes opens the box's topic.
    set_message_box_help([](int topic) { show_help(topic); });
    g_main.mouse_hook = install_mouse_hook("Mouse Hook Procedure", mouse_hook);
    g_main.tracking_hook = install_mouse_hook(kMainProcedureName, track_tooltips);
    w.invalidate(true);

    // The dialog and its question need the finished window as owner. The session-end handler is
    // installed after it, so that handler never sees a half-read history.
    load_entries_at_start(&w);
    // The end of the desktop session saves the new entries as Exit does.
    g_main.entries_settled_at_session_end.reset();
    set_session_end_handler([](bool may_ask) {
        // The session manager's call does not come through the window procedure, so it needs a
        // guard of its own; the window may also be gone by then.
        run_guarded("Main Window Procedure", [may_ask] {
            if (g_main.window) end_of_session(may_ask);
            return std::intptr_t{0};
        });
    });
    set_cursor(CursorShape::arrow);
    w.bring_to_front();  // the keyboard goes back to the main window, also without a window manager
    return true;
}

// Returns 1 when start_up fails and the message loop's code otherwise.
int run_program(int argc, char** argv) {
    // A copy started after a fault shows the report of the one before first.
    show_inherited_error_report(argc, argv);
    install_fault_translator();
    std::intptr_t code = run_guarded(kMainProcedureName, [] {
        if (!start_up()) return std::intptr_t{1};
        return static_cast<std::intptr_t>(run_message_loop());
    });
    // Leaving main destroys the global objects, so the worker threads must have finished before
    // this returns.
    wait_for_workers();
    return static_cast<int>(code);
}
