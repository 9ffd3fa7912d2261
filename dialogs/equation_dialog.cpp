// The Equation / ThreeD Function dialog: checks the input, starts the worker and takes its
// result over on the user-interface thread.
//
// The worker gets a copy of the formula store and of the ranges, and hands its solutions
// back through the done message, so nothing the paint, the tooltips or this dialog read is
// written while it runs; the only thing shared with it is the equation running flag.

#include "dialogs/equation_dialog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "analysis/equation_solver.h"
#include "analysis/progress.h"
#include "dialogs/dialog_progress.h"
#include "dialogs/history_window.h"
#include "dialogs/log_base_dialog.h"
#include "dialogs/main_window_services.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "history/entry_history.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/post_message.h"
#include "platform/thread.h"
#include "view2d/equation_hit_test.h"
#include "view2d/graph_view.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

using namespace EquationControl;

// The typed texts of an entry, in the order of the entry history.
enum Text { kXBegin, kXEnd, kYBegin, kYEnd, kFormula, kTextCount };
constexpr int kTextBoxes[kTextCount] = {x_begin, x_end, y_begin, y_end, formula};

constexpr int kBoxLimit = 99;

// Up-down ranges, in hundreds of points.
constexpr int kEquationPointsHigh = 20;
constexpr int kSurfacePointsHigh = 5;
constexpr int kPrecisionLow = 1;
constexpr int kPrecisionHigh = 15;

// Help topics: the equation graph, the 3D graph, the range boxes, the formula box, Use
// Prompts and the number of points.
constexpr int kEquationTopic = 17;
constexpr int kThreeDTopic = 12;
constexpr int kRangeTopic = 18;
constexpr int kFormulaTopic = 19;
constexpr int kPromptsTopic = 20;
constexpr int kPointsTopic = 21;

// The last accepted entry; the dialog of the same kind shows it again.
struct LastEntry {
    bool present = false;
    EntryKind kind = EntryKind::equation;
    std::string texts[kTextCount];  // the ranges as typed, the formula without spaces
};
LastEntry g_last_entry;

// One run of the worker: what it reads and writes is its own until the done message.
struct WorkerRun {
    FormulaStore store;  // the application's store with the new equation compiled
    CurveData ranges;    // only the equation ranges are set
    EquationSolutions result;
    view3d::SurfaceGrid surface;  // a 3D function's grid, allocated before the worker starts
    // Set by the worker once `result` is complete: the user-interface thread reads the
    // result only after it has seen this.
    std::atomic<bool> result_ready{false};
    WindowHandle dialog;
    WindowHandle main_window;
};

// The open dialog (it is modal, so there is one at most).
struct DialogState {
    EntryKind kind = EntryKind::equation;
    bool computing = false;
    char remembered[kMaxTypedLength + 1] = {};  // the formula box as of its last change
    std::string formula;                        // the accepted formula, for the caption
    std::shared_ptr<WorkerRun> run;
};
DialogState g_state;

bool is_equation() { return g_state.kind == EntryKind::equation; }

std::string text_without_spaces(const std::string& text) {
    std::string result = text;
    result.erase(std::remove(result.begin(), result.end(), ' '), result.end());
    return result;
}

std::string points_text(int position) { return "Number of Points: " + std::to_string(position * 100); }
std::string precision_text_of(int exponent) { return "Precision: 1e-" + std::to_string(exponent); }

// Sets the formula box without Use Prompts taking it for typing.
void set_formula_box(Window& w, const std::string& text) {
    std::strncpy(g_state.remembered, text.c_str(), kMaxTypedLength);
    g_state.remembered[kMaxTypedLength] = '\0';
    w.set_text(formula, text);
}

void set_history_button(Window& w) { w.enable(history, g_history.count(g_state.kind) > 0); }

// Everything but Stop, which the caller sets.
void enable_input(Window& w, bool enabled) {
    for (int id : {x_begin, x_end, y_begin, y_end, formula, use_prompts, x_points, y_points, precision, kOk, kCancel})
        w.enable(id, enabled);
    if (enabled) set_history_button(w);
    else w.enable(history, false);
}

// ---- the worker ----

