#include "dialogs/math_dialog.h"

#include <string>
#include <vector>

#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "analysis/math_analysis.h"
#include "analysis/progress.h"
#include "dialogs/dialog_progress.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/main_window_services.h"
#include "formula/entry_boxes.h"
#include "formula/flag.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/thread.h"
#include "view2d/graph_view.h"

MathDialogState g_math_dialog;

namespace {

using namespace MathControl;

constexpr int kTextLimit = 70;
constexpr int kDialogGap = 5;  // how far beside a shown point the dialog is moved

// The controls that a running worker disables (all but Cancel).
constexpr int kInputs[] = {lower_limit, upper_limit, calculate,  precisely,       integral_curve,
                           paint_area,  find_values, derivative, mark_indefinite, find_extremes,
                           both,        maxima,      minima,     x_in_pi,         y_in_pi,
                           extremes,    show};

enum class Worker { none, precise, derivative };

// One opening of the dialog (it is modal: one at a time).
struct MathDialog {
    ExtremeType extreme_type = ExtremeType::both;
    bool list_filled = false;
    std::vector<std::int32_t> rows;  // the first-function point of each list row
    int selection_mark = -1;         // the row selected last
    bool marker_shown = false;       // Show has marked a point on the graph
    bool filling_limits = false;     // the dialog itself is writing the limit boxes
    Worker worker = Worker::none;
};
MathDialog g_dialog;

// A worker's run: the limits of the precise stage and where its messages go. The worker
// writes only `result` (and the derivative array of the curve data, which the view leaves
// alone while its computing flag is set).
struct MathJob {
    double a = 0;
    double b = 0;
    PreciseIntegral result;
    WindowHandle dialog;
    WindowHandle main_window;
    // Set by the worker after its last write; the dialog reads it before the results.
    AtomicFlag ended;
};
MathJob g_job;

// Runs on the worker: the dialog's bar follows every percent, the main window's whole tenths.
void post_math_progress(void* context, int percent) {
    const MathJob& job = *static_cast<const MathJob*>(context);
    post_worker_progress(job.dialog, progress, job.main_window, percent);
}

void set_menu_item(int command, bool enabled) {
    if (g_main_services.window()) menu_enable(*g_main_services.window(), command, enabled);
}

int help_topic_of(int control) {
    switch (control) {
        case lower_limit:
        case upper_limit:
        case lower_label:
        case upper_label:
        case calculate:
        case find_values: return 23;
        case precisely: return 24;
        case integral_curve:
        case paint_area: return 25;
        case derivative: return 26;
        case mark_indefinite: return 27;
        case find_extremes:
        case both:
        case maxima:
        case minima:
        case x_in_pi:
        case y_in_pi:
        case extremes:
        case show: return 28;
        default: return 0;
    }
}

// An input error: the box selected with the reason; a validation error also offers help.
void refuse(Window& w, int box, const std::string& text, bool with_help = false) {
    MessageBoxRequest request;
    request.text = text;
    request.icon = BoxIcon::error;
    if (with_help) {
        request.buttons = BoxButtons::ok_help;
        request.help_topic = help_topic_of(box);
    }
    request.owner = &w;
    show_message_box(request);
    w.focus(box);
    w.select_text(box);
}

bool any_point(bool (*matches)(const CurvePoint&)) {
    const int n = g_curves.function_count;
    for (int i = 0; i < n; ++i) {
        if (matches(g_curves.function[static_cast<std::size_t>(i)])) return true;
    }
    return false;
}

void show_limit(Window& w, int box, double value) {
    char text[400];
    format_full_precision(text, sizeof text, value);
    w.set_text(box, text);
}

void init_dialog(Window& w) {
    g_dialog = MathDialog{};
    const GraphView& view = g_screen_view;
    w.check_radio(both, minima, both);
    const bool has_undefined = any_point([](const CurvePoint& p) { return p.undefined != 0; });
    w.enable(mark_indefinite, !view.indefinite_marked && has_undefined);
    w.check_radio(integral_curve, paint_area, integral_curve_shown() ? integral_curve : paint_area);

    g_dialog.filling_limits = true;
    for (int box : {lower_limit, upper_limit}) w.set_text_limit(box, kTextLimit);
    show_limit(w, lower_limit, g_curves.defined_begin);
    show_limit(w, upper_limit, g_curves.defined_end);
    g_dialog.filling_limits = false;

    w.set_range(progress, 0, 100);
    w.set_position(progress, 0);
    w.show(progress, false);
    w.enable(extremes, false);
    w.enable(show, false);
    w.set_checked(x_in_pi, g_math_dialog.x_in_pi_units);
    w.set_checked(y_in_pi, g_math_dialog.y_in_pi_units);

    if (!any_point([](const CurvePoint& p) { return p.extremum != kNoExtremum; })) {
        for (int id : {find_extremes, x_in_pi, y_in_pi, both, maxima, minima}) w.enable(id, false);
    }
    if (derivative_shown()) w.enable(derivative, false);
    w.focus(lower_limit);
}

// The dialog goes away; a point it marked on the graph goes with it.
void finish(Window& w, std::intptr_t result) {
    if (g_dialog.marker_shown) {
        g_screen_view.mark_xy = 0;
        g_screen_view.invalidate_window();
    }
    w.end_dialog(result);
}

// The label names the limits as their boxes show them: a limit the dialog proposed
// rounded as its box shows it (a border search may end on 4.94e-324 where the box shows
// 0), a typed one as its value.
void write_integral_label(double a, double b, double value) {
    g_math_dialog.integral_value = value;
    if (!g_curves.lower_limit_edited) a = value_as_shown(a);
    if (!g_curves.upper_limit_edited) b = value_as_shown(b);
    format_integral_label(g_curves.integral_title, sizeof g_curves.integral_title, a, b, value);
}

// The integral is shown: its label and the painted range (or its curve); "Erase Integral"
// follows through the view.
void close_with_integral(Window& w) {
    GraphView& view = g_screen_view;
    view.set_integral_shown(1);
    view.update_title_font();
    view.invalidate_window();
    finish(w, kMathIntegral);
}

// A cancelled integral leaves neither a value, nor a label, nor a curve or painted area.
void discard_integral() {
    GraphView& view = g_screen_view;
    g_math_dialog.integral_value = 0;
    g_curves.integral_title[0] = '\0';
    set_menu_item(Command::erase_integral, false);
    free_integral_curve(g_curves);
    view.clear_integral_shown();
    view.reset_display_order();
    view.fit_y_range(0);
    view.invalidate_window();
}

void enter_worker_state(Window& w, Worker worker) {
    for (int id : kInputs) w.enable(id, false);
    w.set_position(progress, 0);
    w.show(progress, true);
    g_dialog.worker = worker;
    g_math_running = 1;
    g_job.dialog = w.handle();
    g_job.main_window = g_main_services.window() ? g_main_services.window()->handle() : WindowHandle{};
    g_job.ended = 0;
}

void start_precise_stage(Window& w, double a, double b) {
    enter_worker_state(w, Worker::precise);
    g_job.a = a;
    g_job.b = b;
    start_worker([&job = g_job] {
        const ProgressSink sink{post_math_progress, &job};
        const bool finished = precise_integral(g_formula, g_curves, job.a, job.b, sink, g_math_running, job.result);
        const WindowHandle dialog = job.dialog;
        job.ended = 1;
        post_message(dialog, kPreciseIntegralMessage, finished ? 1 : 0);
    });
}

void on_precise_integral_ended(Window& w, bool finished) {
    g_dialog.worker = Worker::none;
    g_math_running = 0;
    if (!finished) {
        discard_integral();
        finish(w, kMathNothing);
        return;
    }
    write_integral_label(g_job.a, g_job.b, g_job.result.value);
    if (g_job.result.budget_spent) {
        char message[256];
        format_precise_limit_message(message, sizeof message, g_job.result.value);
        MessageBoxRequest request;
        request.text = message;
        request.caption = "Warning";
        request.icon = BoxIcon::warning;
        request.owner = &w;
        show_message_box(request);
    }
    close_with_integral(w);
}

void on_calculate(Window& w) {
    if (g_dialog.worker != Worker::none) return;
    // A limit box's value counts only when the user has edited it since the last sampling;
    // otherwise the limit keeps its full precision (the box shows it rounded).
    double a = g_curves.defined_begin;
    double b = g_curves.defined_end;
    const std::string lower_text = w.text(lower_limit), upper_text = w.text(upper_limit);
    const LimitBoxes boxes{lower_text, upper_text, g_curves.lower_limit_edited != 0, g_curves.upper_limit_edited != 0};
    const BoxRefusal refusal = read_integral_limits(g_formula, boxes, g_curves.x_begin, g_curves.x_end, a, b);
    if (!refusal.accepted()) {
        refuse(w, refusal.box == 0 ? lower_limit : upper_limit, refusal.message, refusal.validation);
        return;
    }
    if (!interval_integrable(g_formula, g_curves, a, b)) {
        refuse(w, lower_limit, kNotIntegrableMessage);
        return;
    }

    // The confirmed limits become the curve data's, which the integral curve, the painted
    // area and the precise stage's progress all measure against.
    g_curves.defined_begin = a;
    g_curves.defined_end = b;
    GraphView& view = g_screen_view;
    if (w.checked(integral_curve)) build_integral_curve(g_curves);
    else free_integral_curve(g_curves);
    view.reset_display_order();
    view.fit_y_range(0);
    view.invalidate_window();

    if (w.checked(precisely)) {
        start_precise_stage(w, a, b);
        return;
    }
    const QuickIntegral quick = quick_integral(g_formula, g_curves, a, b);
    write_integral_label(a, b, quick.value);
    if (quick.good_enough) {
        close_with_integral(w);
        return;
    }
    char question[256];
    format_precise_question(question, sizeof question, quick.value);
    MessageBoxRequest request;
    request.text = question;
    request.caption = "Warning";
    request.icon = BoxIcon::warning;
    request.buttons = BoxButtons::yes_no;
    request.owner = &w;
    if (show_message_box(request) != BoxResult::yes) {
        close_with_integral(w);
        return;
    }
    w.set_checked(precisely, true);
    start_precise_stage(w, a, b);
}

void on_draw_derivative(Window& w) {
    if (g_dialog.worker != Worker::none) return;
    enter_worker_state(w, Worker::derivative);
    g_screen_view.computing = 1;  // the worker writes the derivative array
    start_worker([&job = g_job] {
        const ProgressSink sink{post_math_progress, &job};
        const bool finished = build_derivative_curve(g_formula, g_curves, sink, g_math_running);
        const WindowHandle dialog = job.dialog;
        job.ended = 1;
        post_message(dialog, kDerivativeMessage, finished ? 1 : 0);
    });
}

void on_derivative_ended(Window& w, bool finished) {
    g_dialog.worker = Worker::none;
    GraphView& view = g_screen_view;
    view.computing = 0;
    view.reset_display_order();
    if (finished) {
        view.fit_y_range(0);
        set_menu_item(Command::erase_derivative, true);
    }
    view.invalidate_window();
    g_math_running = 0;
    finish(w, finished ? kMathDerivative : kMathNothing);
}

void on_mark_indefinite(Window& w) {
    for (GraphView* view : {&g_screen_view, &g_printer_view, &g_preview_view}) view->indefinite_marked = 1;
    set_menu_item(Command::unmark_indefinite, true);
    g_screen_view.invalidate_window();
    finish(w, kMathNothing);
}

// The list of extremes of the chosen type; every refined pair is reduced to one point.
void fill_list(Window& w) {
    w.clear_rows(extremes);
    g_dialog.rows = collect_extremes(g_curves, g_dialog.extreme_type);
    g_dialog.selection_mark = -1;
    for (std::int32_t index : g_dialog.rows) {
        const CurvePoint& p = g_curves.function[static_cast<std::size_t>(index)];
        char x_text[400], y_text[400];
        format_extreme_value(x_text, sizeof x_text, p.x, g_math_dialog.x_in_pi_units);
        format_extreme_value(y_text, sizeof y_text, p.y, g_math_dialog.y_in_pi_units);
        w.add_row(extremes, {x_text, y_text});
    }
    // The columns start at half the list's width; the untrimmed 15 decimals of a large or
    // PI-unit value may need more in one column than in the other, and a cut-off value
    // ends in "...": the columns share the list's width by what their values need.
    w.share_columns(extremes);
    w.enable(show, false);
}

void on_find_extremes(Window& w) {
    w.enable(extremes, true);
    w.enable(find_extremes, false);
    const int width = (w.control_rect(extremes).width - scroll_bar_width()) / 2;
    w.add_column(extremes, "X", width);
    w.add_column(extremes, "Y", width);
    g_dialog.list_filled = true;
    fill_list(w);
}

void on_extreme_type(Window& w, ExtremeType type) {
    g_dialog.extreme_type = type;
    if (g_dialog.list_filled) fill_list(w);
}

void on_pi_units(Window& w) {
    g_math_dialog.x_in_pi_units = w.checked(x_in_pi);
    g_math_dialog.y_in_pi_units = w.checked(y_in_pi);
    if (g_dialog.list_filled) fill_list(w);
}

void on_list_click(Window& w) {
    const int row = w.selected_row(extremes);
    if (row >= 0) {
        g_dialog.selection_mark = row;
        w.enable(show, true);
        return;
    }
    if (g_dialog.selection_mark >= 0) w.select_row(extremes, g_dialog.selection_mark);
    w.enable(show, false);
}

// Scrolls the view so that the point lies in the middle of the plot area (as far as the
// canvas reaches).
void centre_view_on(double x, double y) {
    GraphView& view = g_screen_view;
    view.scroll_x = (x - g_curves.x_begin) * view.scale * view.zoom_x - (view.client_width - 2 * view.margin_x) / 2;
    view.scroll_y = (view.base_canvas_height - (y - view.y_min) * view.scale) * view.zoom_y -
                    (view.client_height - 2 * view.margin_y) / 2;
    view.clamp_scroll();
    view.apply_scroll_bars();
}

// Moves the dialog 5 pixels beside the point when it covers it: to the right of a point in
// the left half of the view, else to its left; above it, or below when there is no room above.
void move_dialog_off(Window& w, double x, double y) {
    if (!g_main_services.window()) return;
    const GraphView& view = g_screen_view;
    const double pixel_x = view.to_pixel_x(x);
    int px = pixel_int(pixel_x);
    int py = pixel_int(view.to_pixel_y(y)) + view.toolbar_height;
    g_main_services.window()->client_to_screen(px, py);
    const Rect frame = w.frame_rect();
    if (!frame.contains(px, py)) return;
    const int left = pixel_x < view.client_width / 2 ? px + kDialogGap : px - kDialogGap - frame.width;
    int top = py - kDialogGap - frame.height;
    if (top < work_area().y) top = py + kDialogGap;
    w.move_window(left, top, w.client_width(), w.client_height());
}

void on_show(Window& w) {
    const int row = w.selected_row(extremes);
    if (row < 0 || row >= static_cast<int>(g_dialog.rows.size())) return;
    const CurvePoint& p = g_curves.function[static_cast<std::size_t>(g_dialog.rows[static_cast<std::size_t>(row)])];
    GraphView& view = g_screen_view;
    centre_view_on(p.x, p.y);
    view.marker_x = p.x;
    view.marker_y = p.y;
    view.mark_xy = 1;
    g_dialog.marker_shown = true;
    move_dialog_off(w, p.x, p.y);
    w.focus(extremes);
    view.invalidate_window();
}

void on_cancel(Window& w) {
    w.enable(kCancel, false);
    if (g_dialog.worker != Worker::none) {
        g_math_running = 0;  // the worker's message ends the dialog
        return;
    }
    finish(w, kMathNothing);
}

std::intptr_t on_command(Window& w, const Event& e) {
    if (e.code == Notification::text_changed) {
        if (g_dialog.filling_limits) return 1;
        if (e.id == lower_limit) g_curves.lower_limit_edited = 1;
        if (e.id == upper_limit) g_curves.upper_limit_edited = 1;
        return 1;
    }
    if (e.code != Notification::clicked) return 0;
    switch (e.id) {
        case calculate: on_calculate(w); return 1;
        case find_values: finish(w, kMathFindValues); return 1;
        case derivative: on_draw_derivative(w); return 1;
        case mark_indefinite: on_mark_indefinite(w); return 1;
        case find_extremes: on_find_extremes(w); return 1;
        case maxima: on_extreme_type(w, ExtremeType::maxima); return 1;
        case minima: on_extreme_type(w, ExtremeType::minima); return 1;
        case both: on_extreme_type(w, ExtremeType::both); return 1;
        case x_in_pi:
        case y_in_pi: on_pi_units(w); return 1;
        case show: on_show(w); return 1;
        case kCancel: on_cancel(w); return 1;
        default: return 0;
    }
}

std::intptr_t on_notify(Window& w, const Event& e) {
    if (e.id != extremes) return 0;
    switch (e.code) {
        case Notification::list_clicked: on_list_click(w); return 1;
        case Notification::list_double_clicked:
            on_list_click(w);
            on_show(w);
            return 1;
        default: return 0;
    }
}

std::intptr_t on_message(Window& w, const Event& e) {
    switch (e.id) {
        case kPreciseIntegralMessage:
            if (g_dialog.worker == Worker::precise && g_job.ended) on_precise_integral_ended(w, e.wparam != 0);
            return 1;
        case kDerivativeMessage:
            if (g_dialog.worker == Worker::derivative && g_job.ended) on_derivative_ended(w, e.wparam != 0);
            return 1;
        default: return 0;
    }
}

std::intptr_t math_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: init_dialog(w); return 1;
        case EventKind::command: return on_command(w, e);
        case EventKind::notify: return on_notify(w, e);
        case EventKind::user: return on_message(w, e);
        case EventKind::help:
        case EventKind::context_menu:
            if (int topic = help_topic_of(e.id)) g_main_services.show_help(topic, nullptr);
            return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t open_math_dialog() {
    if (!function_shown()) return kMathNothing;
    return run_dialog(kMathDialog, math_dialog_procedure, "Math Dialog Procedure", g_main_services.window());
}
