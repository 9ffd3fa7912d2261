/*
 * Joins the screen view, the dialogs and the history to the one main window. create_main_window
 * first fills the view's host and the dialogs' services, then makes the window, whose init event
 * runs on_create; from there main_window_procedure passes events to the 2D view, the 3D view or
 * the command handler. g_main.window is the shared state: it is null before on_create and after
 * on_destroy, and the callbacks test it. Closing and the end of the desktop session share a stored
 * text of the entries, so that a settled question is not repeated.
 */
#include "shell/main_window.h"

#include "analysis/curve_data.h"
#include "dialogs/coordinate_information_dialog.h"
#include "dialogs/main_window_services.h"
#include "history/entry_history.h"
#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/frame_window.h"
#include "platform/menu.h"
#include "platform/mouse_hook.h"
#include "platform/screen.h"
#include "platform/toolbar.h"
#include "shell/commands.h"
#include "shell/entries_saving.h"
#include "shell/help.h"
#include "shell/mode_states.h"
#include "shell/rotation_window.h"
#include "shell/three_d_window.h"
#include "shell/title_page.h"
#include "view2d/graph_view.h"
#include "view2d/selection.h"
#include "view2d/zoom_scroll.h"
#include "view3d/rotation_animation.h"
#include "view3d/three_d_graph.h"

// Its window pointer is set by on_create and cleared by on_destroy; code that can run outside that
// span has to test it.
MainWindow g_main;

