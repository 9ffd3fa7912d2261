/*
 * Works out the mode from the values held by the views and puts the main menu and the toolbar into
 * the state that belongs to it. state_of_current_mode picks one of the mode functions; each sets
 * the top-level entries first, then the single items and the toolbar buttons. The graph modes also
 * go through start_graph_mode, which drops a selection and returns to Move Screen. The functions
 * for selection, zoom and grid change a few items on top of a mode's state, so they have to run
 * after it. The exported state functions do nothing while there is no main window.
 */
#include "shell/mode_states.h"

#include "analysis/curve_data.h"
#include "history/entry_history.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/three_d_window.h"
#include "view2d/graph_view.h"
#include "view2d/zoom_scroll.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

// Top-level entries of the main menu by position.
constexpr int kFileEntry = 0;
constexpr int kSelectionEntry = 1;
constexpr int kZoomEntry = 2;
constexpr int kGridEntry = 3;
constexpr int kMathEntry = 4;
constexpr int kCustomizationEntry = 5;
constexpr int kRotationEntry = 6;
constexpr int kHelpEntry = 7;
constexpr int kZoomInPopup = 0;  // inside the Zoom entry
constexpr int kZoomOutPopup = 1;

Window* main_window() { return g_main.window; }

// One item of a state table: enable (E) or gray (G) when `set`, and check or uncheck when
// `mark` is given. Items the table leaves blank are not touched.
enum class Item { untouched, enabled, grayed };
enum class Mark { untouched, checked, unchecked };

// The two settings are independent: untouched with unchecked removes a check mark and leaves the
// item enabled or gray as it was. The window pointer is used without a test, so callers check
// main_window() first.
void apply_item(int command, Item state, Mark mark = Mark::untouched) {
    Window* w = main_window();
    if (state != Item::untouched) menu_enable(*w, command, state == Item::enabled);
    if (mark != Mark::untouched) menu_check(*w, command, mark == Mark::checked);
}

// Grid, Math and Customization go together under graph_entries. Help has no parameter because it
// stays usable in every mode: the title page passes five times false and still leaves Help
// enabled.
void apply_entries(bool file, bool selection, bool zoom, bool graph_entries, bool rotation) {
    Window* w = main_window();
    menu_enable_top(*w, kFileEntry, file);
    menu_enable_top(*w, kSelectionEntry, selection);
    menu_enable_top(*w, kZoomEntry, zoom);
    menu_enable_top(*w, kGridEntry, graph_entries);
    menu_enable_top(*w, kMathEntry, graph_entries);
    menu_enable_top(*w, kCustomizationEntry, graph_entries);
    menu_enable_top(*w, kRotationEntry, rotation);
    menu_enable_top(*w, kHelpEntry, true);
}

// The toolbar buttons of a mode, in the order of the toolbar table's rows.
struct ToolbarStates {
    bool modes;     // 40009, 40086, 40091, 40111
    bool second;    // 40051
    bool output;    // 40030, 40018, 40063, 40064, 40010, 40140
    bool math;      // 40012
    bool zoom_in;   // 40005
    bool zoom_out;  // 40008
    bool rotation;  // 40101, 40102, 40130
};

// Each button named here is set both ways, so nothing enabled by an earlier mode survives.
// Whatever turns Copy, Restore or Switch Functions on has to run after this call, as state_zoom_3d
// does at the end of state_3d_items.
void apply_toolbar(const ToolbarStates& s) {
    Window* w = main_window();
    for (int c : {Command::two_d_graph, Command::equation, Command::three_d_graph, Command::return_to_title_button})
        toolbar_enable(*w, c, s.modes);
    toolbar_enable(*w, Command::add_function, s.second);
    // Switch Functions, Copy and Restore are enabled by the second function, the selection
    // and the zoom, never by a mode.
    for (int c : {Command::switch_functions, Command::copy, Command::restore}) toolbar_enable(*w, c, false);
    for (int c : {Command::save_as_file, Command::print, Command::mouse_move, Command::mouse_select, Command::grid,
                  Command::calculator})
        toolbar_enable(*w, c, s.output);
    toolbar_enable(*w, Command::math_dialog, s.math);
    toolbar_enable(*w, Command::zoom_in_both, s.zoom_in);
    toolbar_enable(*w, Command::zoom_out_both, s.zoom_out);
    for (int c : {Command::rotate_right, Command::rotate_left, Command::drawing_process})
        toolbar_enable(*w, c, s.rotation);
}

