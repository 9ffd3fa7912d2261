// The grid, its labels, the frame in the margins and the title lines of the 2D picture.

#include "view2d/grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/curve_data.h"
#include "formula/c_format.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "view2d/graph_view.h"

// Chooses grid step sizes and draws the grid lines, their labels, the margin frame and the title
// lines onto a view's surface. Step selection turns pixel spacings into round world distances,
// collects them in the shared candidate lists and puts the first one of a list into the
// process-wide g_grid. compute_visible_extents then derives the visible world range and the first
// grid line from those steps, so it has to run again after a step changes and before lines or
// labels are drawn. Lines and labels walk the same grid values and drop those outside the plot
// area. The frame fills the margins, so labels and titles, which lie there, must be drawn after
// it.
StepCandidates g_step_candidates;

namespace {

// Far more lines than any plot area holds; ends a loop whose first line came out far off.
constexpr int kMaxGridLines = 100000;

}  // namespace

// Capital letters select the 2D axes and small ones the 3D axes; 'z' and any other character fall
// through to the 3D z axis.
GridAxis grid_axis_of(char axis) {
    switch (axis) {
        case 'X': return GridAxis::x2d;
        case 'Y': return GridAxis::y2d;
        case 'x': return GridAxis::x3d;
        case 'y': return GridAxis::y3d;
        default: return GridAxis::z3d;
    }
}

// Returns whichever of 1, 2, 5 or 10 times a power of ten, times base, lies nearest to o by
// absolute distance. With base 1, o = 37 gives 50 (13 away, against 17 for 20), and o = 0.37 gives
// 0.5. Both o and base must be positive: the division loop would never get below a negative o.
double nice_step(double o, double base) {
    if (o == base) return base;
    double c;
    if (o > base) {
        double u = base;
        while (u < o) u *= 10;
        u /= 10;  // u < o <= 10 u
        c = u;
        // Each test compares neighbouring candidates, and the last one that holds decides. The
        // comparison is strict, so a tie keeps the earlier candidate: o = 15 stays at 10 here,
        // while the branch below, which walks downward, keeps the larger one.
        if (std::fabs(o - u) > std::fabs(o - 2 * u)) c = 2 * u;
        if (std::fabs(o - 2 * u) > std::fabs(o - 5 * u)) c = 5 * u;
        if (std::fabs(o - 5 * u) > std::fabs(o - 10 * u)) c = 10 * u;
    } else {
        double u = base;
        while (u > o) u /= 10;
        u *= 10;  // u / 10 <= o < u
        c = u;
        if (std::fabs(o - u) > std::fabs(o - u / 2)) c = u / 2;
        if (std::fabs(o - u / 2) > std::fabs(o - u / 5)) c = u / 5;
        if (std::fabs(o - u / 5) > std::fabs(o - u / 10)) c = u / 10;
    }
    return c;
}

std::string step_choice_text(double value, bool pi_base) {
    char text[48];
    if (pi_base) {
        // Copies no terminator; format_general continues the string right behind the three
        // characters. A step of kPi / 2 is written with the factor 0.5.
        std::memcpy(text, "pi*", 3);
        format_general(text + 3, sizeof text - 3, value / kPi, 6);
    } else {
        format_general(text, sizeof text, value, 6);
    }
    return text;
}

