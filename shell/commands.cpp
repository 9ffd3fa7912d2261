/*
 * Carries out the program's commands. on_command takes a command number, drops it when there is no
 * window or a turn is running, clears a selection the command does not keep, and then switches to
 * a handler. The handlers share global state, chiefly g_curves for the computed points and
 * g_screen_view for what is drawn and how. A handler that adds, swaps or erases a curve must also
 * bring the display order, y range, menu and toolbar back into step, since these are kept
 * separately from the points.
 */
#include "shell/commands.h"

#include <utility>

#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "dialogs/about_dialog.h"
#include "dialogs/coordinate_information_dialog.h"
#include "dialogs/copy_selection.h"
#include "dialogs/equation_dialog.h"
#include "dialogs/equation_solutions_dialog.h"
#include "dialogs/grid_properties_dialog.h"
#include "dialogs/math_dialog.h"
#include "dialogs/print_dialog.h"
#include "dialogs/save_to_file_dialog.h"
#include "dialogs/three_d_customization_dialog.h"
#include "dialogs/two_d_customization_dialog.h"
#include "dialogs/two_d_graph_dialog.h"
#include "formula/formula_store.h"
#include "history/entry_history.h"
#include "packaging/program_identity.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/toolbar.h"
#include "shell/entries_saving.h"
#include "shell/help.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "shell/settings.h"
#include "shell/three_d_window.h"
#include "shell/title_page.h"
#include "view2d/graph_view.h"
#include "view2d/selection.h"
#include "view2d/zoom_scroll.h"
#include "view3d/rotation_animation.h"