// The graph modes start with Move Screen and without a selection.
void start_graph_mode() {
    Window* w = main_window();
    // The mouse mode and the check marks of the two buttons describe the same choice and have to
    // change together; 0 goes with Move Screen.
    g_screen_view.mouse_mode = 0;
    toolbar_check(*w, Command::mouse_move, true);
    toolbar_check(*w, Command::mouse_select, false);
    if (g_screen_view.has_selection()) g_screen_view.clear_selection();
    state_selection_cleared();
}

// Without a graph the canvas is the plot area of the window.
void canvas_to_plot_area() {
    GraphView& view = g_screen_view;
    // The margin is taken off on both sides: a client width of 1000 with a margin of 50 leaves a
    // canvas of 900. The scroll bars are applied last because they depend on the new canvas size.
    view.canvas_width = view.client_width - 2 * view.margin_x;
    view.canvas_height = view.client_height - 2 * view.margin_y;
    view.apply_scroll_bars();
}

}  // namespace

// The first match wins, so the order matters. With graphShown at 0 the title page is reported even
// if data of a graph is still held, and a set 3D flag outranks an equation, which outranks a
// function. A nonzero graphShown with none of the three gives no_graph.
Mode current_mode() {
    if (g_screen_view.graph_shown == 0) return Mode::title_page;
    if (g_screen_view.three_d_graph) return Mode::three_d;
    if (equation_shown()) return Mode::equation;
    if (function_shown()) return Mode::two_d;
    return Mode::no_graph;
}

bool graph_present() {
    Mode mode = current_mode();
    return mode == Mode::two_d || mode == Mode::equation || mode == Mode::three_d;
}

void state_title_page() {
    Window* w = main_window();
    if (!w) return;
    apply_entries(false, false, false, false, false);
    for (int command : toolbar_entries(*w)) {
        // A 0 in the table is not a command number, so there is no button to switch for it.
        if (command == 0) continue;
        toolbar_enable(*w, command, false);
        toolbar_check(*w, command, false);
    }
    canvas_to_plot_area();
    // Has to follow the loop above, which removed the check mark from every button; this puts the
    // grid button's mark back when the grid is on.
    update_grid_caption();
}

// The state without a graph: only File and Help open, and on the toolbar only the group that
// chooses a mode or returns to the title page is enabled.
void state_entry() {
    if (!main_window()) return;
    apply_entries(true, false, false, false, false);
    apply_item(Command::add_function, Item::grayed);
    apply_item(Command::switch_functions, Item::grayed);
    apply_item(Command::save_as_file, Item::grayed);
    apply_item(Command::print, Item::grayed);
    apply_item(Command::return_to_title, Item::enabled);
    apply_item(Command::drawing_process, Item::grayed);
    apply_toolbar({true, false, false, false, false, false, false});
    canvas_to_plot_area();
    update_grid_caption();
}

void state_2d() {
    if (!main_window()) return;
    apply_entries(true, false, true, true, false);
    apply_item(Command::two_d_graph, Item::enabled, Mark::checked);
    // Only the mark is removed here. The other two modes stay as enabled or gray as they were.
    apply_item(Command::equation, Item::untouched, Mark::unchecked);
    apply_item(Command::three_d_graph, Item::untouched, Mark::unchecked);
    apply_item(Command::add_function, Item::enabled);
    apply_item(Command::save_as_file, Item::enabled);
    apply_item(Command::print, Item::enabled);
    apply_item(Command::return_to_title, Item::enabled);
    apply_item(Command::math_dialog, Item::enabled);
    for (int c : {Command::erase_integral, Command::erase_derivative, Command::unmark_indefinite})
        apply_item(c, Item::grayed);
    apply_item(Command::two_d_customization, Item::enabled);
    apply_item(Command::grid_properties, Item::enabled);
    apply_item(Command::three_d_customization, Item::grayed);
    apply_item(Command::drawing_process, Item::grayed);
    apply_item(Command::restore, Item::grayed);
    // The values follow the field order of ToolbarStates: all groups are on except the last,
    // rotation.
    apply_toolbar({true, true, true, true, true, true, false});
    start_graph_mode();
    update_grid_caption();
}

