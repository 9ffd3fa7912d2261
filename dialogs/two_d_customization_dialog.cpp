/*
 * Runs a modal dialog over g_screen_view, with g_dialog keeping what one opening must remember.
 * Init fills the controls from the view. From then on the ratio up-down writes straight into the
 * view, while the check boxes, the mouse choice and the curve order wait in their controls or in
 * g_dialog.order until OK hands them over. Cancel therefore writes back only the ratio. The result
 * tells the caller whether the ratio ended up different from the one at opening.
 */
#include "dialogs/two_d_customization_dialog.h"

#include <optional>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/thinned_drawing.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/main_window_services.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "platform/dialog.h"
#include "platform/toolbar.h"
#include "view2d/display_order.h"
#include "view2d/graph_view.h"

namespace {

namespace C = TwoDCustomizationControl;

constexpr int kMouseFunctionHelpTopic = 30;

// The curve buttons and the place texts beside them, by display-order curve.
struct CurveControls {
    OrderCurve curve;
    int button;
    int place;
};
// Clicks are matched and places are shown by walking this table, so a curve without a row would
// get neither. The order of the rows does not matter.
constexpr CurveControls kCurveControls[] = {
    {kOrderSecondFunction, C::second_function, C::second_function_place},
    {kOrderDerivative, C::derivative, C::derivative_place},
    {kOrderIntegral, C::integral, C::integral_place},
    {kOrderFunction, C::function, C::function_place},
};

struct CustomizationDialog {
    int ratio_before_opening = 10;  // what Cancel restores
    int ratio_at_opening = 10;      // after the lowering to the limit, which stands for OK
    bool optimize_at_opening = false;
    // Empty until init builds it from the view; show_order, click_curve and confirm_customization
    // dereference it unchecked, so they may run only after that.
    std::optional<DisplayOrderChoice> order;
};
CustomizationDialog g_dialog;

// "X Range: %g to %g" and "Y Range: %g to %g".
void show_ranges(Window& w, double y_low, double y_high) {
    auto range = [](const char* axis, double low, double high) {
        char a[32], b[32];
        format_general(a, sizeof a, low, 6);
        format_general(b, sizeof b, high, 6);
        return std::string(axis) + " Range: " + a + " to " + b;
    };
    // The x range comes from the curves and does not depend on the ratio; only the y range is
    // passed in, either the current one or a preview.
    w.set_text(C::x_range, range("X", g_curves.x_begin, g_curves.x_end));
    w.set_text(C::y_range, range("Y", y_low, y_high));
}

void show_order(Window& w) {
    const DisplayOrderChoice& order = *g_dialog.order;
    for (const CurveControls& c : kCurveControls) {
        w.enable(c.button, order.clickable(c.curve));
        const int place = order.place(c.curve);
        // Place 0 means the curve has no place in the order, so its text is blanked instead of
        // showing a 0.
        w.set_text(c.place, place == 0 ? std::string(" ") : std::to_string(place));
    }
    w.enable(C::reset, order.can_change());
}

void init_customization(Window& w) {
    GraphView& view = g_screen_view;
    g_dialog = CustomizationDialog{};
    w.set_checked(C::toolbar, view.toolbar_shown != 0);
    w.set_checked(C::tooltips, view.tooltips_on != 0);
    w.check_radio(C::move_screen, C::select_area, view.mouse_mode == 1 ? C::select_area : C::move_screen);

    // The flags are plain bools in the order second function, derivative, integral, function;
    // swapping two would still compile.
    g_dialog.order.emplace(view.display_order, std::array<bool, 4>{second_function_shown(), derivative_shown(),
                                                                   integral_curve_shown(), function_shown()});
    show_order(w);

    const int limit = view.ratio_limit();
    g_dialog.ratio_before_opening = view.max_ratio;
    // With a ratio of 10 and a limit of 6, Cancel restores 10, but OK compares with 6, so the
    // lowering alone does not count as a change.
    if (view.max_ratio > limit) view.max_ratio = limit;
    g_dialog.ratio_at_opening = view.max_ratio;
    w.set_range(C::ratio, 1, limit);
    w.set_position(C::ratio, view.max_ratio);
    // At a limit of 1 the range is 1 to 1 and leaves nothing to choose.
    w.enable(C::ratio, limit > 1);
    show_ranges(w, view.y_min, view.y_max);

    // With an equation shown the box is unticked and disabled, so OK finds no difference and
    // leaves the thinning alone.
    g_dialog.optimize_at_opening = drawing_thinned(g_formula) && !equation_shown();
    w.set_checked(C::optimize, g_dialog.optimize_at_opening);
    w.enable(C::optimize, !equation_shown());
}

// The ratio applies at once; the ranges show what it would give.
void ratio_moved(Window& w) {
    GraphView& view = g_screen_view;
    view.max_ratio = w.position(C::ratio);
    // Comes after the new max_ratio and before the y_preview values are read, so the text matches
    // the position just chosen.
    view.fit_y_range(1);
    show_ranges(w, view.y_preview_lo, view.y_preview_hi);
}

void confirm_customization(Window& w) {
    GraphView& view = g_screen_view;
    view.max_ratio = w.position(C::ratio);
    view.fit_y_range(1);
    g_main_services.set_toolbar_shown(w.checked(C::toolbar));
    g_dialog.order->apply(view.display_order);
    set_mouse_function(w.checked(C::select_area));
    view.tooltips_on = w.checked(C::tooltips) ? 1 : 0;
    const bool optimize = w.checked(C::optimize);
    // Called only on a real change of the box, so an untouched setting costs no work.
    if (optimize != g_dialog.optimize_at_opening) set_thinned_drawing(g_formula, g_curves, optimize);
    view.invalidate_window();
    // Only the final value counts: opened at 6, moving to 4 gives 1, but moving to 4 and back to 6
    // gives 0.
    w.end_dialog(view.max_ratio != g_dialog.ratio_at_opening ? 1 : 0);
}

void click_curve(Window& w, int button) {
    for (const CurveControls& c : kCurveControls) {
        if (c.button == button) g_dialog.order->click(c.curve);
    }
    // Refreshes all rows, not just the clicked one, since places and clickable states are read
    // from the order as a whole.
    show_order(w);
}

bool is_mouse_function(int id) { return id == C::move_screen || id == C::select_area; }

std::intptr_t customization_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: init_customization(w); return 1;
        case EventKind::notify:
            if (e.id == C::ratio && e.code == Notification::updown_changed) ratio_moved(w);
            return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            switch (e.id) {
                case C::function:
                case C::derivative:
                case C::integral:
                case C::second_function: click_curve(w, e.id); return 1;
                case C::reset:
                    g_dialog.order->reset();
                    show_order(w);
                    return 1;
                case kOk: confirm_customization(w); return 1;
                case kCancel:
                    // The view already holds the ratio last moved to, or the lowered one, so the
                    // value from before opening goes back here.
                    g_screen_view.max_ratio = g_dialog.ratio_before_opening;
                    w.end_dialog(0);
                    return 1;
                default: return 0;
            }
        case EventKind::help:
        case EventKind::context_menu:
            if (is_mouse_function(e.id)) g_main_services.show_help(kMouseFunctionHelpTopic, nullptr);
            return 1;
        default: return 0;
    }
}

}  // namespace

void set_mouse_function(bool select_area) {
    GraphView& view = g_screen_view;
    view.mouse_mode = select_area ? 1 : 0;
    // Without a main window only the view's mode changes; with one, the two buttons always get
    // opposite states.
    if (Window* main = g_main_services.window()) {
        toolbar_check(*main, Command::mouse_select, select_area);
        toolbar_check(*main, Command::mouse_move, !select_area);
    }
    // Redraws only if a selection was really removed.
    if (!select_area && view.has_selection()) {
        view.clear_selection();
        view.invalidate_window();
    }
}

std::intptr_t run_two_d_customization() {
    const std::intptr_t result = run_dialog(kTwoDCustomizationDialog, customization_procedure,
                                            "2D Customization Dialog Procedure", g_main_services.window());
    g_dialog.order.reset();
    // Any result but 1 becomes 0, so the caller fits the graph anew only after an OK that changed
    // the ratio.
    return result == 1 ? 1 : 0;
}
