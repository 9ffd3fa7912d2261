// What lies under the mouse pointer on the 2D graph: a curve, tested in the reverse of
// the display order so that the curve drawn on top wins, or else a grid line.

#include "view2d/hit_test.h"

#include <algorithm>
#include <cmath>

#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "formula/c_format.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "view2d/graph_view.h"

namespace {

// The tooltips' own formula store: only the two function slots and the log factor are
// used (see hit_test.h). Only the user-interface thread touches it.
FormulaStore g_tooltip_formulas;

// Far more lines than any plot area holds, as the grid's own drawing loop allows.
constexpr int kMaxGridLines = 100000;

struct Points {
    const CurvePoint* p = nullptr;
    int count = 0;
};

Points points_of(const std::vector<CurvePoint>& array, std::int32_t count) {
    const int n = static_cast<int>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(array.size())));
    return {array.data(), n};
}

// The scan of a curve's points near the pointer: among the segments that start within
// tol of wx, the first one that spans wy and is drawn (no undefined end, not both ends
// jump points, and for the derivative, whose jump records have no value, no jump end at
// all); hit_x is where it reaches wy. Only the points within one pixel of wx are
// visited: the points ascend in x, so the first one is found by bisection.
bool scan_segments(const Points& curve, double wx, double wy, double tol, double& hit_x,
                   bool jump_ends_have_values = true) {
    const CurvePoint* p = curve.p;
    const int n = curve.count;
    const double low = wx - tol, high = wx + tol;
    int i = static_cast<int>(std::partition_point(p, p + n, [low](const CurvePoint& q) { return q.x < low; }) - p);
    for (; i < n - 1 && p[i].x < high; ++i) {
        const CurvePoint& a = p[i];
        const CurvePoint& b = p[i + 1];
        if (a.undefined || b.undefined || (a.jump && b.jump)) continue;
        if (!jump_ends_have_values && (a.jump || b.jump)) continue;
        if (!(std::min(a.y, b.y) <= wy && wy <= std::max(a.y, b.y))) continue;
        // A level segment lies at wy along its whole length: its start is as good as any.
        hit_x = a.y == b.y ? a.x : (wy - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
        return true;
    }
    return false;
}

void append_fixed(std::string& text, double value) {
    // "%f" of the largest double has 316 characters.
    char number[400];
    format_fixed(number, sizeof number, value, 6);
    text += number;
}

// "%s x=%f y=%f"
std::string coordinate_text(const char* formula, double x, double y) {
    std::string text = formula;
    text += " x=";
    append_fixed(text, x);
    text += " y=";
    append_fixed(text, y);
    return text;
}

// The grid value of an axis within tol of w, walking the lines as the grid draws them
// (from the first line in steps, so the values are the very ones labelled).
bool grid_line_near(double first, double step, double visible_min, double visible_max, double w, double tol,
                    double& line) {
    if (!(step > 0)) return false;
    double previous = first - 2 * step;
    double g = first;
    for (int n = 0; g <= visible_max + step && g != previous && n < kMaxGridLines; ++n) {
        if (g >= visible_min - step && std::fabs(g - w) < tol) {
            line = g;
            return true;
        }
        previous = g;
        g += step;
    }
    return false;
}

}  // namespace

void take_tooltip_formulas() {
    g_tooltip_formulas.slot(SlotId::first_function) = g_formula.slot(SlotId::first_function);
    g_tooltip_formulas.slot(SlotId::second_function) = g_formula.slot(SlotId::second_function);
    g_tooltip_formulas.log_base = g_formula.log_base;
    g_tooltip_formulas.log_factor = g_formula.log_factor;
}

bool graph_hit_test_2d(int x, int y, std::string& text) {
    if (!function_shown() || equation_shown() || g_screen_view.three_d_graph) return false;
    return g_screen_view.curve_tooltip(x, y, text);
}

bool GraphView::curve_tooltip(int mx, int my, std::string& text) const {
    if (!tooltips_on || left_button_held || computing) return false;
    return hit_test_2d(mx, my, text);
}