// Differs from the 2D state mainly in the second function: Add Function and Switch Functions are
// gray in the menu, and the second field of the toolbar states is false.
void state_equation() {
    if (!main_window()) return;
    apply_entries(true, false, true, true, false);
    apply_item(Command::two_d_graph, Item::untouched, Mark::unchecked);
    apply_item(Command::equation, Item::untouched, Mark::checked);
    apply_item(Command::three_d_graph, Item::untouched, Mark::unchecked);
    apply_item(Command::add_function, Item::grayed);
    apply_item(Command::switch_functions, Item::grayed);
    apply_item(Command::save_as_file, Item::enabled);
    apply_item(Command::print, Item::enabled);
    apply_item(Command::return_to_title, Item::enabled);
    apply_item(Command::math_dialog, Item::enabled);
    for (int c : {Command::erase_integral, Command::erase_derivative, Command::unmark_indefinite})
        apply_item(c, Item::grayed);
    apply_item(Command::grid_properties, Item::enabled);
    apply_item(Command::three_d_customization, Item::grayed);
    apply_item(Command::drawing_process, Item::grayed);
    apply_item(Command::restore, Item::grayed);
    apply_toolbar({true, false, true, true, true, true, false});
    start_graph_mode();
    update_grid_caption();
}

// Leaves the selection, the mouse mode and the visibility of the 3D buttons alone, so it can
// restore the commands after a drawing without disturbing them. The Zoom entry of the menu is gray
// here, while the toolbar's zoom buttons follow the 3D limits.
void state_3d_items() {
    if (!main_window()) return;
    apply_entries(true, false, false, true, true);
    // "Two D Graph" loses its mark too: one mode is checked at a time.
    apply_item(Command::two_d_graph, Item::enabled, Mark::unchecked);
    apply_item(Command::equation, Item::enabled, Mark::unchecked);
    apply_item(Command::three_d_graph, Item::enabled, Mark::checked);
    apply_item(Command::add_function, Item::grayed);
    apply_item(Command::switch_functions, Item::grayed);
    apply_item(Command::save_as_file, Item::enabled);
    apply_item(Command::print, Item::enabled);
    apply_item(Command::return_to_title, Item::enabled);
    apply_item(Command::exit, Item::enabled);
    apply_item(Command::math_dialog, Item::grayed);
    for (int c : {Command::erase_integral, Command::erase_derivative, Command::unmark_indefinite})
        apply_item(c, Item::grayed);
    apply_item(Command::two_d_customization, Item::grayed);
    apply_item(Command::grid_properties, Item::enabled);
    apply_item(Command::three_d_customization, Item::enabled);
    apply_item(Command::drawing_process, Item::enabled);
    // The item is only switched on here; without unsaved changes it keeps the state it had.
    if (g_history.unsaved_changes()) apply_item(Command::save_new_entries, Item::enabled);
    apply_toolbar({true, false, true, false, view3d::can_zoom_in_3d(), view3d::can_zoom_out_3d(), true});
    // Must come after apply_toolbar, which has just disabled Restore; this enables it again when
    // the 3D zoom is not 1.
    state_zoom_3d();
    update_grid_caption();
}

// Adds to the items what belongs to entering the mode: the selection is dropped, Move Screen is
// chosen, and the 3D buttons are reset to the shading button alone. A caller that wants rotation
// buttons visible has to show them afterwards.
void state_3d() {
    if (!main_window()) return;
    state_3d_items();
    start_graph_mode();
    show_three_d_buttons(true);
}

