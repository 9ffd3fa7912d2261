#include "dialogs/two_d_graph_dialog.h"

#include <cstring>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "analysis/derivative_integral.h"
#include "analysis/progress.h"
#include "dialogs/dialog_progress.h"
#include "dialogs/history_window.h"
#include "dialogs/log_base_dialog.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/main_window_services.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "history/entry_history.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "view2d/graph_view.h"

TwoDEntryState g_two_d_entry;
AtomicFlag g_sampling_running;

namespace {

using namespace TwoDControl;

constexpr int kTextLimit = 70;
constexpr int kPointsUnit = 10000;  // the up-down counts points in ten thousands
constexpr int kLeastPoints = 1;
constexpr int kMostPoints = 40;
constexpr int kRangeHelpTopic = 18;
constexpr int kFormulaHelpTopic = 19;
constexpr int kPromptsHelpTopic = 20;
constexpr int kPointsHelpTopic = 21;
// The sampling's border tolerance factor and keep interval, the same for every run.
constexpr int kBorderTolerance = 10;
constexpr int kKeepInterval = 10;

// One opening of the dialog (it is modal: one at a time).
struct TwoDDialog {
    bool second = false;
    bool worker_active = false;                 // from the worker's start until its message has arrived
    char remembered[kMaxTypedLength + 1] = {};  // the formula box as of its last change (Use Prompts)
};
TwoDDialog g_dialog;

// A sampling run. The worker writes only `curves`, which holds the array of the function
// being sampled for the time of the run; the dialog hands the array over before the start
// and takes it back when the worker's message arrives.
struct SamplingJob {
    CurveData curves;
    WindowHandle dialog;
    WindowHandle main_window;
    // Set by the worker after its last write: the dialog reads it before it takes the
    // array back, so the worker's writes are all visible then.
    AtomicFlag ended;
};
SamplingJob g_job;

// Runs on the worker: the dialog's bar follows every percent, the main window's whole tenths.
void post_sampling_progress(void* context, int percent) {
    const SamplingJob& job = *static_cast<const SamplingJob*>(context);
    post_worker_progress(job.dialog, progress, job.main_window, percent);
}

void set_menu_item(int command, bool enabled) {
    if (g_main_services.window()) menu_enable(*g_main_services.window(), command, enabled);
}

int help_topic_of(int control) {
    switch (control) {
        case x_begin:
        case x_end:
        case x_begin_label:
        case x_end_label: return kRangeHelpTopic;
        case formula:
        case formula_label: return kFormulaHelpTopic;
        case use_prompts: return kPromptsHelpTopic;
        case points:
        case points_box:
        case points_text: return kPointsHelpTopic;
        default: return 0;
    }
}

ValidationMode formula_mode() { return g_dialog.second ? ValidationMode::second_function : ValidationMode::function; }

void show_points_text(Window& w, int sample_count) {
    w.set_text(points_text, std::to_string(sample_count) + " Points");
}

// Shows a text in the formula box without Use Prompts taking it for typing.
void set_formula_text(Window& w, const std::string& text) {
    std::strncpy(g_dialog.remembered, text.c_str(), kMaxTypedLength);
    g_dialog.remembered[kMaxTypedLength] = '\0';
    w.set_text(formula, text);
}

bool history_has_entries() { return g_history.count(EntryKind::two_d) > 0; }

// An input error: the box with the reason, its Help button on the box's topic, and the
// box focused with its text selected.
void refuse(Window& w, int box, const std::string& text) {
    g_two_d_entry.last_error_box = box;
    MessageBoxRequest request;
    request.text = text;
    request.icon = BoxIcon::error;
    request.buttons = BoxButtons::ok_help;
    request.help_topic = help_topic_of(g_two_d_entry.last_error_box);
    request.owner = &w;
    show_message_box(request);
    w.focus(box);
    w.select_text(box);
}

std::string without_spaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Idle: everything but Stop; computing: Stop only. The range boxes and the points belong
// to the first function alone.
void enable_inputs(Window& w, bool idle) {
    for (int id : {kOk, kCancel, formula, use_prompts}) w.enable(id, idle);
    w.enable(history, idle && history_has_entries());
    const bool ranges = idle && !g_dialog.second;
    for (int id : {x_begin, x_end, points, points_box}) w.enable(id, ranges);
    w.enable(stop, !idle);
}

void init_dialog(Window& w, std::intptr_t parameter) {
    g_dialog = TwoDDialog{};
    g_dialog.second = parameter == kSecondFunctionParameter;
    w.set_range(points, kLeastPoints, kMostPoints);
    w.set_position(points, g_curves.sample_count / kPointsUnit);
    show_points_text(w, g_curves.sample_count);
    w.set_checked(use_prompts, g_two_d_entry.use_prompts);
    for (int id : {x_begin, x_end, formula}) w.set_text_limit(id, kTextLimit);
    if (!g_two_d_entry.ranges_never_filled) {
        w.set_text(x_begin, g_two_d_entry.x_begin_text);
        w.set_text(x_end, g_two_d_entry.x_end_text);
    }
    set_formula_text(w, g_first_function_text);
    w.set_range(progress, 0, 100);
    w.set_position(progress, 0);
    w.show(progress, false);
    enable_inputs(w, true);
    if (g_dialog.second) w.set_title("Second Function");
    w.focus(formula);
}

void on_formula_changed(Window& w) {
    if (g_dialog.worker_active) return;  // the worker owns the formula store
    const std::string text = w.text(formula);
    int caret =
        complete_prompt(g_formula, formula_mode(), g_dialog.remembered, text.c_str(), g_two_d_entry.use_prompts);
    if (caret < 1) return;
    w.set_text(formula, g_dialog.remembered);
    w.set_caret(formula, caret);
}

// The view before a new first function is drawn: no integral, markers, zoom or scrolling
// of the old one, and no equation or 3D graph left beside it (either would keep its mode,
// its ranges and its menus over the new curve).
void reset_view_for_new_curve() {
    GraphView& view = g_screen_view;
    if (view.three_d_graph) {
        g_main_services.release_three_d_graph();
        view.three_d_graph = 0;
    }
    g_curves.solutions.clear();
    g_curves.solution_count = -1;
    view.clear_integral_shown();
    g_curves.integral_title[0] = '\0';
    view.mark_xy = view.mark_x = 0;
    view.zoom_x = view.zoom_y = 1;
    view.scroll_x = view.scroll_y = 0;
    if (view.has_selection()) view.clear_selection();
}

// A new first function is a new graph: the second function goes with the old one, as
// "Erase Another Function" would take it. Its points belong to the old range and would
// widen the new graph's y range (and its title would still name it); sampling it again
// over the new range would draw a curve the user did not ask for there, where it may
// not even be defined.
void discard_second_function() {
    if (g_curves.second_function_count == 0 && g_curves.second_function.empty()) return;
    free_second_function_array(g_curves);
    if (g_main_services.window()) g_main_services.erase_second_function();  // its menu and toolbar states
}

// Without a first function the canvas is the plot area of the window again.
void give_view_full_drawing_area() {
    GraphView& view = g_screen_view;
    view.zoom_x = view.zoom_y = 1;
    view.scroll_x = view.scroll_y = 0;
    view.canvas_width = view.client_width - 2 * view.margin_x;
    view.canvas_height = view.client_height - 2 * view.margin_y;
    view.apply_scroll_bars();
}

void start_sampling(Window& w) {
    SamplingJob& job = g_job;
    CurveData& work = job.curves;
    work.sample_count = g_curves.sample_count;
    work.x_begin = g_curves.x_begin;
    work.x_end = g_curves.x_end;
    if (g_dialog.second) {
        work.second_function.swap(g_curves.second_function);
        g_curves.second_function_count = 0;
    } else {
        work.function.swap(g_curves.function);
        g_curves.function_count = 0;
    }
    job.dialog = w.handle();
    job.main_window = g_main_services.window() ? g_main_services.window()->handle() : WindowHandle{};
    job.ended = 0;
    g_formula.border_tolerance = kBorderTolerance;
    g_formula.keep_interval = kKeepInterval;
    start_worker([&job] {
        const ProgressSink sink{post_sampling_progress, &job};
        const bool finished = sample_curve(g_formula, job.curves, sink);
        const WindowHandle dialog = job.dialog;
        g_sampling_running = 0;
        job.ended = 1;
        post_message(dialog, finished ? kSamplingDoneMessage : kSamplingStoppedMessage);
    });
}

void on_ok(Window& w) {
    if (g_dialog.worker_active || g_sampling_running) return;
    close_history_window();

    const std::string begin_text = w.text(x_begin);
    const std::string end_text = w.text(x_end);
    double x0 = 0, x1 = 0;
    const BoxRefusal refusal = read_function_range(g_formula, begin_text, end_text, x0, x1);
    if (!refusal.accepted()) {
        refuse(w, refusal.box == 0 ? x_begin : x_end, refusal.message);
        return;
    }

    const std::string typed = without_spaces(w.text(formula)).substr(0, kMaxTypedLength);
    if (g_dialog.second && typed == g_first_function_text) {
        refuse(w, formula, "YOU MUST SELECT A DIFFERENT FUNCTION");
        return;
    }
    char compiled[kMaxTypedLength + 16] = {};
    std::strncpy(compiled, typed.c_str(), kMaxTypedLength);
    if (!g_formula.validate(compiled, formula_mode())) {
        refuse(w, formula, std::string("ERROR IN FORMULA EDIT BOX:\n") + g_formula.validation_message);
        return;
    }

    // The entry is accepted.
    g_two_d_entry.ranges_never_filled = false;
    g_two_d_entry.x_begin_text = begin_text;
    g_two_d_entry.x_end_text = end_text;
    if (!g_dialog.second) {
        for (GraphView* view : {&g_screen_view, &g_printer_view, &g_preview_view}) view->indefinite_marked = 0;
        set_menu_item(Command::unmark_indefinite, false);
    }
    if (typed.find("log") != std::string::npos) run_log_base_dialog(&w);

    if (g_dialog.second) {
        std::strcpy(g_second_function_text, typed.c_str());
        g_second_function_flag = 1;
        allocate_second_function_array(g_curves);
    } else {
        std::strcpy(g_first_function_text, typed.c_str());
        g_second_function_flag = 0;
        g_screen_view.grid_on = 0;
        g_main_services.update_grid_caption();
    }

    g_sampling_running = 1;
    g_formula.stop = 0;
    g_dialog.worker_active = true;
    enable_inputs(w, false);
    w.show(progress, true);
    g_screen_view.computing = 1;
    // The graph on the screen kept its range until now: the view no longer draws it.
    g_curves.x_begin = x0;
    g_curves.x_end = x1;

    // The entries file cannot carry spaces; the boxes may have them around the numbers.
    g_history.add_entry(without_spaces(begin_text), without_spaces(end_text), "$", "$", typed, 'y');

    const SlotId slot = g_dialog.second ? SlotId::second_function : SlotId::first_function;
    g_formula.compile(slot);
    if (!g_dialog.second) {
        reset_view_for_new_curve();
        discard_second_function();
        g_curves.derivative_count = 0;
        std::vector<CurvePoint>().swap(g_curves.derivative);
        free_integral_curve(g_curves);
        set_menu_item(Command::erase_derivative, false);
        set_menu_item(Command::erase_integral, false);
        allocate_curve_arrays(g_curves, w.position(points) * kPointsUnit);
    }
    start_sampling(w);
}

void on_stop(Window& w) {
    w.enable(stop, false);
    if (!g_sampling_running) return;
    g_formula.stop = 1;
    g_sampling_running = 0;
    if (!g_dialog.second) give_view_full_drawing_area();
}

// The worker has ended: the array comes back (with the run's results when it finished).
void take_back_array(bool finished) {
    CurveData& work = g_job.curves;
    if (g_dialog.second) {
        g_curves.second_function.swap(work.second_function);
        g_curves.second_function_count = finished ? work.second_function_count : 0;
        g_curves.second_y_min = work.second_y_min;
        g_curves.second_y_max = work.second_y_max;
        std::vector<CurvePoint>().swap(work.second_function);
        return;
    }
    // A stopped first function keeps its records for the next run, but no points.
    g_curves.function.swap(work.function);
    std::vector<CurvePoint>().swap(work.function);
    if (!finished) {
        g_curves.function_count = 0;
        return;
    }
    g_curves.function_count = work.function_count;
    g_curves.y_min = work.y_min;
    g_curves.y_max = work.y_max;
    g_curves.defined_begin = work.defined_begin;
    g_curves.defined_end = work.defined_end;
    g_curves.lower_limit_edited = work.lower_limit_edited;
    g_curves.upper_limit_edited = work.upper_limit_edited;
}

void on_sampling_done(Window& w) {
    g_dialog.worker_active = false;
    take_back_array(true);
    GraphView& view = g_screen_view;
    view.computing = 0;
    reset_view_state_after_sampling();
    if (g_dialog.second) g_second_function_flag = 0;
    view.reset_display_order();
    view.setup_new_graph();
    view.update_title_font();
    if (g_main_services.window()) {
        if (g_dialog.second) g_main_services.second_function_added();
        else g_main_services.state_2d();
    }
    view.invalidate_window();
    close_history_window();
    w.end_dialog(1);
}

void on_sampling_stopped(Window& w) {
    g_dialog.worker_active = false;
    take_back_array(false);
    if (g_dialog.second) g_second_function_flag = 0;  // the run has cleared it already
    g_screen_view.computing = 0;
    w.show(progress, false);
    w.set_position(progress, 0);
    g_screen_view.invalidate_window();
    enable_inputs(w, true);
    w.focus(formula);
}

void on_cancel(Window& w) {
    if (g_dialog.worker_active) return;
    close_history_window();
    if (!function_shown() && !equation_shown() && !g_screen_view.three_d_graph) g_main_services.state_entry();
    w.end_dialog(0);
}

void on_history_button(Window& w) {
    HistoryTargets targets;
    targets.dialog = w.handle();
    targets.x_begin = x_begin;
    targets.x_end = x_end;
    targets.formula = g_dialog.second ? 0 : formula;
    targets.second_function = g_dialog.second;
    open_history_window(targets);
}

void on_history_selected(Window& w) {
    const HistoryEntry* entry = history_current_entry();
    if (!entry || g_dialog.worker_active) return;
    if (!g_dialog.second) {
        w.set_text(x_begin, entry->x_begin);
        w.set_text(x_end, entry->x_end);
    }
    set_formula_text(w, entry->formula);
    w.focus(kOk);
}

std::intptr_t on_command(Window& w, const Event& e) {
    if (e.id == formula && e.code == Notification::text_changed) {
        on_formula_changed(w);
        return 1;
    }
    if (e.code != Notification::clicked) return 0;
    switch (e.id) {
        case kOk: on_ok(w); return 1;
        case kCancel: on_cancel(w); return 1;
        case stop: on_stop(w); return 1;
        case history: on_history_button(w); return 1;
        case use_prompts: g_two_d_entry.use_prompts = w.checked(use_prompts); return 1;
        default: return 0;
    }
}

std::intptr_t on_message(Window& w, const Event& e) {
    switch (e.id) {
        case kSamplingDoneMessage:
            if (g_dialog.worker_active && g_job.ended) on_sampling_done(w);
            return 1;
        case kSamplingStoppedMessage:
            if (g_dialog.worker_active && g_job.ended) on_sampling_stopped(w);
            return 1;
        case kHistorySelectedMessage: on_history_selected(w); return 1;
        case kHistoryEmptyMessage: w.enable(history, false); return 1;
        case kHistoryButtonMessage: w.enable(history, e.wparam != 0 && !g_dialog.worker_active); return 1;
        default: return 0;
    }
}

void show_control_help(int control) {
    if (int topic = help_topic_of(control)) g_main_services.show_help(topic, nullptr);
}

std::intptr_t two_d_graph_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: init_dialog(w, e.lparam); return 1;
        case EventKind::command: return on_command(w, e);
        case EventKind::notify:
            if (e.id == points && e.code == Notification::updown_changed) show_points_text(w, e.value * kPointsUnit);
            return 1;
        case EventKind::user: return on_message(w, e);
        case EventKind::help:
        case EventKind::context_menu: show_control_help(e.id); return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t open_two_d_dialog(std::intptr_t parameter) {
    return run_dialog(kTwoDGraphDialog, two_d_graph_dialog_procedure, "Two D Graph Dialog Procedure",
                      g_main_services.window(), parameter);
}