// Compares doubles exactly, so a step is found only if it is the very value stored in the list. An
// unknown step yields index 0, an empty list -1.
int step_choice_index(const std::vector<double>& list, double step) {
    if (list.empty()) return -1;
    const auto found = std::find(list.begin(), list.end(), step);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

// ---- visible extents and steps ----

void GraphView::compute_visible_extents() {
    // Size of the plot area: the client size without the margin on both sides.
    const double visible_width = client_width - 2 * margin_x;
    const double visible_height = client_height - 2 * margin_y;
    vis_x_min = to_world_x(0);
    vis_x_max = to_world_x(visible_width);
    // Row 0 is the top of the plot area and y grows upward, so it gives the maximum and the lowest
    // row the minimum.
    vis_y_max = to_world_y(0);
    vis_y_min = to_world_y(visible_height);
    // A canvas smaller than the plot area ends before its edge, so the range stops at the canvas
    // border instead.
    if (visible_width > canvas_width) vis_x_max = to_world_x(canvas_width);
    if (visible_height > canvas_height) vis_y_min = to_world_y(canvas_height);
    if (grid_on == 1) {
        // whole_part stops one unit short for integers not ending in 0, so the first line
        // may lie one step inside the visible range; the loops start from it in any case.
        const double y_step = g_grid.y_step, x_step = g_grid.x_step;
        // The addition tests whether the step is still large enough to change the value in double
        // precision; if not, the previous first line stays. With vis_y_min = -2.5 and a step of 1
        // the first line is -2.
        if (y_step > 0 && vis_y_min + y_step != vis_y_min) first_grid_y = whole_part(vis_y_min / y_step) * y_step;
        if (x_step > 0 && vis_x_min + x_step != vis_x_min) first_grid_x = whole_part(vis_x_min / x_step) * x_step;
    }
}

// Appends the distinct round steps for 140 pixel spacings to the axis's list. It doesn't clear the
// list, so callers do that first. A zero or non-finite scale adds nothing.
void GraphView::compute_step_candidates(char axis, double base) {
    const bool three_d = axis == 'x' || axis == 'y' || axis == 'z';
    const double pixels_per_unit = axis == 'X'   ? scale * zoom_x
                                   : axis == 'Y' ? scale * zoom_y
                                   : axis == 'z' ? scale * z_step_scale
                                                 : scale;
    if (pixels_per_unit == 0 || !std::isfinite(pixels_per_unit)) return;
    std::vector<double>& list = g_step_candidates.list(grid_axis_of(axis), base != 1);
    for (int i = 0; i < 140; ++i) {
        // The order matters because the automatic choice takes the first entry: 2D counts up from
        // 60 to 199 pixels and so starts fine, 3D counts down from 200 to 61 and starts coarse. At
        // 50 pixels per unit with base 1, 2D collects 1, 2, 5 and 3D collects 5, 2, 1.
        const int spacing = three_d ? 200 - i : 60 + i;
        const double o = spacing / pixels_per_unit;  // the world distance of that spacing
        if (!(o > 0) || !std::isfinite(o)) continue;
        const double c = nice_step(o, base);
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    }
}

// Fills both the plain and the pi lists for each axis, whichever is in use; the flags only decide
// which list supplies the step.
void GraphView::choose_automatic_steps(bool use_pi_flags) {
    g_step_candidates.clear();
    compute_step_candidates('X', 1);
    compute_step_candidates('Y', 1);
    compute_step_candidates('X', kPi);
    compute_step_candidates('Y', kPi);
    const bool x_pi = use_pi_flags && g_pi_units.x;
    const bool y_pi = use_pi_flags && g_pi_units.y;
    // Without candidates (no pixels per unit) the steps keep their previous values.
    const std::vector<double>& x_list = g_step_candidates.list(GridAxis::x2d, x_pi);
    const std::vector<double>& y_list = g_step_candidates.list(GridAxis::y2d, y_pi);
    if (!x_list.empty()) g_grid.x_step = x_list.front();
    if (!y_list.empty()) g_grid.y_step = y_list.front();
}

// The pi lists are filled here too, but the steps themselves come from the plain lists.
void GraphView::choose_automatic_steps_3d() {
    g_step_candidates.clear();
    for (char axis : {'x', 'y', 'z'}) {
        compute_step_candidates(axis, 1);
        compute_step_candidates(axis, kPi);
    }
    const std::vector<double>& x_list = g_step_candidates.list(GridAxis::x3d, false);
    const std::vector<double>& y_list = g_step_candidates.list(GridAxis::y3d, false);
    const std::vector<double>& z_list = g_step_candidates.list(GridAxis::z3d, false);
    if (!x_list.empty()) g_grid.x_step = x_list.front();
    if (!y_list.empty()) g_grid.y_step = y_list.front();
    if (!z_list.empty()) g_grid.z_step = z_list.front();
}

void GraphView::refresh_grid(bool toggle) {
    // The steps are process-wide: only the screen view switches the grid and chooses them;
    // every view re-creates its label font for them.
    if (kind == ViewKind::screen) {
        if (toggle) {
            grid_on += 1;
            if (grid_on > 1) grid_on = 0;
        }
        if (grid_on == 1) {
            // If no candidates can be computed, the steps remain -1, and for_each_grid_value then
            // visits nothing.
            g_grid.x_step = g_grid.y_step = -1;
            choose_automatic_steps(true);
        }
    }
    update_label_font();
}

// ---- grid lines ----

namespace {

// Calls `visit` with every grid value from `first` in steps of `step` that lies within one
// step of the visible range [low, high]; a step that no longer moves the value, or more
// than kMaxGridLines lines, ends the walk.
template <typename Visit>
void for_each_grid_value(double first, double step, double low, double high, Visit visit) {
    // Also rejects a NaN step, for which the comparison is false.
    if (!(step > 0)) return;
    // Two steps back, so that the first comparison with value doesn't end the loop at once.
    double previous = first - 2 * step;
    double value = first;
    // Going one step past the range is harmless because the drawing routines test the pixel again.
    // From -2 in steps of 1 with high = 2.2, the walk visits -2 to 3.
    for (int n = 0; value <= high + step && value != previous && n < kMaxGridLines; ++n) {
        if (value >= low - step) visit(value);
        previous = value;
        value += step;
    }
}

}  // namespace

// Relies on first_grid_x, first_grid_y and the visible extents left by compute_visible_extents.
void GraphView::draw_grid() {
    if (grid_on != 1) return;
    surface.select_pen(kGridPen);
    for_each_grid_value(first_grid_x, g_grid.x_step, vis_x_min, vis_x_max,
                        [this](double x) { draw_vertical_grid_line(x); });
    for_each_grid_value(first_grid_y, g_grid.y_step, vis_y_min, vis_y_max,
                        [this](double y) { draw_horizontal_grid_line(y); });
}

void GraphView::draw_vertical_grid_line(double x) {
    const int px = pixel_int(to_pixel_x(x));
    // Drops the extra values the walk visits beyond the range; lines exactly on either edge are
    // kept.
    if (origin_x <= px && px <= origin_x + client_width - 2 * margin_x)
        surface.line(px, pixel_int(origin_y * y_scale), px,
                     pixel_int((origin_y + client_height - 2 * margin_y) * y_scale));
}

void GraphView::draw_horizontal_grid_line(double y) {
    const int py = pixel_int(to_pixel_y(y));
    // The test uses the unscaled row, since origin_y and the height are unscaled too; y_scale is
    // applied only to the drawn coordinates.
    if (origin_y <= py && py <= origin_y + client_height - 2 * margin_y)
        surface.line(pixel_int(origin_x), pixel_int(py * y_scale), pixel_int(origin_x + client_width - 2 * margin_x),
                     pixel_int(py * y_scale));
}

// ---- labels ----

void GraphView::draw_labels() {
    // Colour and font are selected once here; draw_x_label and draw_y_label rely on them.
    if (grid_on != 1 || three_d_graph) return;
    surface.set_text_colour(kTextColour);
    surface.select_font(label_font);
    for_each_grid_value(first_grid_x, g_grid.x_step, vis_x_min, vis_x_max, [this](double x) { draw_x_label(x); });
    for_each_grid_value(first_grid_y, g_grid.y_step, vis_y_min, vis_y_max, [this](double y) { draw_y_label(y); });
}

void GraphView::draw_x_label(double x) {
    if (g_grid.text_shown == 'n') return;
    // Scales the distance with the margin: 10 on the screen view itself, 20 on a view whose
    // margin_y is twice as large.
    const int offset = pixel_int(margin_y * 10 / g_screen_view.margin_y);
    char text[16];
    format_label(text, x, 'x');
    const int px = pixel_int(to_pixel_x(x));
    // In the bottom margin, 10 pixels below the plot area, just right of its grid line.
    if (origin_x <= px && px <= origin_x + client_width - 2 * margin_x)
        surface.text(px + 1, pixel_int((offset + client_height + origin_y - 2 * margin_y) * y_scale), text);
}

void GraphView::draw_y_label(double y) {
    if (g_grid.text_shown == 'n') return;
    const int offset = pixel_int(margin_x * 5 / g_screen_view.margin_x);
    char text[16];
    format_label(text, y, 'y');
    const int py = pixel_int(to_pixel_y(y));
    // 5 pixels from the left edge, with its top on the grid line.
    if (origin_y <= py && py <= origin_y + client_height - 2 * margin_y)
        surface.text(pixel_int(offset + origin_x - margin_x), pixel_int(py * y_scale), text);
}

// ---- frame and titles ----

void GraphView::draw_frame() {
    // The other edges follow from left and top: with left and margin_x both 50 and a client width
    // of 800, the plot area ends at 750 and the right margin at 800.
    const double left = kind == ViewKind::screen ? margin_x : origin_x;
    const double top = kind == ViewKind::screen ? margin_y : origin_y;
    const double right = left - 2 * margin_x + client_width;
    const double bottom = top - 2 * margin_y + client_height;
    auto x = [](double value) { return pixel_int(value); };
    auto y = [this](double value) { return pixel_int(value * y_scale); };

    surface.select_pen(solid_pen(kMarginColour));
    surface.select_brush(solid_brush(kMarginColour));
    const double outer_right = left - margin_x + client_width;
    const double outer_bottom = top - margin_y + client_height;
    // Four filled bars, left, top, bottom and right, overlap at the corners and cover whatever was
    // drawn into the margins before.
    surface.rectangle(x(left - margin_x), y(top - margin_y), x(left), y(outer_bottom));
    surface.rectangle(x(left - margin_x), y(top - margin_y), x(outer_right), y(top));
    surface.rectangle(x(left - margin_x), y(bottom), x(outer_right), y(outer_bottom));
    surface.rectangle(x(right), y(top - margin_y), x(outer_right), y(outer_bottom));

    // One pixel outside the plot area (added after the y scaling), then on its edges.
    surface.select_pen(solid_pen(kFrameOuterColour));
    surface.line(x(left) - 1, y(top), x(left) - 1, y(bottom));
    surface.line(x(left), y(top) - 1, x(right), y(top) - 1);
    surface.line(x(right) + 1, y(top), x(right) + 1, y(bottom));
    surface.line(x(left), y(bottom) + 1, x(right), y(bottom) + 1);
    surface.select_pen(solid_pen(kFrameEdgeColour));
    surface.line(x(left), y(top), x(left), y(bottom));
    surface.line(x(left), y(top), x(right), y(top));
    surface.line(x(right), y(top), x(right), y(bottom));
    surface.line(x(left), y(bottom), x(right), y(bottom));
}

// The first matching case wins: 3D, then equation, then two functions, then one. size must be at
// least 1.
int GraphView::title_text(char* buffer, int size) const {
    int length;
    if (three_d_graph) length = std::snprintf(buffer, static_cast<std::size_t>(size), "Z = %s", g_equation_text);
    else if (equation_shown())
        length = std::snprintf(buffer, static_cast<std::size_t>(size), "%s = 0", g_equation_text);
    else if (second_function_shown())
        length = std::snprintf(buffer, static_cast<std::size_t>(size), "y = %s   y = %s", g_first_function_text,
                               g_second_function_text);
    else length = std::snprintf(buffer, static_cast<std::size_t>(size), "y = %s", g_first_function_text);
    // snprintf returns the length the full text would need, or a negative value on error. Clamping
    // gives the characters really stored: a needed length of 20 in a buffer of 16 becomes 15, an
    // error 0.
    return std::clamp(length, 0, size - 1);
}

void GraphView::draw_titles() {
    if (!function_shown() && !equation_shown() && !three_d_graph) return;
    surface.select_font(title_font);
    const int d = pixel_int(2 * margin_y / g_screen_view.margin_y);
    // Holds two formulas of kMaxTypedLength characters each, the 11 characters of fixed text
    // around them and the terminator.
    char text[2 * kMaxTypedLength + 16];
    const int length = title_text(text, sizeof text);
    surface.set_text_colour(kTextColour);
    surface.text(pixel_int(d + origin_x), pixel_int((origin_y - margin_y + d) * y_scale), text, length);
    if (integral_shown == 1 && function_shown() && !equation_shown() && !three_d_graph) {
        const int line_height =
            title_font.empty() ? SurfaceFont::system_fixed().char_height() : title_font.char_height();
        // The line height is added after the y scaling, so it counts in final surface pixels. It
        // comes from the system fixed font while title_font is empty.
        surface.text(pixel_int(d + origin_x), pixel_int((origin_y - margin_y + 2 * d) * y_scale) + line_height,
                     g_curves.integral_title);
    }
}