bool GraphView::hit_test_2d(int mx, int my, std::string& text) const {
    const double plot_width = client_width - 2 * margin_x;
    if (!(plot_width > 0)) return false;
    const double tol = (vis_x_max - vis_x_min) / plot_width;  // the world width of one pixel
    const double wx = to_world_x(mx - origin_x);
    const double wy = to_world_y(my - origin_y);
    auto on_pointer_row = [&](double y) { return std::fabs(to_pixel_y(y) - my) < 1; };

    // The function's value at wx, evaluated at most once per test (f and d both need it).
    FormulaStore& store = g_tooltip_formulas;
    bool function_evaluated = false;
    bool function_defined = false;
    double function_value = 0;
    auto function_at_pointer = [&]() {
        if (!function_evaluated) {
            function_value = store.evaluate(wx, SlotId::first_function);
            function_defined = !store.indefinite;
            function_evaluated = true;
        }
        return function_defined;
    };

    double hit_x = 0;
    for (int place = 3; place >= 0; --place) {
        switch (display_order[place]) {
            case 'f': {
                const Points curve = points_of(g_curves.function, g_curves.function_count);
                if (curve.count < 1) return hit_test_grid(mx, my, text);
                if (function_at_pointer() && on_pointer_row(function_value)) {
                    text = coordinate_text(g_first_function_text, wx, function_value);
                    return true;
                }
                if (scan_segments(curve, wx, wy, tol, hit_x)) {
                    text = coordinate_text(g_first_function_text, hit_x, wy);
                    return true;
                }
                break;
            }
            case 'F': {
                if (!second_function_shown()) break;
                const double v = store.evaluate(wx, SlotId::second_function);
                if ((!store.indefinite && on_pointer_row(v)) ||
                    scan_segments(points_of(g_curves.second_function, g_curves.second_function_count), wx, wy, tol,
                                  hit_x)) {
                    text = g_second_function_text;
                    return true;
                }
                break;
            }
            case 'd': {
                if (!derivative_shown()) break;
                bool hit = false;
                if (function_at_pointer()) {
                    CurvePoint slope;
                    derivative_at(store, CurvePoint{wx, function_value}, slope);
                    hit = !slope.undefined && on_pointer_row(slope.y);
                }
                if (hit || scan_segments(points_of(g_curves.derivative, g_curves.derivative_count), wx, wy, tol, hit_x,
                                         false)) {
                    text = std::string("DERIVATIVE ") + g_first_function_text;
                    return true;
                }
                break;
            }
            case 'i': {
                if (!integral_curve_shown()) break;
                const Points curve = points_of(g_curves.integral, g_curves.integral_count);
                if (wx < curve.p[0].x || wx > curve.p[curve.count - 1].x) break;
                if (scan_segments(curve, wx, wy, tol, hit_x)) {
                    text = std::string("INTEGRAL ") + g_first_function_text;
                    return true;
                }
                break;
            }
            default: break;  // an empty place
        }
    }
    return hit_test_grid(mx, my, text);
}

bool GraphView::hit_test_grid(int mx, int my, std::string& text) const {
    if (grid_on != 1 || g_grid.tooltips != 'y') return false;
    const double plot_width = client_width - 2 * margin_x;
    if (!(plot_width > 0)) return false;
    const double tol = (vis_x_max - vis_x_min) / plot_width;
    const double wx = to_world_x(mx - origin_x);
    const double wy = to_world_y(my - origin_y);
    char label[16];
    double line = 0;
    if (grid_line_near(first_grid_x, g_grid.x_step, vis_x_min, vis_x_max, wx, tol, line)) {
        format_label(label, line, 'x');
        text = std::string("x=") + label;
        return true;
    }
    // The same pixel fraction in y units: the y zoom may differ from the x zoom, and a y
    // line must stay as easy to hit as an x line.
    const double tol_y = tol * zoom_x / zoom_y;
    if (grid_line_near(first_grid_y, g_grid.y_step, vis_y_min, vis_y_max, wy, tol_y, line)) {
        format_label(label, line, 'y');
        text = std::string("y=") + label;
        return true;
    }
    return false;
}
