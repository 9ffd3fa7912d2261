#include "dialogs/coordinate_information_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "analysis/coordinate_finders.h"
#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "analysis/progress.h"
#include "dialogs/dialog_progress.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/main_window_services.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/thread.h"
#include "platform/toolbar.h"
#include "view2d/graph_view.h"

CoordinateInformationState g_coordinate_information;
WindowHandle g_coordinate_information_window;

namespace {

namespace C = CoordinateControl;

constexpr const char* kProcedureName = "Information Dialog Procedure";
constexpr const char* kIndefinite = "INDEFINITE";
constexpr const char* kXBoxError = "ERROR IN X EDIT BOX:\n";
constexpr const char* kYBoxError = "ERROR IN Y EDIT BOX:\n";
constexpr const char* kXOutside = "X IS OUTSIDE THE RANGE OF FUNCTION";
constexpr const char* kYOutside = "Y IS OUTSIDE THE CURRENTLY SELECTED RANGE:\n";
constexpr const char* kListFull = "NOT ALL VALUES CAN BE DISPLAYED";

// Room for any double printed with 15 decimals.
constexpr int kNumberText = 400;

// ---- texts ----

// "%f" without its trailing zeros; the point stays ("2.5", "3.").
std::string point_text(double value) {
    char text[kNumberText];
    format_fixed(text, sizeof text, value, 6);
    int last = static_cast<int>(std::strlen(text)) - 1;
    if (std::strchr(text, '.') != nullptr) {
        while (last > 0 && text[last] == '0') --last;
        text[last + 1] = '\0';
    }
    return text;
}

std::string full_precision_text(double value) {
    char text[kNumberText];
    format_full_precision(text, sizeof text, value);
    return text;
}

// A value as Find fills the list: "pi*%g" of value / pi, or "%.15f".
std::string found_text(double value, bool pi_units) {
    char text[kNumberText];
    if (pi_units) {
        std::memcpy(text, "pi*", 3);
        format_general(text + 3, sizeof text - 3, value / kPi, 6);
    } else {
        format_fixed(text, sizeof text, value, 15);
    }
    return text;
}

// A value as "Display in PI Units" refills the list: both forms trimmed.
std::string refill_text(double value, bool pi_units) {
    char text[kNumberText];
    if (pi_units) {
        format_pi_units(text, sizeof text, value);
        trim_zeros(text);
    } else {
        format_full_precision(text, sizeof text, value);
    }
    return text;
}

// ---- the dialog's state ----

// A Find X on the 2D graph: the worker's own copies of the store and of the function's
// points, and what it found. Shared by the worker and the dialog; the dialog reads
// `found` only after the worker's finished message has arrived.
struct CurveFind {
    FormulaStore store;
    CurveData curves;
    double target = 0;
    WindowHandle dialog;
    WindowHandle main_window;
    std::vector<double> found;
};

struct DialogRuntime {
    std::shared_ptr<CurveFind> find;  // while a Find X runs
    bool close_when_found = false;    // Cancel was pressed while it ran
    GraphDialogMenuState menus;
};
DialogRuntime g_runtime;

Window* open_dialog() { return find_window(g_coordinate_information_window); }

bool equation_graph() { return equation_shown(); }

// ---- the graph ----

// The first function at x; false when it is undefined there.
bool function_value(FormulaStore& store, double x, double& y) {
    y = store.evaluate(x, SlotId::first_function);
    return !store.indefinite;
}

// The position lines of the view: through (x, y), or only the vertical line at x when
// the function is undefined there.
void mark_point(double x, double y, bool defined) {
    GraphView& view = g_screen_view;
    view.marker_x = x;
    view.marker_y = y;
    view.mark_xy = defined ? 1 : 0;
    view.mark_x = defined ? 0 : 1;
}

void clear_marks() {
    g_screen_view.mark_xy = 0;
    g_screen_view.mark_x = 0;
}

void redraw_main_window() {
    if (g_main_services.window()) g_main_services.window()->invalidate();
}

// ---- messages ----

void report(Window& w, int box, const std::string& text) {
    MessageBoxRequest request;
    request.text = text;
    request.icon = BoxIcon::error;
    request.owner = &w;
    show_message_box(request);
    w.focus(box);
    w.select_text(box);
}

// Reads a box as a number box; on failure the message with the validation message.
bool read_box(Window& w, int box, const char* error, double& value) {
    const std::string text = w.text(box);
    if (read_number_box(g_formula, text.c_str(), value)) return true;
    report(w, box, std::string(error) + g_formula.validation_message);
    return false;
}

bool x_in_graph_range(double x) {
    const CurveData& c = g_curves;
    if (equation_graph()) return x >= c.eq_x_begin && x <= c.eq_x_end;
    return x >= c.x_begin && x <= c.x_end;
}

// ---- the list ----

// Fills the drop-down list from the found values; warns once when the list takes no more.
void fill_list(Window& w, bool refill) {
    const CoordinateInformationState& s = g_coordinate_information;
    w.clear_items(C::values);
    for (double value : s.found) {
        const int before = w.item_count(C::values);
        const std::string text = refill ? refill_text(value, s.pi_units) : found_text(value, s.pi_units);
        if (w.add_item(C::values, text) < 0 || w.item_count(C::values) == before) {
            MessageBoxRequest request;
            request.text = kListFull;
            request.caption = "WARNING";
            request.icon = BoxIcon::warning;
            request.owner = &w;
            show_message_box(request);
            break;
        }
    }
}

void empty_lists(Window& w) {
    g_coordinate_information.found.clear();
    g_coordinate_information.found_are_y = false;
    w.clear_items(C::values);
}

// Every control but Cancel while the curve finder runs; back afterwards, with Show and the
// PI units only when there is something to show.
void enable_controls(Window& w, bool enabled) {
    for (int id : {C::x_box, C::y_box, C::find_y, C::find_x, C::values}) w.enable(id, enabled);
    w.enable(C::find_slope, enabled && !equation_graph());
    const bool listed = enabled && w.item_count(C::values) > 0;
    w.enable(C::show, listed);
    w.enable(C::pi_units, listed);
}

// ---- opening ----

void initialise(Window& w) {
    CoordinateInformationState& s = g_coordinate_information;
    empty_lists(w);
    // set_text reports the change, which copies the box back into the state: keep copies.
    const std::string x_text = s.x_text, y_text = s.y_text;
    w.set_text(C::x_box, x_text);
    w.set_text(C::y_box, y_text);
    w.set_text(C::slope_line, "");
    w.set_checked(C::pi_units, s.pi_units);
    w.enable(C::show, false);
    w.enable(C::pi_units, false);
    w.set_range(C::progress, 0, 100);
    w.set_position(C::progress, 0);
    w.show(C::progress, false);
    const bool equation = equation_graph();
    w.set_text(C::values_label, equation ? "" : "x=");
    w.show(C::find_slope, !equation);
    w.enable(C::find_slope, !equation);
}

std::intptr_t information_dialog_procedure(Window& w, const Event& e);

// Opens the dialog, or initialises the open one again; true when it was just created.
bool open_or_initialise(Window*& dialog) {
    dialog = open_dialog();
    if (dialog) {
        initialise(*dialog);
        dialog->bring_to_front();
        return false;
    }
    if (!g_main_services.window()) return false;
    dialog = create_dialog(kCoordinateInformationDialog, information_dialog_procedure, kProcedureName,
                           g_main_services.window());
    return dialog != nullptr;
}

// ---- Find Y, Find Y', Find X ----

void find_y(Window& w) {
    double x;
    if (!read_box(w, C::x_box, kXBoxError, x)) return;
    if (!x_in_graph_range(x)) {
        report(w, C::x_box, kXOutside);
        return;
    }
    CoordinateInformationState& s = g_coordinate_information;
    if (!equation_graph()) {
        double y = 0;
        const bool defined = function_value(g_formula, x, y);
        mark_point(x, y, defined);
        empty_lists(w);
        move_dialog_off_point(w, x, defined ? y : NAN);
        s.x_text = point_text(x);
        s.y_text = defined ? point_text(y) : kIndefinite;
        initialise(w);
        redraw_main_window();
        return;
    }
    // Every y at x: the vertical line at x marks where they lie.
    mark_point(x, 0, false);
    empty_lists(w);
    move_dialog_off_point(w, x, NAN);
    redraw_main_window();
    w.set_text(C::values_label, "y=");
    w.enable(kCancel, false);
    s.found = find_on_equation(g_formula, g_curves, EquationAxis::y_at_x, x, ProgressSink{});
    s.found_are_y = true;
    fill_list(w, false);
    if (w.item_count(C::values) > 0) w.select_item(C::values, 0);
    w.enable(kCancel, true);
    enable_controls(w, true);
}

void find_slope(Window& w) {
    double x;
    if (!read_box(w, C::x_box, kXBoxError, x)) return;
    CurvePoint point;
    point.x = x;
    if (!function_value(g_formula, x, point.y)) {
        w.set_text(C::slope_line, "y=INDEFINITE");
        return;
    }
    CurvePoint slope;
    derivative_at(g_formula, point, slope);
    if (slope.undefined) {
        w.set_text(C::slope_line, "y'=INDEFINITE");
        return;
    }
    char text[kNumberText];
    std::memcpy(text, "y'=", 3);
    format_fixed(text + 3, sizeof text - 3, slope.y, 6);
    w.set_text(C::slope_line, text);
}

// The end of every Find X: the list, the rewritten y text and the buttons.
void finish_find_x(Window& w) {
    fill_list(w, false);
    if (w.item_count(C::values) > 0) w.select_item(C::values, 0);
    const std::string y_text = g_coordinate_information.y_text;
    w.set_text(C::y_box, y_text);
    w.show(C::progress, false);
    g_find_running = 0;
    w.enable(kCancel, true);
    enable_controls(w, true);
}

void curve_find_progress(void* context, int percent) {
    const auto* find = static_cast<const CurveFind*>(context);
    post_worker_progress(find->dialog, C::progress, find->main_window, percent);
}

void start_curve_find(Window& w, double target) {
    auto find = std::make_shared<CurveFind>();
    find->store = g_formula;
    const CurveData& curves = g_curves;
    const int count = std::min<int>(curves.function_count, static_cast<int>(curves.function.size()));
    find->curves.function.assign(curves.function.begin(), curves.function.begin() + std::max(count, 0));
    find->curves.function_count = std::max(count, 0);
    find->curves.x_begin = curves.x_begin;
    find->curves.x_end = curves.x_end;
    find->target = target;
    find->dialog = w.handle();
    if (g_main_services.window()) find->main_window = g_main_services.window()->handle();
    g_runtime.find = find;
    g_runtime.close_when_found = false;

    enable_controls(w, false);
    w.set_position(C::progress, 0);
    w.show(C::progress, true);
    g_find_running = 1;
    start_worker([find] {
        find->found = find_x_on_curve(find->store, find->curves, find->target,
                                      ProgressSink{curve_find_progress, find.get()}, g_find_running);
        post_message(find->dialog, kCurveFindFinishedMessage);
    });
}

void find_x(Window& w) {
    CoordinateInformationState& s = g_coordinate_information;
    w.set_text(C::slope_line, "");
    empty_lists(w);
    double y;
    if (!read_box(w, C::y_box, kYBoxError, y)) return;
    const CurveData& c = g_curves;
    const bool equation = equation_graph();
    if (equation && !(y >= c.eq_y_begin && y <= c.eq_y_end)) {
        report(w, C::y_box, kYOutside + w.text(C::y_box));
        return;
    }
    s.y_text = full_precision_text(y);
    // Left of the graph: only the horizontal line at y shows.
    mark_point((equation ? c.eq_x_begin : c.x_begin) - 1, y, true);
    w.set_text(C::x_box, "");
    redraw_main_window();
    if (!equation) {
        start_curve_find(w, y);
        return;
    }
    w.set_text(C::values_label, "x=");
    w.enable(kCancel, false);
    s.found = find_on_equation(g_formula, g_curves, EquationAxis::x_at_y, y, ProgressSink{});
    finish_find_x(w);
}

// ---- Show, PI units, Cancel ----

void show_value(Window& w) {
    const CoordinateInformationState& s = g_coordinate_information;
    const int k = w.selected_item(C::values);
    if (k < 0 || k >= static_cast<int>(s.found.size())) return;
    const double v = s.found[k];
    const CurveData& c = g_curves;
    double x = v, y = 0;
    bool defined = true;
    if (!equation_graph()) {
        defined = function_value(g_formula, v, y);
    } else if (s.found_are_y) {
        // The list holds the y values at the x of the x box.
        if (!read_box(w, C::x_box, kXBoxError, x)) return;
        if (!x_in_graph_range(x)) {
            report(w, C::x_box, kXOutside);
            return;
        }
        y = v;
    } else {
        if (!read_box(w, C::y_box, kYBoxError, y)) return;
        if (!(y > c.eq_y_begin && y < c.eq_y_end)) {
            report(w, C::y_box, kYOutside + w.text(C::y_box));
            return;
        }
    }
    centre_view_on_point(x, defined ? y : NAN);
    mark_point(x, y, defined);
    move_dialog_off_point(w, x, defined ? y : NAN);
    redraw_main_window();
}

void switch_pi_units(Window& w) {
    g_coordinate_information.pi_units = w.checked(C::pi_units);
    const int selected = w.selected_item(C::values);
    fill_list(w, true);
    if (w.item_count(C::values) > 0) w.select_item(C::values, std::clamp(selected, 0, w.item_count(C::values) - 1));
}

// What closing leaves behind, whoever closes the dialog.
void forget_dialog() {
    g_find_running = 0;
    g_runtime.find.reset();
    g_runtime.close_when_found = false;
    g_coordinate_information.found.clear();
    g_coordinate_information.found_are_y = false;
    g_coordinate_information.pi_units = false;
    g_coordinate_information_window = WindowHandle{};
    g_runtime.menus.release();
    clear_marks();
    redraw_main_window();
}

void cancel(Window& w) {
    g_find_running = 0;
    if (g_runtime.find) {
        // The finder stops at its next point; its finished message closes the dialog.
        g_runtime.close_when_found = true;
        w.enable(kCancel, false);
        return;
    }
    w.clear_items(C::values);
    w.destroy();
}

void curve_find_finished(Window& w) {
    if (!g_runtime.find) return;
    std::shared_ptr<CurveFind> find = std::move(g_runtime.find);
    if (g_runtime.close_when_found) {
        w.destroy();
        return;
    }
    g_coordinate_information.found = std::move(find->found);
    finish_find_x(w);
}

std::intptr_t information_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init:
            g_coordinate_information_window = w.handle();
            w.set_text_limit(C::x_box, kCoordinateTextLimit);
            w.set_text_limit(C::y_box, kCoordinateTextLimit);
            initialise(w);
            g_runtime.menus.engage();
            return 1;
        case EventKind::user:
            if (e.id == kCurveFindFinishedMessage) curve_find_finished(w);
            return 1;
        case EventKind::command:
            if (e.code == Notification::text_changed) {
                if (e.id == C::x_box) g_coordinate_information.x_text = w.text(C::x_box);
                else if (e.id == C::y_box) g_coordinate_information.y_text = w.text(C::y_box);
                else return 0;
                w.set_text(C::slope_line, "");
                return 1;
            }
            if (e.code != Notification::clicked) return 0;
            switch (e.id) {
                case C::find_y: find_y(w); return 1;
                case C::find_slope: find_slope(w); return 1;
                case C::find_x: find_x(w); return 1;
                case C::show: show_value(w); return 1;
                case C::pi_units: switch_pi_units(w); return 1;
                case kCancel: cancel(w); return 1;
                default: return 0;
            }
        case EventKind::destroy:
            if (g_coordinate_information_window == w.handle()) forget_dialog();
            return 0;
        default: return 0;
    }
}