void move_progress_bars(void* context, int percent) {
    const WorkerRun& run = *static_cast<const WorkerRun*>(context);
    post_worker_progress(run.dialog, progress, run.main_window, percent);
}

void equation_worker(WorkerRun& run) {
    const ProgressSink sink{move_progress_bars, &run};
    const bool finished = solve_equation(run.store, run.ranges, sink, run.result, g_equation_running);
    run.result_ready.store(true, std::memory_order_release);
    post_message(run.dialog, finished ? kEquationDoneMessage : kEquationStoppedMessage);
}

// The surface's samples into the run's own grid; the user-interface thread takes the grid
// over on the done message and draws it.
void surface_worker(WorkerRun& run) {
    const ProgressSink sink{move_progress_bars, &run};
    const view3d::SurfaceResult result = view3d::compute_surface(run.surface, run.store, sink, g_equation_running);
    run.result_ready.store(true, std::memory_order_release);
    switch (result) {
        case view3d::SurfaceResult::done:
            post_message(run.dialog, kSurfaceSampledMessage);
            post_message(run.dialog, kEquationDoneMessage);
            return;
        case view3d::SurfaceResult::no_point: post_message(run.dialog, kSurfaceEmptyMessage); return;
        case view3d::SurfaceResult::stopped: post_message(run.dialog, kEquationStoppedMessage); return;
    }
}

// ---- opening ----

void set_up_down(Window& w, int id, int high, int position) {
    w.set_range(id, 1, high);
    w.set_position(id, std::clamp(position, 1, high));
}

void on_init(Window& w, std::intptr_t parameter) {
    g_state = DialogState{};
    g_state.kind = parameter == kThreeDFunctionVariant ? EntryKind::three_d : EntryKind::equation;
    g_history_view_mode = g_state.kind;

    w.set_checked(use_prompts, true);
    set_history_button(w);

    const FormulaStore& store = g_formula;
    if (is_equation()) {
        set_up_down(w, x_points, kEquationPointsHigh, store.equation_points_x / 100);
        set_up_down(w, y_points, kEquationPointsHigh, store.equation_points_y / 100);
        w.set_range(precision, kPrecisionLow, kPrecisionHigh);
        w.set_position(precision, std::clamp(store.precision_exponent, kPrecisionLow, kPrecisionHigh));
        w.set_text(precision_text, precision_text_of(w.position(precision)));
        w.set_title("Equation");
        w.set_text(formula_label, "0=");
    } else {
        set_up_down(w, x_points, kSurfacePointsHigh, store.surface_points_x / 100);
        set_up_down(w, y_points, kSurfacePointsHigh, store.surface_points_y / 100);
        w.set_title("ThreeD Function");
        w.set_text(formula_label, "Z =");
        for (int id : {precision_text, precision}) w.show(id, false);
    }
    w.set_text(x_points_text, points_text(w.position(x_points)));
    w.set_text(y_points_text, points_text(w.position(y_points)));

    for (int id : kTextBoxes) w.set_text_limit(id, kBoxLimit);
    if (g_last_entry.present && g_last_entry.kind == g_state.kind) {
        for (int i = 0; i < kFormula; ++i) w.set_text(kTextBoxes[i], g_last_entry.texts[i]);
        set_formula_box(w, g_last_entry.texts[kFormula]);
    }
    w.enable(stop, false);
    w.set_range(progress, 0, 100);
    w.show(progress, false);
}

// An up-down moved: its text and its setting follow.
void on_up_down(Window& w, int id) {
    FormulaStore& store = g_formula;
    const int position = w.position(id);
    switch (id) {
        case x_points:
            (is_equation() ? store.equation_points_x : store.surface_points_x) = position * 100;
            w.set_text(x_points_text, points_text(position));
            break;
        case y_points:
            (is_equation() ? store.equation_points_y : store.surface_points_y) = position * 100;
            w.set_text(y_points_text, points_text(position));
            break;
        case precision:
            store.precision_exponent = position;
            w.set_text(precision_text, precision_text_of(position));
            break;
        default: break;
    }
}

// ---- OK ----