namespace {

int bar_of(bool vertical) { return vertical ? kVerticalScrollBar : kHorizontalScrollBar; }

// Runs `act` on the main window while it exists: the view may ask for repaints and scroll
// bars before the window is made and after it is gone.
template <typename Act>
void on_main_window(Act act) {
    // Without a window the action is dropped, not queued, so a caller that expects a result must
    // have a default ready.
    if (g_main.window) act(*g_main.window);
}

// The screen view reaches its window through these.
void install_view_host() {
    // The view keeps these functions for the whole run, so they look the window up through g_main
    // at each call and capture no pointer to it.
    GraphViewHost& host = g_screen_view.host;
    host.invalidate_rect = [](int left, int top, int right, int bottom, bool erase) {
        // The view gives edges and the window takes a size: left 10 and right 40 become x 10 and
        // width 30.
        on_main_window([&](Window& w) { w.invalidate({left, top, right - left, bottom - top}, erase); });
    };
    host.invalidate_window = [] { on_main_window([](Window& w) { w.invalidate(); }); };
    host.set_scroll_range = [](bool vertical, int page, int range_max, bool enabled) {
        const GraphView& view = g_screen_view;
        // The position is read from the view and not passed in, so the view's scroll offsets must
        // be up to date before it sets a range.
        int position = pixel_int(vertical ? view.scroll_y : view.scroll_x);
        on_main_window([&](Window& w) {
            w.set_scroll_bar(bar_of(vertical), 0, range_max, page, position);
            w.enable(bar_of(vertical), enabled);
        });
    };
    host.set_scroll_position = [](bool vertical, int position) {
        on_main_window([&](Window& w) { w.set_position(bar_of(vertical), position); });
    };
    host.move_scroll_bar = [](bool vertical, int x, int y, int width, int height) {
        on_main_window([&](Window& w) { w.move_control(bar_of(vertical), {x, y, width, height}); });
    };
    host.move_progress_bar = [](int x, int y, int width, int height) {
        on_main_window([&](Window& w) { w.move_control(kProgressBar, {x, y, width, height}); });
    };
    host.show_progress_bar = [](bool shown) { on_main_window([&](Window& w) { w.show(kProgressBar, shown); }); };
    host.set_progress = [](int percent) { on_main_window([&](Window& w) { w.set_position(kProgressBar, percent); }); };
    host.layout_buttons = layout_buttons;
    // The width argument is ignored: the toolbar is fitted to the window as it is now and then
    // measured. Without a window the height is 0.
    host.toolbar_height_for_width = [](int) {
        int height = 0;
        on_main_window([&](Window& w) {
            toolbar_fit_width(w);
            height = toolbar_height(w);
        });
        return height;
    };
    host.selection_cleared = state_selection_cleared;
    host.integral_shown_changed = [](bool shown) {
        on_main_window([&](Window& w) { menu_enable(w, Command::erase_integral, shown); });
    };
    host.setup_three_d = setup_three_d_view;
    host.draw_title_picture = [](double ratio) { draw_title_picture(g_main.title_picture, ratio); };
    host.selection_made = state_selection_made;
    host.zoom_changed = state_zoom;
    host.undo_stretch_available = [] {
        on_main_window([](Window& w) { menu_enable(w, Command::undo_stretch, true); });
    };
    host.set_hand_cursor = [](bool hand) { set_cursor(hand ? CursorShape::hand : CursorShape::arrow); };
    host.draw_on_window = [](const std::function<void(Surface&)>& draw) {
        on_main_window([&](Window& w) { w.draw_now(draw); });
    };
    host.show_selection_menu = [](int x, int y, int popup) {
        on_main_window([&](Window& w) {
            // Converts x and y in place; the menu is placed in screen coordinates, while the view
            // gives them relative to the window.
            w.client_to_screen(x, y);
            show_popup_menu(w, kSelectionMenu, popup, x, y);
        });
    };
    host.coordinate_information_open = [] { return find_window(g_coordinate_information_window) != nullptr; };
    host.open_coordinate_information_at = show_coordinate_information_at;
    host.three_d_full_screen = three_d_full_screen;
}

// The toolbar shown or hidden: its height is taken from or given back to the graph area,
// and the scroll bars and the progress bar follow it (the view's set_toolbar_shown).
void set_toolbar_shown(bool shown) {
    if (!g_main.window) return;
    Window& w = *g_main.window;
    GraphView& view = g_screen_view;
    // Asking for the present state does nothing; otherwise the height would be taken from the
    // graph area, or given back, twice.
    if (shown == (view.toolbar_shown != 0)) return;
    // The toolbar is visible whenever its height is measured: it is shown before the measuring
    // here, and hidden after it below. The buttons are laid out last, when the view has its new
    // area.
    if (shown) toolbar_show(w, true);
    view.set_toolbar_shown(shown, toolbar_height(w));
    if (!shown) toolbar_show(w, false);
    layout_buttons();
}

// The dialogs reach the main window through these.
void install_main_window_services() {
    // The table is filled before the window exists, so `window` is a function that reads g_main at
    // the time of the call and can return null.
    MainWindowServices& services = g_main_services;
    services.window = [] { return g_main.window; };
    services.graph_present = graph_present;
    services.state_entry = state_entry;
    services.state_2d = state_2d;
    services.state_equation = state_equation;
    services.state_3d = state_3d;
    services.update_grid_caption = update_grid_caption;
    services.second_function_added = second_function_added;
    services.erase_second_function = erase_second_function;
    services.set_integral_shown = set_integral_shown;
    services.release_three_d_graph = release_three_d_graph;
    services.set_toolbar_shown = set_toolbar_shown;
    services.show_help = [](int topic, const char* anchor) { show_help(topic, anchor); };
}

void on_create(Window& w) {
    // Set first, because the steps below can come back through the view's host, which does nothing
    // while this is null.
    g_main.window = &w;
    GraphView& view = g_screen_view;
    view.scroll_bar_thickness = scroll_bar_width();
    // The surface has the size of the screen and not of the window, so it depends on the display
    // and is made anew on display_change.
    view.create_surface(screen_width(), screen_height());
    create_toolbar(w, kToolbarTable);
    view.toolbar_shown = 1;
    // Read after create_toolbar, since there is nothing to measure before it. The view needs it to
    // place the graph area below the toolbar.
    view.toolbar_height = toolbar_height(w);
    install_three_d_host();
    install_rotation_host();
    // Needs the menu and the toolbar in place, because it sets the states of both.
    state_title_page();
    // Nothing is unsaved before the first new entry; the history tells when there is.
    menu_enable(w, Command::save_new_entries, false);
    g_history.unsaved_changes_listener = [](bool unsaved) {
        if (g_main.window) menu_enable(*g_main.window, Command::save_new_entries, unsaved);
    };
}

// Takes down what on_create and start_up built, users before the things they use: the hooks go
// before the tooltips they show, and the window pointer is cleared near the end.
void on_destroy() {
    end_rotation_with_window();
    // track_tooltips dereferences graph_tooltip without a test, so its hook must be gone before
    // the tooltips are reset below.
    remove_mouse_hook(g_main.mouse_hook);
    remove_mouse_hook(g_main.tracking_hook);
    g_main.mouse_hook = g_main.tracking_hook = 0;
    // g_history outlives the window; without this a later change would still call into the menu
    // code.
    g_history.unsaved_changes_listener = nullptr;
    g_curves.function.clear();
    g_curves.function_count = 0;
    view3d::release_surface();
    g_screen_view.destroy_surface();
    // The view points at g_main.title_picture and does not own it, so the pointer is dropped
    // before the picture is released.
    g_screen_view.title_picture = nullptr;
    g_main.title_picture.release();
    g_main.graph_tooltip.reset();
    g_main.button_tooltip.reset();
    g_main.window = nullptr;
    // Ends run_message_loop; the 0 becomes the exit code of a normal run.
    quit_message_loop(0);
}

// Minimizing and leaving the maximized state are refused in the 3D full-screen state; on
// the title page the window stays maximized while it is the active one (a double click on
// the caption comes as a restore too).
std::intptr_t on_system_command(Window& w, SystemCommand command) {
    // Returning 1 refuses the command, 0 lets it take its usual course.
    if (command == SystemCommand::minimize && three_d_full_screen()) return 1;
    if (command == SystemCommand::restore && three_d_full_screen()) return 1;  // a double click on the caption
    if (command == SystemCommand::restore && current_mode() == Mode::title_page && w.is_active()) return 1;
    return 0;
}

// Screen readers describe the graph by its title line, as the picture shows it.
void describe_graph(Window& w) {
    // Starts as an empty string, so the title page and an empty graph clear the description left
    // by an earlier graph.
    char title[2 * kMaxTypedLength + 16] = "";
    if (function_shown() || equation_shown() || g_screen_view.three_d_graph)
        g_screen_view.title_text(title, sizeof title);
    w.set_description(title);
}

}  // namespace

