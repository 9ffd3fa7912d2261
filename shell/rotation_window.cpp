/*
 * Connects the rotation of the 3D graph with the main window in both directions.
 * install_rotation_host gives the rotation callbacks for painting and for the buttons, and
 * rotation_command passes the user's commands on to it. The callbacks meant for the turn's worker
 * only post messages; these come back through on_rotation_message, where the frame is taken or the
 * turn is ended. show_controls changes the whole window between a running turn and one at rest.
 */
#include "shell/rotation_window.h"

#include "dialogs/main_window_commands.h"
#include "dialogs/rotation_dialog.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "shell/three_d_window.h"
#include "shell/title_page.h"
#include "view2d/graph_view.h"
#include "view3d/rotation.h"
#include "view3d/rotation_animation.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

using view3d::RotationControls;

// Positions 0 to 7 of the main menu, File to Help; it has to agree with the entry positions in
// shell/mode_states.cpp.
constexpr int kMenuEntries = 8;
constexpr int kShadingOffPicture = 180;
constexpr int kShadingOnPicture = 181;
constexpr int kTurnButtons[] = {Command::stop_rotation, Command::resume_rotation, Command::return_rotation,
                                Command::move_back, Command::move_forward};

// Sets all five turn buttons, not just the listed ones: a list with only return_rotation shows
// that one and hides and disables the other four. An empty list hides them all.
void show_buttons(std::initializer_list<int> shown) {
    Window& w = *g_main.window;
    for (int button : kTurnButtons) {
        bool visible = false;
        for (int s : shown) visible |= s == button;
        w.show(button, visible);
        w.enable(button, visible);
    }
}

// While a turn runs only Stop can be used: the menus, the toolbar and the caption buttons
// wait for its end.
void show_running() {
    Window& w = *g_main.window;
    for (int entry = 0; entry < kMenuEntries; ++entry) menu_enable_top(w, entry, false);
    for (int command : toolbar_entries(w))
        if (command != 0) toolbar_enable(w, command, false);
    w.set_frame_buttons(false, false, false);
    show_buttons({Command::stop_rotation});
    w.show(Command::shading, true);
    w.enable(Command::shading, false);
    w.set_picture(Command::shading, kShadingOnPicture);  // the shading comes back at the turn's end
}

void show_controls(RotationControls controls) {
    if (!g_main.window) return;
    Window& w = *g_main.window;
    // Handled apart and left early, because state_3d below would enable the menus and the toolbar
    // again in the middle of the turn.
    if (controls == RotationControls::running) {
        show_running();
        layout_buttons();
        return;
    }
    w.set_frame_buttons(true, true, true);
    // Must come before the switch: it ends by hiding the turn buttons, so buttons shown earlier
    // would vanish again. It also brings back the menus and toolbar that show_running grayed.
    state_3d();
    switch (controls) {
        case RotationControls::stopped:
            show_buttons(
                {Command::resume_rotation, Command::return_rotation, Command::move_back, Command::move_forward});
            break;
        case RotationControls::still: show_buttons({Command::return_rotation}); break;
        default: show_buttons({}); break;
    }
    // Stopped, the single-degree steps stand where the shading button does.
    w.show(Command::shading, controls != RotationControls::stopped);
    w.enable(Command::shading, true);
    // show_running put up the On picture whatever the setting was, so the picture is taken from
    // the setting again here.
    w.set_picture(Command::shading, view3d::g_three_d_settings.shading ? kShadingOnPicture : kShadingOffPicture);
    layout_buttons();
}

void repaint_graph_area() {
    if (!g_main.window) return;
    Window& w = *g_main.window;
    const int top = g_screen_view.toolbar_height;
    // Leaves the toolbar out: with a client area of 1000 by 700 and a toolbar of 30, the rectangle
    // starts at y 30 and is 670 high.
    w.invalidate({0, top, w.client_width(), w.client_height() - top});
    w.repaint_now();
}

}  // namespace

void install_rotation_host() {
    view3d::RotationHost& host = view3d::g_rotation_host;
    // Copied into the worker callbacks, so they never read g_main from another thread. Without a
    // window the handle would be empty and the turn's messages would have no target.
    const WindowHandle main = g_main.window ? g_main.window->handle() : WindowHandle{};
    host.maximise = [] {
        if (g_main.window && !g_main.window->is_maximized()) g_main.window->show_maximized();
    };
    host.controls = show_controls;
    host.repaint_graph_area = repaint_graph_area;
    // Turns edges into position and size: left 10 and right 110 give a width of 100.
    host.repaint_area = [](const SurfaceRect& area) {
        if (g_main.window)
            g_main.window->repaint_now({area.left, area.top, area.right - area.left, area.bottom - area.top});
    };
    host.repaint_window = [] {
        if (g_main.window) g_main.window->invalidate();
    };
    // Looks up the other host's callback at the time of the call, so it does not matter which of
    // the two hosts is installed first.
    host.close_hint = [] {
        if (view3d::g_three_d.host.close_hint) view3d::g_three_d.host.close_hint();
    };
    // From the turn's worker: post only.
    host.frame_ready = [main] { post_message(main, kTurnFrameMessage); };
    host.turn_ended = [main] { post_message(main, kTurnEndedMessage); };
}

void rotation_command(int command) {
    switch (command) {
        // The case of the letter carries the direction: capital for right, small for left.
        case Command::rotate_right: view3d::rotate_command('Z'); return;
        case Command::rotate_left: view3d::rotate_command('z'); return;
        case Command::stop_rotation: view3d::stop_rotation(); return;
        case Command::resume_rotation: view3d::resume_rotation(); return;
        case Command::return_rotation: view3d::return_rotation(); return;
        case Command::move_back: view3d::step_rotation(-1); return;
        case Command::move_forward: view3d::step_rotation(+1); return;
        case Command::rotation_dialog:
            // A request for the dialog during a turn is dropped, not kept for later.
            if (!view3d::turn_running()) run_rotation_dialog();
            return;
        default: return;
    }
}

bool on_rotation_message(int number) {
    switch (number) {
        case kTurnFrameMessage: view3d::take_turn_frame(); return true;
        case kTurnEndedMessage: view3d::end_turn(); return true;
        default: return false;
    }
}

void end_rotation_with_window() { view3d::abandon_turn(); }