// The input error of a box: the message, then the box focused with its text selected.
void refuse(Window& w, int box, const std::string& message, int help_topic) {
    MessageBoxRequest request;
    request.text = message;
    request.icon = BoxIcon::error;
    request.buttons = help_topic != 0 ? BoxButtons::ok_help : BoxButtons::ok;
    request.help_topic = help_topic;
    request.owner = &w;
    show_message_box(request);
    w.focus(box);
    w.select_text(box);
}

// A new graph replaces whatever was shown: the grid goes off, and the 2D curves, the 3D
// surface and the equation graph are given up (the equation's ranges are the new
// graph's already).
void give_up_graph_on_screen() {
    GraphView& view = g_screen_view;
    view.grid_on = 0;
    g_main_services.update_grid_caption();
    if (view.three_d_graph) {
        g_main_services.release_three_d_graph();
        view.three_d_graph = 0;
    }
    CurveData& curves = g_curves;
    curves.solutions.clear();
    curves.solution_count = -1;
    if (curves.second_function_count != 0 || !curves.second_function.empty()) {
        // The menus of the second function go back with it.
        if (g_main_services.window()) g_main_services.erase_second_function();
        else free_second_function_array(curves);
    }
    g_second_function_flag = 0;
    curves.function_count = 0;
    curves.function.clear();
    curves.function.shrink_to_fit();
    curves.derivative_count = 0;
    curves.derivative.clear();
    free_integral_curve(curves);
    g_main_services.set_integral_shown(0);
    for (GraphView* v : {&g_screen_view, &g_printer_view, &g_preview_view}) v->indefinite_marked = 0;
    view.reset_display_order();
}

void start_worker_run(Window& w, const double ranges[4]) {
    auto run = std::make_shared<WorkerRun>();
    run->store = g_formula;
    run->ranges.eq_x_begin = ranges[kXBegin];
    run->ranges.eq_x_end = ranges[kXEnd];
    run->ranges.eq_y_begin = ranges[kYBegin];
    run->ranges.eq_y_end = ranges[kYEnd];
    run->dialog = w.handle();
    if (g_main_services.window()) run->main_window = g_main_services.window()->handle();
    g_state.run = run;
    if (is_equation()) {
        start_worker([run] { equation_worker(*run); });
    } else {
        run->surface.allocate(g_formula.surface_points_x, g_formula.surface_points_y, ranges[kXBegin], ranges[kXEnd],
                              ranges[kYBegin], ranges[kYEnd]);
        run->surface.fit_z = view3d::g_three_d_settings.fit_z != 0;
        start_worker([run] { surface_worker(*run); });
    }
}

void on_ok(Window& w) {
    if (g_state.computing) return;
    close_history_window();
    FormulaStore& store = g_formula;

    std::string typed[kTextCount];
    double ranges[4];
    std::string_view range_texts[4];
    for (int i = 0; i < 4; ++i) {
        typed[i] = w.text(kTextBoxes[i]);
        range_texts[i] = typed[i];
    }
    // A range must be a finite, increasing pair: NaN (171!-171!) and infinities are refused.
    const BoxRefusal refusal = read_region(store, range_texts, ranges);
    if (!refusal.accepted()) {
        refuse(w, kTextBoxes[refusal.box], refusal.message, refusal.validation ? kRangeTopic : 0);
        return;
    }
    if (!is_equation()) {
        for (int axis = 0; axis < 2; ++axis) {
            const char* message =
                view3d::surface_range_refusal(ranges[2 * axis], ranges[2 * axis + 1], axis == 0 ? 'x' : 'y');
            if (message == nullptr) continue;
            refuse(w, kTextBoxes[2 * axis], message, 0);
            return;
        }
    }

    char text[kMaxTypedLength + 1];
    std::strncpy(text, w.text(formula).c_str(), kMaxTypedLength);
    text[kMaxTypedLength] = '\0';
    remove_spaces(text);
    typed[kFormula] = text;
    if (std::strstr(text, "log") != nullptr) run_log_base_dialog(&w);
    // validate rewrites the text into its compiled form in place.
    char compiled[kMaxTypedLength + 1];
    std::memcpy(compiled, text, sizeof compiled);
    if (!store.validate(compiled, ValidationMode::equation)) {
        refuse(w, formula, "ERROR IN FORMULA EDIT BOX:\n" + std::string(store.validation_message), kFormulaTopic);
        return;
    }

    // Accepted. Nothing above has changed the graph on screen; from here on it is replaced.
    g_last_entry.present = true;
    g_last_entry.kind = g_state.kind;
    for (int i = 0; i < kTextCount; ++i) g_last_entry.texts[i] = typed[i];
    g_state.formula = typed[kFormula];
    store.compile(SlotId::equation);
    CurveData& curves = g_curves;
    curves.eq_x_begin = ranges[kXBegin];
    curves.eq_x_end = ranges[kXEnd];
    curves.eq_y_begin = ranges[kYBegin];
    curves.eq_y_end = ranges[kYEnd];

    w.set_position(progress, 0);
    w.show(progress, true);
    g_equation_running = 1;
    g_screen_view.computing = 1;  // the paint keeps the last picture meanwhile
    g_state.computing = true;
    enable_input(w, false);
    w.enable(stop, true);
    w.focus(stop);

    give_up_graph_on_screen();

    // The entries file cannot carry a space; the number boxes ignore them anyway.
    g_history.add_entry(text_without_spaces(typed[kXBegin]), text_without_spaces(typed[kXEnd]),
                        text_without_spaces(typed[kYBegin]), text_without_spaces(typed[kYEnd]), typed[kFormula],
                        is_equation() ? 'n' : 'y');

    store.border_tolerance = 10;
    start_worker_run(w, ranges);
}