namespace {

// Dereferences without a test, so a caller must know the window exists. on_command checks this
// once for its handlers; set_integral_shown, which may run earlier, makes its own check.
Window& window() { return *g_main.window; }

bool two_d_shown() { return current_mode() == Mode::two_d; }

void invalidate() { g_screen_view.invalidate_window(); }

// After an entry dialog: a new graph brings the states of its mode; a dialog cancelled
// while no graph exists leaves the no-graph state, and one cancelled over a graph leaves
// the menus as they were (an integral or a derivative shown keeps its commands).
void after_entry_dialog(std::intptr_t result) {
    // Result 1 means a graph was accepted. The progress flag is set before the repaint is
    // requested, so the coming paint already finds it.
    if (result == 1) {
        g_screen_view.progress_while_drawing = 1;
        if (function_shown()) window().show(kProgressBar, true);
        invalidate();
        state_of_current_mode();
    } else if (!graph_present()) {
        state_entry();
    }
}

// The title page's mode buttons: the graph area replaces the title picture.
void leave_title_page() {
    // The view's pointer is cleared before the picture is released, so the view never refers to a
    // picture that is gone. return_to_title_page goes the other way: it draws the picture first
    // and then hands out its address.
    g_screen_view.graph_shown = 1;
    g_screen_view.title_picture = nullptr;
    g_main.title_picture.release();
    show_title_buttons(false);
    g_main.graph_tooltip->hide();
    g_main.button_tooltip->hide();
    g_main.button_tooltip_tool = 0;
    state_entry();
    window().invalidate(true);
}

// Parameter 0 enters the main function; the add_function command passes 1000 to the same dialog
// for the second one.
void run_two_d_entry() { after_entry_dialog(open_two_d_dialog(0)); }

// The parameter picks the kind of entry: 2 for an equation, 1 for a 3D surface.
void run_equation_entry(std::intptr_t parameter) { after_entry_dialog(open_equation_dialog(parameter)); }

// Drops the first function with everything derived from it: the derivative, the integral and the
// marks of indefinite areas. Counts are zeroed along with their arrays, because they are separate
// fields and a stale count would describe points that no longer exist. clear() alone keeps a
// vector's capacity, hence the request to shrink.
void free_first_function() {
    g_curves.function_count = 0;
    g_curves.function.clear();
    g_curves.function.shrink_to_fit();
    g_curves.derivative_count = 0;
    g_curves.derivative.clear();
    free_integral_curve(g_curves);
    set_integral_shown(0);
    // The screen, printer and preview views each hold their own mark, so all three must be reset
    // together.
    for (GraphView* view : {&g_screen_view, &g_printer_view, &g_preview_view}) view->indefinite_marked = 0;
}

void exit_command() {
    // Any answer but yes, including a box closed another way, leaves the program running.
    BoxResult answer = show_message_box("DO YOU REALLY WANT TO EXIT?", "Exit", BoxIcon::question, BoxButtons::yes_no);
    if (answer == BoxResult::yes) quit_program();
}

void save_new_entries() {
    // The command is switched off for the duration of the save and then set from what the history
    // reports.
    menu_enable(window(), Command::save_new_entries, false);
    save_entries_and_report(g_history, SaveMode::now);
    // A write that failed keeps the entries unsaved, and the command available for another try.
    menu_enable(window(), Command::save_new_entries, g_history.unsaved_changes());
}

// In 2D the dialog's result decides what follows: 1 turns the integral on, 1070 opens the
// coordinate information, and anything else changes neither. The menus are refreshed in all these
// cases. An equation gets its solutions instead, and other modes ignore the command.
void math_command() {
    switch (current_mode()) {
        case Mode::two_d: {
            // The dialog does not open while the coordinate information window is up; the
            // two_d_graph command has the same guard.
            if (find_window(g_coordinate_information_window)) return;
            std::intptr_t result = open_math_dialog();
            if (result == 1) set_integral_shown(1);
            if (result == 1070) show_coordinate_information();
            state_zoom();
            return;
        }
        case Mode::equation: show_equation_solutions(); return;
        default: return;
    }
}

// The curve is freed before the display order is reset and the y range fitted, so neither step
// still meets the old integral.
void erase_integral() {
    set_integral_shown(0);
    invalidate();
    free_integral_curve(g_curves);
    g_screen_view.reset_display_order();
    g_screen_view.fit_y_range(0);
}

void erase_derivative() {
    g_curves.derivative_count = 0;
    g_curves.derivative.clear();
    g_screen_view.reset_display_order();
    menu_enable(window(), Command::erase_derivative, false);
    g_screen_view.fit_y_range(0);
    // The grid is refreshed after the y range is fitted, because its lines have to follow the new
    // range; with the grid off there is nothing to bring up to date.
    if (g_screen_view.grid_on == 1) g_screen_view.refresh_grid(false);
    invalidate();
}

void unmark_indefinite_areas() {
    menu_enable(window(), Command::unmark_indefinite, false);
    for (GraphView* view : {&g_screen_view, &g_printer_view, &g_preview_view}) view->indefinite_marked = 0;
    invalidate();
}

void grid_command() {
    if (!graph_present()) return;
    // A 3D graph has its own grid switch, so neither the 2D grid nor its caption is touched here.
    if (current_mode() == Mode::three_d) {
        three_d_grid_switch();
        return;
    }
    g_screen_view.refresh_grid(true);
    update_grid_caption();
    invalidate();
}

// The About box's lines, from the build's settings.
AboutText about_text() {
    AboutText text;
    text.name_and_version = std::string(kProgramName) + " " + kProgramVersion;
    // The two line breaks make the notice three lines.
    text.notice = std::string(kMakerOwner) + "\n" + kMakerWebPage + "\n" + kMakerContactAddress;
    return text;
}

// In 2D and equation mode all six zoom commands pass through. In 3D only the two that zoom both
// axes do; zoom_in_x, for example, is dropped without effect.
void zoom(int command) {
    if (current_mode() == Mode::two_d || current_mode() == Mode::equation) {
        graph_zoom_command(command);
    } else if (current_mode() == Mode::three_d &&
               (command == Command::zoom_in_both || command == Command::zoom_out_both)) {
        three_d_zoom(command);
    }
}

}  // namespace

// Answers whether on_command must leave the selection alone. A new command that works on the
// selected area has to be listed here: otherwise the selection is cleared before its handler runs.
// Copy is listed, so its has_selection() test can succeed; grid is not, so choosing it removes the
// selection first.
bool command_keeps_selection(int command) {
    switch (command) {
        case Command::print:
        case Command::save_as_file:
        case Command::selection_stretch:
        case Command::selection_print:
        case Command::selection_save:
        case Command::stretch:
        case Command::undo_stretch:
        case Command::copy:
        case Command::help_topics:
        case Command::selection_print_3d:
        case Command::selection_save_3d:
        case Command::selection_copy_3d: return true;
        default: return false;
    }
}

// Callers pass 0 or 1. Only 1 enables the erase command; the view receives the flag narrowed to
// eight bits.
void set_integral_shown(int flag) {
    // The view tells the menu through its host; without one (no window yet) it is set here.
    g_screen_view.set_integral_shown(static_cast<std::uint8_t>(flag));
    if (g_main.window) menu_enable(window(), Command::erase_integral, flag == 1);
}