// The 3D graph has one zoom value for all directions, so only the commands for both axes are set.
// A zoom of 1 is the unzoomed state, in which Restore has nothing to do.
void state_zoom_3d() {
    Window* w = main_window();
    if (!w) return;
    const bool in = view3d::can_zoom_in_3d(), out = view3d::can_zoom_out_3d();
    menu_enable(*w, Command::zoom_in_both, in);
    toolbar_enable(*w, Command::zoom_in_both, in);
    menu_enable(*w, Command::zoom_out_both, out);
    toolbar_enable(*w, Command::zoom_out_both, out);
    const bool zoomed = view3d::g_three_d_settings.zoom != 1;
    menu_enable(*w, Command::restore, zoomed);
    toolbar_enable(*w, Command::restore, zoomed);
}

// In the three graph modes this is more than a refresh: it also clears a selection and goes back
// to Move Screen.
void state_of_current_mode() {
    switch (current_mode()) {
        case Mode::title_page: state_title_page(); break;
        case Mode::no_graph: state_entry(); break;
        case Mode::two_d: state_2d(); break;
        case Mode::equation: state_equation(); break;
        case Mode::three_d: state_3d(); break;
    }
}

void state_selection_made(bool whole_view) {
    Window* w = main_window();
    if (!w) return;
    menu_enable_top(*w, kSelectionEntry, true);
    // Stretch needs a dragged part of a 2D or equation graph; for the whole view or in 3D it is
    // gray, while Copy works for each kind of selection.
    menu_enable(*w, Command::stretch, !whole_view && current_mode() != Mode::three_d);
    menu_enable(*w, Command::copy, true);
    toolbar_enable(*w, Command::copy, true);
}

void state_selection_cleared() {
    Window* w = main_window();
    if (!w) return;
    // Undo Stretch sits under the Selection entry, so the entry is grayed only when no stretch is
    // left to undo. With a count of 2, both keep their state and only Stretch and Copy go gray.
    if (g_stretch_history.count == 0) {
        menu_enable_top(*w, kSelectionEntry, false);
        menu_enable(*w, Command::undo_stretch, false);
    }
    menu_enable(*w, Command::stretch, false);
    menu_enable(*w, Command::copy, false);
    toolbar_enable(*w, Command::copy, false);
}

void state_zoom() {
    Window* w = main_window();
    if (!w) return;
    const GraphView& view = g_screen_view;
    // The comparisons are strict, so an axis standing exactly on a limit can't go further that
    // way. With zoom_x at kZoomInLimit and zoom_y below it, zooming in is gray for X and for both
    // axes but stays enabled for Y.
    bool in_x = view.zoom_x < kZoomInLimit, in_y = view.zoom_y < kZoomInLimit;
    bool out_x = view.zoom_x > kZoomOutLimit, out_y = view.zoom_y > kZoomOutLimit;
    menu_enable(*w, Command::zoom_out_x, out_x);
    menu_enable(*w, Command::zoom_out_y, out_y);
    menu_enable(*w, Command::zoom_out_both, out_x && out_y);
    toolbar_enable(*w, Command::zoom_out_both, out_x && out_y);
    menu_enable(*w, Command::zoom_in_x, in_x);
    menu_enable(*w, Command::zoom_in_y, in_y);
    menu_enable(*w, Command::zoom_in_both, in_x && in_y);
    toolbar_enable(*w, Command::zoom_in_both, in_x && in_y);
    // A popup stays open to use as long as one axis can still move; the command for both axes
    // needs room on each of them.
    menu_enable_popup(*w, kZoomEntry, kZoomInPopup, in_x || in_y);
    menu_enable_popup(*w, kZoomEntry, kZoomOutPopup, out_x || out_y);
    bool zoomed = view.zoom_x != 1 || view.zoom_y != 1;
    menu_enable(*w, Command::restore, zoomed);
    toolbar_enable(*w, Command::restore, zoomed);
}

void update_grid_caption() {
    Window* w = main_window();
    if (!w) return;
    // Only the value 1 counts as on. The caption names what the command will do next, while the
    // button's mark shows the present state.
    bool on = g_screen_view.grid_on == 1;
    menu_set_caption(*w, Command::grid, on ? "Erase Grid" : "Draw Grid");
    toolbar_check(*w, Command::grid, on);
}