// ---- the worker's messages ----

// The run is over either way: the paint may draw again.
void end_run() {
    g_state.computing = false;
    g_equation_running = 0;
    g_screen_view.computing = 0;
}

void on_stopped(Window& w) {
    if (!g_state.computing) return;
    // What the worker solved so far is dropped: no equation graph is left (count -1 since OK).
    g_state.run.reset();
    end_run();
    g_screen_view.invalidate_window();
    enable_input(w, true);
    w.enable(stop, false);
    w.show(progress, false);
}

// A 3D function defined nowhere: nothing to draw, and the user is told so.
void on_no_defined_point(Window& w) {
    on_stopped(w);
    MessageBoxRequest request;
    request.text = view3d::kNoDefinedPointMessage;
    request.icon = BoxIcon::error;
    request.owner = &w;
    show_message_box(request);
    w.focus(formula);
}

// The solutions become the equation graph, in the fitted view.
void take_equation_graph(EquationSolutions&& result) {
    install_solutions(g_curves, std::move(result));
    std::strncpy(g_equation_text, g_state.formula.c_str(), kMaxTypedLength);
    g_equation_text[kMaxTypedLength] = '\0';
    GraphView& view = g_screen_view;
    view.scroll_x = view.scroll_y = 0;
    view.setup_new_graph();
    view.update_title_font();
    g_main_services.state_equation();
}

// The grid becomes the 3D graph: the view is set up and the surface drawn.
void take_three_d_graph(view3d::SurfaceGrid&& grid) {
    std::strncpy(g_equation_text, g_state.formula.c_str(), kMaxTypedLength);
    g_equation_text[kMaxTypedLength] = '\0';
    view3d::take_new_surface(std::move(grid));
    g_main_services.state_3d();
}

void on_done(Window& w) {
    if (!g_state.computing) return;
    std::shared_ptr<WorkerRun> run = std::move(g_state.run);
    end_run();
    if (run && run->result_ready.load(std::memory_order_acquire)) {
        if (is_equation()) take_equation_graph(std::move(run->result));
        else take_three_d_graph(std::move(run->surface));
    }
    close_history_window();
    w.end_dialog(1);
}

void on_history_entry(Window& w) {
    const HistoryEntry* entry = history_current_entry();
    if (entry == nullptr) return;
    w.set_text(x_begin, entry->x_begin);
    w.set_text(x_end, entry->x_end);
    w.set_text(y_begin, entry->y_begin);
    w.set_text(y_end, entry->y_end);
    set_formula_box(w, entry->formula);
    w.focus(kOk);
}