// Most cases hand the event on at once. Those that test something first do so because the event
// can arrive in a mode, or during a 3D turn, where its handler must not run.
std::intptr_t main_window_procedure(Window& w, const Event& e) {
    GraphView& view = g_screen_view;
    switch (e.kind) {
        case EventKind::init: on_create(w); return 0;
        case EventKind::display_change: view.recreate_surface(screen_width(), screen_height()); return 0;
        case EventKind::destroy: on_destroy(); return 0;
        case EventKind::size: view.on_resize(e.width, e.height); return 0;
        case EventKind::set_focus:
            // The repaint asked for below may be a long drawing when there is a function or an
            // equation, so the progress bar is made ready before it.
            if (function_shown() || equation_shown()) {
                w.show(kProgressBar, true);
                view.progress_while_drawing = 1;
            }
            w.invalidate();
            return 0;
        case EventKind::paint:
            // The 3D painter gets the damaged rectangle as edges (x 10 and width 30 give left 10,
            // right 40); the 2D painter gets the surface alone.
            if (current_mode() == Mode::three_d)
                view3d::paint_3d(*e.surface, {e.x, e.y, e.x + e.width, e.y + e.height});
            else view.paint_2d(*e.surface);
            describe_graph(w);
            return 0;
        // quit_program asks about the entries and destroys the window itself, so nothing else is
        // done for a close.
        case EventKind::close: quit_program(); return 1;
        case EventKind::tooltip_text: *e.reply = toolbar_text(e.id); return 0;
        case EventKind::context_menu: {
            // An empty page name means that the button has no help, and the click is then ignored.
            std::string page = button_help_page(e.id);
            if (!page.empty()) show_help_page_or_ask(page);
            return 0;
        }
        case EventKind::command: on_command(e.id); return 0;
        case EventKind::scroll:
            // Without a graph there is nothing to move, end_scroll brings no new position, and a
            // running 3D turn must not have its view shifted under it.
            if (!graph_present() || e.scroll == ScrollCode::end_scroll || view3d::turn_running()) return 0;
            graph_scroll(e.id == kVerticalScrollBar, e.scroll, e.value);
            return 0;
        case EventKind::mouse_move:
        case EventKind::left_down:
        case EventKind::left_up:
        case EventKind::right_up:
        case EventKind::wheel:
            // The five mouse events share this test: while a 3D turn runs they are dropped, not
            // kept for later.
            if (!view3d::turn_running()) graph_mouse_event(e);
            return 0;
        case EventKind::system_command: return on_system_command(w, e.system);
        case EventKind::user:
            // One user message reports the end of the drawing process; any other number goes to
            // the rotation.
            if (e.id == kDrawingProcessDoneMessage) view3d::end_drawing_process();
            else on_rotation_message(e.id);
            return 0;
        default: return 0;
    }
}

bool create_main_window() {
    // Both tables must be filled before create_frame_window, because on_create already uses the
    // view and sets the mode's state.
    install_view_host();
    install_main_window_services();
    FrameWindowSpec spec;
    spec.title = "QUORVANE";
    spec.procedure = main_window_procedure;
    spec.procedure_name = "Main Window Procedure";
    spec.menu = kMainMenu;
    spec.accelerators = kAcceleratorTable;
    spec.icon = kProgramIcon;
    return create_frame_window(spec) != nullptr;
}

// Stores the entries' text once they are written or declined. If the user then adds an entry, the
// text made in quit_program differs from the stored one and the question comes again.
void end_of_session(bool may_ask) {
    if (save_entries_at_session_end(g_history, may_ask) == SaveOutcome::failed) {
        // After a failed write nothing counts as settled, so closing the program gives the user
        // another chance to save.
        g_main.entries_settled_at_session_end.reset();
    } else {
        g_main.entries_settled_at_session_end = format_entries(g_history);
    }
}

void quit_program() {
    // The close that ends the desktop session does not ask again what its start answered.
    const bool settled = g_main.entries_settled_at_session_end == format_entries(g_history);
    // An empty optional is never equal to a string, so a close without an earlier session end
    // comes here every time.
    if (!settled) save_entries_and_report(g_history, SaveMode::ask);
    // The destroy event runs on_destroy, which releases the window's parts and ends the message
    // loop.
    if (g_main.window) g_main.window->destroy();
}
