/*
 * Joins the 3D graph to the main window: its commands, its tooltips, its buttons and the services
 * a drawing needs from the window. install_three_d_host fills the graph's host with callbacks, and
 * those used by the drawing worker only post to the window. A drawing shown row by row grays all
 * commands at its start, and g_commands_grayed carries that fact to its end, where they are
 * restored. Commands enter through three_d_command, which passes on to the rotation what it does
 * not handle itself.
 */
#include "shell/three_d_window.h"

#include "dialogs/main_window_commands.h"
#include "dialogs/three_d_tooltip_message.h"
#include "formula/display_settings.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "shell/rotation_window.h"
#include "shell/title_page.h"
#include "view2d/graph_view.h"
#include "view3d/projection.h"
#include "view3d/rotation.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

// The shading button's pictures.
constexpr int kShadingOffPicture = 180;
constexpr int kShadingOnPicture = 181;

// All six are enabled and disabled together; which of them can be seen is decided separately.
constexpr int kThreeDButtons[] = {Command::stop_rotation, Command::resume_rotation, Command::return_rotation,
                                  Command::shading,       Command::move_back,       Command::move_forward};

// The main menu's top-level entries.
constexpr int kMenuEntries = 8;

// While a drawing is shown row by row every command waits for it.
bool g_commands_grayed = false;

void gray_commands() {
    Window& w = *g_main.window;
    for (int entry = 0; entry < kMenuEntries; ++entry) menu_enable_top(w, entry, false);
    for (int command : toolbar_entries(w))
        if (command != 0) toolbar_enable(w, command, false);
    for (int button : kThreeDButtons) w.enable(button, false);
    // Tells drawing_finished that there is something to restore.
    g_commands_grayed = true;
}

void open_hint() {
    // Only one hint at a time: while the stored handle still leads to a window, a second request
    // does nothing.
    if (!g_main.window || find_window(g_main.three_d_tooltip_message)) return;
    Window* hint = open_three_d_tooltip_message(g_main.window, g_screen_view.toolbar_height);
    if (hint != nullptr) g_main.three_d_tooltip_message = hint->handle();
}

void close_hint() {
    // The hint is kept as a handle and looked up on each use, so one that is already gone is
    // simply not found and no stale pointer is used.
    if (Window* hint = find_window(g_main.three_d_tooltip_message)) hint->destroy();
    g_main.three_d_tooltip_message = {};
}

}  // namespace

void install_three_d_host() {
    view3d::ThreeDHost& host = view3d::g_three_d.host;
    const WindowHandle main = g_main.window ? g_main.window->handle() : WindowHandle{};
    host.drawing_started = [](bool row_by_row) {
        if (row_by_row && g_main.window) gray_commands();
    };
    host.drawing_finished = [] {
        // Drawings that were not shown row by row grayed nothing, so their end must not reset the
        // commands.
        if (!g_commands_grayed || !g_main.window) return;
        g_commands_grayed = false;
        // Not state_3d, which would also clear the selection and hide the rotation buttons.
        state_3d_items();
        for (int button : kThreeDButtons) g_main.window->enable(button, true);
    };
    host.open_hint = open_hint;
    host.close_hint = close_hint;
    host.shading_picture = [](bool on) {
        if (g_main.window) g_main.window->set_picture(Command::shading, on ? kShadingOnPicture : kShadingOffPicture);
    };
    host.buttons_available = [](bool available) {
        if (!g_main.window) return;
        for (int button : kThreeDButtons) g_main.window->enable(button, available);
        // Paints at once, so the buttons' new look does not wait for the message loop.
        g_main.window->repaint_now();
    };
    // From the drawing worker: post only.
    host.worker_repaint = [main] { post_invalidate(main); };
    // Uses the copied handle, so the worker never reads g_main.window, which belongs to the main
    // thread.
    host.worker_progress = [main](int percent) { post_progress(main, kProgressBar, percent); };
    host.worker_done = [main] { post_message(main, kDrawingProcessDoneMessage); };
}

void three_d_command(int command) {
    // rotation_command does not test the mode itself, so this line keeps its commands out of the
    // other modes when they come through here.
    if (current_mode() != Mode::three_d) return;
    switch (command) {
        case Command::shading: view3d::toggle_shading(); return;
        case Command::drawing_process: view3d::start_drawing_process(); return;
        default: rotation_command(command); return;
    }
}

void three_d_zoom(int command) {
    view3d::zoom_3d(command);
    // Each step can reach or leave a zoom limit, so the items are set anew from the zoom after the
    // step.
    state_zoom_3d();
}

void three_d_grid_switch() {
    view3d::switch_grid();
    update_grid_caption();
}

bool three_d_grid_tooltips_on() { return g_grid.tooltips == 'y'; }

// On false the text is left as it was. The position counts from below the toolbar, as
// track_tooltips passes it.
bool hit_test_3d(int x, int y, std::string& text) {
    const std::optional<std::string> tooltip = view3d::edge_tooltip(x, y);
    if (!tooltip) return false;
    text = *tooltip;
    return true;
}

void release_three_d_graph() {
    view3d::release_surface();
    show_three_d_buttons(false);
    // Sets the Off picture directly, without asking the shading setting.
    if (g_main.window) g_main.window->set_picture(Command::shading, kShadingOffPicture);
}

void setup_three_d_view() {
    view3d::ThreeDGraph& graph = view3d::g_three_d;
    // Without grid data nothing changes, and the old canvas is kept too. Otherwise it is dropped
    // before the view is set up anew from the grid.
    if (graph.grid.empty()) return;
    graph.canvas.reset();
    view3d::setup_view(graph.grid);
    view3d::show_surface(false);
}

bool three_d_full_screen() { return view3d::g_rotation.animation_running; }

// Showing brings up the shading button alone and hides the five rotation buttons, even those
// visible before; show_controls in shell/rotation_window.cpp shows the ones it needs afterwards.
// With false all six are hidden and no new layout is made.
void show_three_d_buttons(bool shown) {
    if (!g_main.window) return;
    Window& w = *g_main.window;
    // The rotation's buttons come with the rotation.
    for (int button : kThreeDButtons) w.show(button, shown && button == Command::shading);
    if (shown) layout_buttons();
}