// ---- the right click ----

// Looks for the first function near the clicked world point (X, Y), one pixel's width to
// either side, where the pixel row of f comes within 2 pixels of the click's row.
bool search_curve_near(double X, double Y, double& t_hit, double& y_hit) {
    const GraphView& view = g_screen_view;
    const CurveData& c = g_curves;
    const double plot_width = view.client_width - 2 * view.margin_x;
    double a = (view.vis_x_max - view.vis_x_min) / plot_width;
    if (!(plot_width > 0) || !(a > 0)) a = 1;
    const double row = view.to_pixel_y(Y);
    const int n = std::min<int>(c.function_count, static_cast<int>(c.function.size()));
    const CurvePoint* p = c.function.data();
    int i = 0;
    while (i < n && p[i].x < X - a) ++i;
    for (; i < n - 1 && p[i].x < X + a; ++i) {
        const CurvePoint& left = p[i];
        const CurvePoint& right = p[i + 1];
        if (left.undefined || right.undefined || (left.jump && right.jump)) continue;
        if (!(std::fmin(left.y, right.y) <= Y && Y <= std::fmax(left.y, right.y))) continue;
        double step = (right.x - left.x) / 100;
        if (!(step > 0)) continue;
        for (double t = left.x; t <= right.x;) {
            double y;
            if (function_value(g_formula, t, y) && std::fabs(view.to_pixel_y(y) - row) < 2) {
                t_hit = t;
                y_hit = y;
                return true;
            }
            // At the resolution of t a step may not move it: doubled until it does.
            while (t + step == t) {
                step *= 2;
                if (t + step > right.x) return false;
            }
            t += step;
        }
    }
    return false;
}

}  // namespace