// Frees the second function and undoes what second_function_added did to the menu and toolbar. It
// neither fits the y range nor repaints, so a caller that stays on the graph does both afterwards,
// as the add_function command does.
void erase_second_function() {
    free_second_function_array(g_curves);
    g_second_function_flag = 0;
    g_screen_view.reset_display_order();
    menu_set_caption(window(), Command::add_function, "Add Another Function");
    menu_enable(window(), Command::switch_functions, false);
    toolbar_enable(window(), Command::switch_functions, false);
    toolbar_check(window(), Command::add_function, false);
}

// Changes only the menu and toolbar; the function itself must already have been entered. The
// caption flips because the same command erases the second function next time.
void second_function_added() {
    menu_set_caption(window(), Command::add_function, "Erase Another Function");
    menu_enable(window(), Command::switch_functions, true);
    toolbar_enable(window(), Command::switch_functions, true);
    toolbar_check(window(), Command::add_function, true);
}

// Makes the second function the first and the reverse. The caller must have checked that a second
// function is shown.
void switch_functions() {
    GraphView& view = g_screen_view;
    CurveData& curves = g_curves;
    // The integral and derivative were computed from the function that is about to move to second
    // place, so they are dropped rather than swapped.
    if (integral_curve_shown()) free_integral_curve(curves);
    if (derivative_shown()) {
        curves.derivative_count = 0;
        curves.derivative.clear();
    }
    // Text, points, count, y limits and formula slot describe one function and must move together;
    // leaving one out would pair a curve with the other's data. If the first spans 0 to 4 and the
    // second -1 to 1, y_min and y_max become -1 and 1, and the second pair becomes 0 and 4.
    std::swap(g_first_function_text, g_second_function_text);
    std::swap(curves.function, curves.second_function);
    std::swap(curves.function_count, curves.second_function_count);
    std::swap(curves.y_min, curves.second_y_min);
    std::swap(curves.y_max, curves.second_y_max);
    std::swap(g_formula.slot(SlotId::first_function), g_formula.slot(SlotId::second_function));
    view.scroll_x = view.scroll_y = 0;
    view.clamp_scroll();
    // A zoom factor of 1 belongs with the base canvas size, so both are set back together.
    view.zoom_x = view.zoom_y = 1;
    view.canvas_width = view.base_canvas_width;
    view.canvas_height = view.base_canvas_height;
    view.reset_display_order();
    view.refresh_grid(false);
    set_integral_shown(0);
    view.fit_y_range(0);
    view.indefinite_marked = 0;
    for (int c : {Command::erase_integral, Command::erase_derivative, Command::unmark_indefinite})
        menu_enable(window(), c, false);
    state_zoom();
    invalidate();
}

// Takes down whatever graph exists, then rebuilds the title page. Data goes first, so nothing
// drawn later can reach a freed graph; the toolbar, picture and view size follow, and the menus
// and title buttons come last.
void return_to_title_page() {
    GraphView& view = g_screen_view;
    if (view.three_d_graph) {
        release_three_d_graph();
        view.three_d_graph = 0;
    }
    if (equation_shown()) {
        g_curves.solutions.clear();
        g_curves.solution_count = -1;
    }
    // The count is tested as well as the flag, so points held without being shown are freed too.
    if (second_function_shown() || g_curves.second_function_count != 0) erase_second_function();
    free_first_function();

    // The toolbar is shown before its height is read, and the height is stored before on_resize
    // below works out the view's size.
    toolbar_show(window(), true);
    view.toolbar_shown = 1;
    view.toolbar_height = toolbar_height(window());
    view.grid_on = 0;

    draw_title_picture(g_main.title_picture);
    view.title_picture = &g_main.title_picture;
    view.graph_shown = 0;
    // The window's size is the same, but the client height had the toolbar's height
    // taken off only while it was shown.
    view.on_resize(window().client_width(), window().client_height());
    // grid_on was set to 0 above, and the caption does not follow by itself.
    update_grid_caption();
    state_title_page();

    // The window is maximized before the buttons are laid out, so they are placed for its final
    // size.
    window().show_maximized();
    show_title_buttons(true);
    layout_buttons();
    window().invalidate(true);
    window().repaint_now();
}