std::intptr_t on_user_message(Window& w, const Event& e) {
    switch (e.id) {
        case kEquationDoneMessage: on_done(w); return 1;
        case kEquationStoppedMessage: on_stopped(w); return 1;
        case kSurfaceEmptyMessage: on_no_defined_point(w); return 1;
        case kSurfaceSampledMessage: w.enable(stop, false); return 1;
        case kHistorySelectedMessage: on_history_entry(w); return 1;
        case kHistoryEmptyMessage: w.enable(history, false); return 1;
        case kHistoryButtonMessage: w.enable(history, e.wparam != 0); return 1;
        default: return 0;
    }
}

// ---- buttons and boxes ----

void on_cancel(Window& w) {
    if (g_state.computing) return;
    close_history_window();
    if (!g_main_services.graph_present()) g_main_services.state_entry();
    w.end_dialog(0);
}

void on_formula_changed(Window& w) {
    const std::string box = w.text(formula);
    const int caret =
        complete_prompt(g_formula, ValidationMode::equation, g_state.remembered, box.c_str(), w.checked(use_prompts));
    if (caret < 1) return;
    w.set_text(formula, std::string(g_state.remembered));
    w.set_caret(formula, caret);
}

void open_history(Window& w) {
    HistoryTargets targets;
    targets.dialog = w.handle();
    targets.x_begin = x_begin;
    targets.x_end = x_end;
    targets.y_begin = y_begin;
    targets.y_end = y_end;
    targets.formula = formula;
    open_history_window(targets);
}

std::intptr_t on_command(Window& w, const Event& e) {
    if (e.id == formula) {
        if (e.code == Notification::text_changed) on_formula_changed(w);
        return 0;
    }
    if (e.code != Notification::clicked) return 0;
    switch (e.id) {
        case kOk: on_ok(w); return 1;
        case stop:
            w.enable(stop, false);
            g_equation_running = 0;
            return 1;
        case kCancel: on_cancel(w); return 1;
        case history: open_history(w); return 1;
        default: return 0;
    }
}

// The help topic of a control (0: none); the dialog itself has the topic of its graph.
int help_topic_of(int control) {
    switch (control) {
        case x_begin:
        case x_end:
        case y_begin:
        case y_end:
        case x_begin_label:
        case x_end_label:
        case y_begin_label:
        case y_end_label: return kRangeTopic;
        case formula:
        case formula_label: return kFormulaTopic;
        case use_prompts: return kPromptsTopic;
        case x_points:
        case x_points_box:
        case x_points_text:
        case x_points_label:
        case y_points:
        case y_points_box:
        case y_points_text:
        case y_points_label: return kPointsTopic;
        case precision:
        case precision_box:
        case precision_text: return kEquationTopic;
        case 0: return is_equation() ? kEquationTopic : kThreeDTopic;
        default: return 0;
    }
}

std::intptr_t equation_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: on_init(w, e.lparam); return 1;
        case EventKind::command: return on_command(w, e);
        case EventKind::notify:
            if (e.code == Notification::updown_changed) on_up_down(w, e.id);
            return 0;
        case EventKind::user: return on_user_message(w, e);
        case EventKind::help:
        case EventKind::context_menu: {
            const int topic = e.kind == EventKind::context_menu && e.id == 0 ? 0 : help_topic_of(e.id);
            if (topic != 0) g_main_services.show_help(topic, nullptr);
            return 1;
        }
        case EventKind::destroy:
            close_history_window();
            g_history_view_mode = EntryKind::two_d;
            return 0;
        default: return 0;
    }
}

}  // namespace

std::intptr_t open_equation_dialog(std::intptr_t parameter) {
    // The equation tooltip compares the main window's own pixels with the equation colour.
    set_equation_window_pixels([](int x, int y) -> Colour {
        const std::int64_t colour = g_main_services.window() ? g_main_services.window()->pixel(x, y) : -1;
        return colour < 0 ? kNoPixel : static_cast<Colour>(colour);
    });
    const std::intptr_t result = run_dialog(kEquationDialog, equation_dialog_procedure, "Equation Window Procedure",
                                            g_main_services.window(), parameter);
    return result == 1 ? 1 : 0;
}

void forget_last_equation_entry() { g_last_entry = LastEntry{}; }