// ---- shared with the Equation Solutions dialog ----

void centre_view_on_point(double x, double y) {
    GraphView& view = g_screen_view;
    if (!std::isfinite(x)) return;
    // A window pixel plus the scroll offset less the origin is a canvas pixel.
    const double visible_width = view.client_width - 2 * view.margin_x;
    const double visible_height = view.client_height - 2 * view.margin_y;
    view.scroll_x = view.to_pixel_x(x) + view.scroll_x - view.origin_x - visible_width / 2;
    if (std::isfinite(y)) view.scroll_y = view.to_pixel_y(y) + view.scroll_y - view.origin_y - visible_height / 2;
    if (!std::isfinite(view.scroll_x)) view.scroll_x = 0;
    if (!std::isfinite(view.scroll_y)) view.scroll_y = 0;
    view.clamp_scroll();
    view.invalidate_window();
}

void move_dialog_off_point(Window& dialog, double x, double y, bool always) {
    Window* main = g_main_services.window();
    if (!main) return;
    const GraphView& view = g_screen_view;
    // Without a y (undefined there) the point is taken in the middle of the plot's height.
    const double px = view.to_pixel_x(x);
    const double py = std::isfinite(y) ? view.to_pixel_y(y) : view.client_height / 2;
    int sx = pixel_int(px);
    int sy = pixel_int(py) + view.toolbar_height;
    main->client_to_screen(sx, sy);
    const Rect frame = dialog.frame_rect();
    if (!always && !frame.contains(sx, sy)) return;
    const int left = px < view.client_width / 2 ? sx + 5 : sx - 5 - frame.width;
    int top = sy - 5 - frame.height;
    if (top < work_area().y) top = sy + 5;
    dialog.move_window(left, top, dialog.client_width(), dialog.client_height());
}