void on_command(int command) {
    if (!g_main.window) return;
    // While a turn draws on its worker only Stop reaches the graph (a shortcut included).
    if (view3d::turn_running() && command != Command::stop_rotation) return;
    GraphView& view = g_screen_view;
    // This happens before the switch, so even a command whose case then does nothing, such as a
    // zoom in the wrong mode, still removes the selection.
    if (!command_keeps_selection(command) && view.has_selection()) {
        view.clear_selection();
        invalidate();
        state_selection_cleared();
    }

    switch (command) {
        // The title page is left before the dialog opens. Cancelling therefore ends at an empty
        // graph area with the entry menus, not back at the title page; the other two mode buttons
        // behave alike.
        case Command::two_d_button:
            leave_title_page();
            run_two_d_entry();
            return;
        case Command::equation_button:
            leave_title_page();
            run_equation_entry(2);
            return;
        case Command::three_d_button:
            leave_title_page();
            run_equation_entry(1);
            return;
        case Command::web_page_button: open_web_page(); return;

        case Command::stop_rotation:
        case Command::resume_rotation:
        case Command::return_rotation:
        case Command::shading:
        case Command::move_back:
        case Command::move_forward:
        case Command::rotate_right:
        case Command::rotate_left:
        case Command::rotation_dialog: three_d_command(command); return;
        // Unlike the group above, this one is tested for 3D mode before it is passed on.
        case Command::drawing_process:
            if (current_mode() == Mode::three_d) three_d_command(command);
            return;

        case Command::zoom_in_x:
        case Command::zoom_in_y:
        case Command::zoom_in_both:
        case Command::zoom_out_x:
        case Command::zoom_out_y:
        case Command::zoom_out_both: zoom(command); return;
        // In 3D the restore goes through the zoom handler with its own number, bypassing zoom(),
        // which would drop it.
        case Command::restore:
            if (current_mode() == Mode::three_d) three_d_zoom(command);
            else if (graph_present()) graph_restore_zoom();
            return;

        case Command::two_d_graph:
            if (find_window(g_coordinate_information_window)) return;
            run_two_d_entry();
            return;
        // Works as a toggle. With no second function it opens the dialog, and result 1 switches
        // the menu to erasing; a cancelled dialog changes nothing. With one present it erases that
        // function without asking.
        case Command::add_function:
            if (!two_d_shown()) return;
            if (!second_function_shown()) {
                if (open_two_d_dialog(1000) == 1) {
                    second_function_added();
                    invalidate();
                }
                return;
            }
            erase_second_function();
            // The remaining function may need a different y range, so fitting precedes the
            // repaint.
            view.fit_y_range(0);
            view.update_title_font();
            invalidate();
            return;
        case Command::switch_functions:
            if (two_d_shown() && second_function_shown()) switch_functions();
            return;
        case Command::equation: run_equation_entry(2); return;
        case Command::three_d_graph: run_equation_entry(1); return;

        case Command::save_as_file:
            if (graph_present()) open_save_to_file_dialog(false);
            return;
        // True limits the output to the selection, false above takes the whole graph; printing
        // uses the same flag.
        case Command::selection_save:
        case Command::selection_save_3d:
            if (graph_present()) open_save_to_file_dialog(true);
            return;
        case Command::print:
            if (graph_present()) print_graph(false);
            return;
        case Command::selection_print:
        case Command::selection_print_3d:
            if (graph_present()) print_graph(true);
            return;
        case Command::copy:
        case Command::selection_copy_3d:
            // Without a selection there is nothing to copy and the command is ignored.
            if (view.has_selection()) copy_selection();
            return;

        case Command::selection_stretch:
        case Command::stretch:
            if (two_d_shown() || current_mode() == Mode::equation) graph_stretch_selection();
            return;
        case Command::undo_stretch: graph_undo_stretch(); return;
        case Command::select_all: graph_select_all(); return;

        case Command::save_new_entries: save_new_entries(); return;
        case Command::return_to_title:
        case Command::return_to_title_button: return_to_title_page(); return;
        case Command::exit: exit_command(); return;

        case Command::grid: grid_command(); return;
        case Command::grid_properties: run_grid_properties(); return;

        case Command::math_dialog: math_command(); return;
        case Command::erase_integral:
            if (two_d_shown()) erase_integral();
            return;
        case Command::erase_derivative:
            if (two_d_shown()) erase_derivative();
            return;
        case Command::unmark_indefinite:
            if (two_d_shown()) unmark_indefinite_areas();
            return;
        case Command::calculator: start_calculator(); return;

        case Command::two_d_customization:
            // Only an accepted dialog, result 1, sets the graph up again; a cancelled one leaves
            // the view untouched.
            if (graph_present() && run_two_d_customization() == 1) view.setup_new_graph();
            return;
        case Command::three_d_customization:
            if (current_mode() == Mode::three_d) run_three_d_customization();
            return;

        // The two mouse commands set one switch: false for moving, true for selecting.
        case Command::mouse_move: set_mouse_function(false); return;
        case Command::mouse_select: set_mouse_function(true); return;

        case Command::help_key:
        case Command::help_topics: show_help(16); return;
        case Command::about: run_about_box(about_text()); return;

        default: return;  // the History window's keys and anything else the window does not know
    }
}
