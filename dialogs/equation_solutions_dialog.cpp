/*
 * Runs a modeless dialog that solves the graphed equation for one coordinate when the other is
 * given, lists the results and marks a chosen one on the graph. Events enter through
 * equation_solutions_procedure, which passes them to small handlers. The handlers share
 * g_listed_solutions, the precision exponent in g_formula and the marker fields of g_screen_view.
 * The dialog alternates between two states: no solutions, where the precision can change and
 * Calculate works, and solutions listed, where both are locked until Reset, an edit of the given
 * value or a change of direction.
 */
#include "dialogs/equation_solutions_dialog.h"

#include <string>

#include "analysis/equation_solutions.h"
#include "dialogs/coordinate_information_dialog.h"
#include "dialogs/main_window_services.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "view2d/graph_view.h"

std::vector<SolutionPoint> g_listed_solutions;
WindowHandle g_equation_solutions_window;

namespace {

namespace S = SolutionsControl;

constexpr const char* kProcedureName = "Eqiation Math Dialog Procedure";
constexpr int kGivenTextLimit = 99;
constexpr int kLowestExponent = 1;
constexpr int kHighestExponent = 15;

GraphDialogMenuState g_solutions_menus;

// The radio buttons hold the direction; no separate copy is kept. Anything but a checked
// find_y_by_x counts as x_by_y.
SolveDirection direction_of(const Window& w) {
    return w.checked(S::find_y_by_x) ? SolveDirection::y_by_x : SolveDirection::x_by_y;
}

void show_precision(Window& w) {
    w.set_text(S::precision_text, "Precision: 1e-" + std::to_string(g_formula.solutions_precision_exponent));
}

// Back to no solutions: the list and Show are of no use, the precision may change again.
void discard_solutions(Window& w) {
    g_listed_solutions.clear();
    w.clear_items(S::solutions);
    w.enable(S::solutions, false);
    w.enable(S::show, false);
    w.enable(S::reset, false);
    w.enable(S::precision, true);
    w.enable(S::calculate, true);
}

void set_labels(Window& w, SolveDirection direction) {
    // The given coordinate is the opposite of the one sought: x_by_y labels the input "Y=" and the
    // result "X=".
    const bool by_y = direction == SolveDirection::x_by_y;
    w.set_text(S::given_label, by_y ? "Y=" : "X=");
    w.set_text(S::result_label, by_y ? "X=" : "Y=");
}

void initialise(Window& w) {
    w.set_text_limit(S::given, kGivenTextLimit);
    w.check_radio(S::find_x_by_y, S::find_y_by_x, S::find_x_by_y);
    set_labels(w, SolveDirection::x_by_y);
    discard_solutions(w);
    // Each opening starts again from the general precision, so an exponent chosen in an earlier
    // dialog is not kept. With 6 the text reads "Precision: 1e-6".
    g_formula.solutions_precision_exponent = g_formula.precision_exponent;
    w.set_range(S::precision, kLowestExponent, kHighestExponent);
    w.set_position(S::precision, g_formula.solutions_precision_exponent);
    show_precision(w);
    w.focus(S::given);
}

void choose_direction(Window& w, int radio) {
    // The radio must be set first, because direction_of reads it back for the labels.
    w.check_radio(S::find_x_by_y, S::find_y_by_x, radio);
    set_labels(w, direction_of(w));
    w.set_text(S::given, "");
    discard_solutions(w);
    w.focus(S::given);
}

void report(Window& w, const std::string& text, BoxIcon icon) {
    MessageBoxRequest request;
    request.text = text;
    request.icon = icon;
    request.owner = &w;
    show_message_box(request);
    // Focus returns to the input with its text selected, so that typing replaces the rejected
    // entry.
    w.focus(S::given);
    w.select_text(S::given);
}

void calculate(Window& w) {
    const std::string text = w.text(S::given);
    double given;
    // The number must parse before the range check can use it; both failures return with the list
    // and buttons untouched.
    if (!read_number_box(g_formula, text.c_str(), given)) {
        report(w, "ERROR IN " + w.text(S::given_label) + " EDIT BOX:\n" + g_formula.validation_message, BoxIcon::error);
        return;
    }
    const SolveDirection direction = direction_of(w);
    if (!given_value_in_range(g_curves, direction, given)) {
        report(w, "YOUR ENTRY IS OUTSIDE THE RANGE OF FUNCTION", BoxIcon::error);
        return;
    }
    // This also re-enables Calculate and the precision, which is the state left behind when the
    // search finds nothing.
    discard_solutions(w);
    g_listed_solutions =
        find_equation_solutions(g_formula, g_curves, direction, given, g_formula.solutions_precision_exponent);
    if (g_listed_solutions.empty()) {
        report(w, "NO SOLUTIONS WERE FOUND FOR YOUR ENTRY", BoxIcon::warning);
        return;
    }
    // Items go in vector order, because show_solution uses the selected row as an index into
    // g_listed_solutions. The text holds just the coordinate sought; the vector keeps both.
    for (const SolutionPoint& solution : g_listed_solutions) {
        char item[64];
        format_general(item, sizeof item, direction == SolveDirection::x_by_y ? solution.x : solution.y, 10);
        w.add_item(S::solutions, item);
    }
    w.enable(S::solutions, true);
    w.select_item(S::solutions, 0);
    w.enable(S::show, true);
    w.enable(S::calculate, false);
    w.enable(S::precision, false);
    w.enable(S::reset, true);
    w.show_dropdown(S::solutions, true);
}

void show_solution(Window& w) {
    const int k = w.selected_item(S::solutions);
    // A negative index means no selection; the upper bound guards against a row without a stored
    // solution.
    if (k < 0 || k >= static_cast<int>(g_listed_solutions.size())) return;
    const SolutionPoint point = g_listed_solutions[k];
    GraphView& view = g_screen_view;
    view.marker_x = point.x;
    view.marker_y = point.y;
    view.mark_xy = 1;
    view.mark_x = 0;
    centre_view_on_point(point.x, point.y);
    move_dialog_off_point(w, point.x, point.y);
    if (g_main_services.window()) g_main_services.window()->repaint_now();
}

// Closing, by Cancel or with the main window: the menus come back and the marks go.
void forget_dialog() {
    // Clearing the handle lets the next show_equation_solutions create a new dialog.
    g_equation_solutions_window = WindowHandle{};
    g_listed_solutions.clear();
    g_solutions_menus.release();
    g_screen_view.mark_xy = 0;
    g_screen_view.mark_x = 0;
    if (g_main_services.window()) g_main_services.window()->invalidate();
}

std::intptr_t equation_solutions_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init:
            g_equation_solutions_window = w.handle();
            initialise(w);
            g_solutions_menus.engage();
            return 1;
        case EventKind::notify:
            if (e.id != S::precision || e.code != Notification::updown_changed) return 0;
            g_formula.solutions_precision_exponent = e.value;
            show_precision(w);
            return 1;
        case EventKind::command:
            // The listed solutions belong to the old input, so any edit drops them and unlocks
            // Calculate.
            if (e.id == S::given && e.code == Notification::text_changed) {
                discard_solutions(w);
                return 1;
            }
            if (e.id == S::solutions && e.code == Notification::selection_changed) {
                w.enable(S::show, w.selected_item(S::solutions) >= 0);
                return 1;
            }
            // The edit and list notifications are handled above because this test turns away every
            // code but clicked.
            if (e.code != Notification::clicked) return 0;
            switch (e.id) {
                case S::find_x_by_y:
                case S::find_y_by_x: choose_direction(w, e.id); return 1;
                case S::calculate: calculate(w); return 1;
                case S::reset: discard_solutions(w); return 1;
                case S::show: show_solution(w); return 1;
                case kCancel: w.destroy(); return 1;
                default: return 0;
            }
        case EventKind::destroy:
            // The shared state is cleared only by the window that is registered as the open
            // dialog.
            if (g_equation_solutions_window == w.handle()) forget_dialog();
            return 0;
        default: return 0;
    }
}

}  // namespace

void show_equation_solutions() {
    if (!equation_shown() || !g_main_services.window()) return;
    // One dialog at most is open: a second request raises it and keeps its input and solutions.
    if (Window* open = find_window(g_equation_solutions_window)) {
        open->bring_to_front();
        return;
    }
    create_dialog(kEquationSolutionsDialog, equation_solutions_procedure, kProcedureName, g_main_services.window());
}