namespace {

// Top-level entries of the main menu by position: File, Math, Customization, ThreeD Rotation.
constexpr int kLockedEntries[] = {0, 4, 5, 6};
constexpr int kLockedButtons[] = {Command::two_d_graph,  Command::add_function,  Command::switch_functions,
                                  Command::equation,     Command::three_d_graph, Command::return_to_title_button,
                                  Command::save_as_file, Command::print,         Command::math_dialog};

}  // namespace

void GraphDialogMenuState::engage() {
    Window* main = g_main_services.window();
    if (engaged_ || !main) return;
    entries_.clear();
    for (int position : kLockedEntries) {
        entries_.push_back(menu_top_enabled(*main, position));
        menu_enable_top(*main, position, false);
    }
    buttons_.clear();
    for (int command : kLockedButtons) {
        buttons_.push_back(toolbar_enabled(*main, command));
        toolbar_enable(*main, command, false);
    }
    engaged_ = true;
}

void GraphDialogMenuState::release() {
    if (!engaged_) return;
    engaged_ = false;
    Window* main = g_main_services.window();
    if (!main) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) menu_enable_top(*main, kLockedEntries[i], entries_[i]);
    for (std::size_t i = 0; i < buttons_.size(); ++i) toolbar_enable(*main, kLockedButtons[i], buttons_[i]);
}

// ---- entry points ----

void show_coordinate_information() {
    if (g_runtime.find) return;  // a Find X still runs in the open dialog
    g_coordinate_information.x_text.clear();
    g_coordinate_information.y_text.clear();
    clear_marks();
    Window* dialog = nullptr;
    open_or_initialise(dialog);
    redraw_main_window();
}

void show_coordinate_information_at(int px, int py) {
    GraphView& view = g_screen_view;
    if (!function_shown() || equation_shown() || view.three_d_graph || g_runtime.find) return;
    if (view.coordinate_point_busy) return;
    view.coordinate_point_busy = 1;

    const double X = view.to_world_x(px - view.margin_x);
    const double Y = view.to_world_y(py - view.margin_y);
    CoordinateInformationState& s = g_coordinate_information;
    double mark_x = X, mark_y = Y;
    bool defined = true;
    double fx = 0;
    if (!function_value(g_formula, X, fx)) {
        defined = false;
        s.x_text = point_text(X);
        s.y_text = kIndefinite;
    } else {
        double t = X, ft = fx;
        const bool on_curve = std::fabs(view.to_pixel_y(fx) - py) < 2 || search_curve_near(X, Y, t, ft);
        if (on_curve) {
            mark_x = t;
            mark_y = ft;
            s.x_text = point_text(t);
            s.y_text = point_text(ft);
        } else {
            // Off the curve the clicked point itself is marked.
            s.x_text = point_text(X);
            s.y_text.clear();
        }
    }
    mark_point(mark_x, mark_y, defined);

    // A new dialog opens beside the point; the open one moves only when it covers it.
    Window* dialog = nullptr;
    const bool created = open_or_initialise(dialog);
    if (dialog) move_dialog_off_point(*dialog, mark_x, defined ? mark_y : NAN, created);
    redraw_main_window();
    view.coordinate_point_busy = 0;
}
