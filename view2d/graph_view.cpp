/*
 * Keeps the geometry that turns the curves' world coordinates into pixels (scale, zoom, scroll,
 * canvas size, margins), and the surface, fonts and scroll bars that follow from it. A new 2D
 * graph goes through setup_new_graph, which has fit_y_range pick the y range and then derives the
 * scale and canvas height. Window and toolbar changes adjust the client area first, then clamp the
 * scroll position and ask for a repaint. The views read the same g_curves, and the fonts of the
 * other views are sized against the margins of g_screen_view. The window is reached through
 * optional host callbacks, tested before use. create_surface has to come before the first
 * setup_new_graph, because the canvas width is taken from the screen width it stores.
 */
#include "view2d/graph_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/curve_data.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "view2d/hit_test.h"

GraphView g_screen_view(ViewKind::screen);
GraphView g_printer_view(ViewKind::printer);
GraphView g_preview_view(ViewKind::preview);
GraphView g_bitmap_view(ViewKind::bitmap);
// One history for all views: fit_y_range(0) on any of them empties it.
StretchHistory g_stretch_history;

namespace {

// Both tests are needed: the count is kept apart from the array, so a positive count alone does
// not prove there is a point to read.
bool curve_has_points(const std::vector<CurvePoint>& array, std::int32_t count) { return count > 0 && !array.empty(); }

}  // namespace

bool function_shown() { return curve_has_points(g_curves.function, g_curves.function_count); }
bool second_function_shown() { return curve_has_points(g_curves.second_function, g_curves.second_function_count); }
bool derivative_shown() { return curve_has_points(g_curves.derivative, g_curves.derivative_count); }
bool integral_curve_shown() { return curve_has_points(g_curves.integral, g_curves.integral_count); }
// Zero solutions still count as an equation graph; only a negative count means there is none. Code
// that reads the solutions has to check for an empty list itself.
bool equation_shown() { return g_curves.solution_count >= 0; }

// Takes off the largest power of ten that still fits until at most 1 is left, so it works on
// doubles far beyond the range of int. 2.5 gives 2 and 10 gives 10, but 2 gives 1, since the loop
// stops as soon as the rest is exactly 1. The sign is put back at the end; infinities and NaN come
// back unchanged.
double whole_part(double a) {
    if (!std::isfinite(a)) return a;
    double v = std::fabs(a);
    double r = 0;
    while (v > 1) {
        double p = 1;
        while (p * 10 <= v) p *= 10;
        v -= p;
        r += p;
    }
    return a < 0 ? -r : r;
}

// Truncates toward zero, so 2.9 gives 2 and -0.5 gives 0. Converting a double outside the range of
// int is undefined in C++, hence the clamp to plus or minus 2e9 and the 0 for NaN; a steep curve
// or a large zoom can produce such values.
int pixel_int(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 2e9;
    if (value > kLimit) return static_cast<int>(kLimit);
    if (value < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(value);
}

// Only the screen view gets its margins here. The other kinds keep the member defaults until their
// margins are set elsewhere.
GraphView::GraphView(ViewKind view_kind) : kind(view_kind) {
    if (kind == ViewKind::screen) {
        margin_x = 65;
        margin_y = 40;
        origin_x = margin_x;
        origin_y = margin_y;
    }
}

// ---- the world-to-pixel mapping ----

double GraphView::to_pixel_x(double x) const { return (x - g_curves.x_begin) * scale * zoom_x - scroll_x + origin_x; }

// Pixel y grows downward, so the world value is subtracted from the canvas height: y_min lands on
// the canvas's lower edge. The base height is the unzoomed one, and zoom_y is applied once, after
// the flip.
double GraphView::to_pixel_y(double y) const {
    return (base_canvas_height - (y - y_min) * scale) * zoom_y - scroll_y + origin_y;
}

// Inverse of to_pixel_x except for the origin: px is counted from the plot's left edge, so a
// caller with a view pixel subtracts origin_x first, as solution_in_pixel does. to_world_y expects
// the same of origin_y.
double GraphView::to_world_x(double px) const { return (px + scroll_x) / zoom_x / scale + g_curves.x_begin; }

double GraphView::to_world_y(double py) const {
    return (base_canvas_height - (py + scroll_y) / zoom_y) / scale + y_min;
}

// ---- a new graph and its y range ----

void GraphView::setup_new_graph() {
    // The canvas is sized for the whole screen, not the current window. With a last screen column
    // of 1919, margins of 65 and bars 17 thick it is 1919 - 130 - 17 = 1772 pixels wide.
    const double width = screen_width_minus_one - 2 * margin_x - scroll_bar_thickness;
    canvas_width = width;
    base_canvas_width = width;
    // Must follow base_canvas_width, which the fit reads, and precede the range below, because for
    // an equation the fit replaces x_begin and x_end.
    fit_y_range(0);
    const double range = g_curves.x_end - g_curves.x_begin;
    if (range > 0 && std::isfinite(range)) {
        // One scale serves both axes, so a unit is equally long in x and y. 1772 pixels over an x
        // range of 20 give 88.6 pixels per unit, and a y range of 10 then gives a canvas 886 high.
        scale = width / range;
        canvas_height = (y_max - y_min) * canvas_width / range;
        base_canvas_height = canvas_height;
    }
    choose_automatic_steps(false);
    // fit_y_range refreshed the grid before y_min, y_max and the automatic steps were in place, so
    // it is done again with the final values.
    if (grid_on == 1) refresh_grid(false);
    invalidate_window();
}

// Gathers the y range of the curves present and, depending on mode, previews or applies it. Mode 3
// stores the unlimited range in y_preview_lo and y_preview_hi, mode 1 the range cut to max_ratio;
// mode 0 makes the cut range the view's own and resets zoom, selection and stretch history. For an
// equation every mode, the previews included, also overwrites x_begin and x_end in g_curves, and
// the scale when the range is positive.
void GraphView::fit_y_range(int mode) {
    double lo, hi;
    if (equation_shown()) {
        g_curves.x_begin = g_curves.eq_x_begin;
        g_curves.x_end = g_curves.eq_x_end;
        const double range = g_curves.x_end - g_curves.x_begin;
        if (range > 0) scale = base_canvas_width / range;
        lo = g_curves.eq_y_begin;
        hi = g_curves.eq_y_end;
    } else {
        lo = g_curves.y_min;
        hi = g_curves.y_max;
        auto widen = [&](double curve_min, double curve_max) {
            if (curve_min < lo) lo = curve_min;
            if (curve_max > hi) hi = curve_max;
        };
        if (derivative_shown()) widen(g_curves.derivative_min, g_curves.derivative_max);
        if (integral_curve_shown()) widen(g_curves.integral_min, g_curves.integral_max);
        if (second_function_shown()) widen(g_curves.second_y_min, g_curves.second_y_max);
        // No defined value anywhere leaves the sampling's empty range (min above max); a
        // canvas of negative height would turn the whole mapping over, so take y = 0.
        if (!(lo <= hi)) lo = hi = 0;
        // A flat range would give a canvas of no height with the curve under the frame's
        // top edge: it gets the height of the x range, centred on its value.
        if (lo == hi) {
            // The x range is split around the value: a constant 5 over an x range of 20 becomes -5
            // to 15.
            const double half = (g_curves.x_end - g_curves.x_begin) / 2;
            lo -= half;
            hi += half;
        }
    }

    if (mode == 3) {
        y_preview_lo = lo;
        y_preview_hi = hi;
        return;
    }

    const double x_range = g_curves.x_end - g_curves.x_begin;
    // The y range may be at most max_ratio times the x range. With an x range of 20 and a ratio of
    // 2 the limit is 40 and half is 20: -5 to 100 keeps its lower end and becomes -5 to 35, 30 to
    // 100 becomes 30 to 70, and -100 to 100, which passes both halves, becomes -20 to 20.
    const double limit = x_range * max_ratio;
    const double half = limit / 2;
    if (hi - lo >= limit) {
        if (hi > half && -half <= lo && lo <= half) hi = lo + limit;
        if (lo < -half && -half <= hi && hi <= half) lo = hi - limit;
        if (lo >= half) hi = lo + limit;
        if (hi <= -half) lo = hi - limit;
        if (hi > half && lo < -half) {
            lo = -half;
            hi = half;
        }
    }

    if (mode == 1) {
        y_preview_lo = lo;
        y_preview_hi = hi;
        return;
    }

    if (mode == 0) {
        // Every new or changed 2D graph passes here once its worker has ended.
        if (kind == ViewKind::screen) take_tooltip_formulas();
        // Back to the unzoomed canvas: the height computed below is also stored as the base
        // height, which is only right at zoom 1.
        zoom_x = zoom_y = 1;
        clear_selection();
        g_stretch_history.clear();
        canvas_width = base_canvas_width;
        if (x_range > 0) canvas_height = (hi - lo) * canvas_width / x_range;
        base_canvas_height = canvas_height;
        if (grid_on == 1) refresh_grid(false);
        clear_selection();
        y_min = lo;
        y_max = hi;
    }
    apply_scroll_bars();
}

// The smallest whole max_ratio fitted to the full y range, between 1 and kMaxRatioLimit. A y range
// of 50 over an x range of 20 is a ratio of 2.5 and gives 3. The negated test also catches NaN,
// and the upper bound is tested before the cast so that a huge ratio cannot overflow int.
int GraphView::ratio_limit() {
    fit_y_range(3);
    const double ratio = (y_preview_hi - y_preview_lo) / (g_curves.x_end - g_curves.x_begin);
    if (!(ratio >= 0)) return 1;
    if (ratio >= kMaxRatioLimit) return kMaxRatioLimit;
    return std::min(static_cast<int>(whole_part(ratio)) + 1, kMaxRatioLimit);
}

// ---- the window ----

void GraphView::on_resize(int width, int height) {
    if (has_selection()) clear_selection();
    if (host.layout_buttons) host.layout_buttons();
    const int t = scroll_bar_thickness;
    const bool first = !resized_once;
    // The first size is kept because the screen view's title font is fitted to
    // initial_drawable_width, so later resizing does not change the title's size.
    if (first) {
        initial_drawable_width = width - t;
        initial_drawable_height = height - t;
    }
    client_width = width - t;
    client_height = height - t;
    if (!function_shown() && !equation_shown() && !three_d_graph) {
        canvas_width = client_width - 2 * margin_x - 1;
        canvas_height = client_height - 2 * margin_y - 1;
    }
    if (toolbar_shown) {
        if (host.toolbar_height_for_width) toolbar_height = host.toolbar_height_for_width(width);
        // From here on client_height excludes the toolbar; the bars and the scroll clamp below
        // rely on that.
        client_height -= toolbar_height;
        if (first) initial_drawable_height -= toolbar_height;
    } else {
        toolbar_height = 0;
    }
    resized_once = true;
    place_window_bars();
    apply_scroll_bars();
    invalidate_window();
    move_progress_bar();
}

void GraphView::place_window_bars() {
    if (!host.move_scroll_bar) return;
    const int t = scroll_bar_thickness;
    // The first argument selects the vertical bar. Window positions include the toolbar height,
    // which client_height leaves out.
    host.move_scroll_bar(true, pixel_int(client_width), toolbar_height, t, pixel_int(client_height));
    host.move_scroll_bar(false, 0, pixel_int(client_height) + toolbar_height, pixel_int(client_width), t);
}

void GraphView::move_progress_bar() {
    // 400 by 20 pixels, centred across the client area and lying in the bottom margin: with a
    // margin of 40 it covers 25 to 5 pixels above the lower edge.
    if (host.move_progress_bar)
        host.move_progress_bar(pixel_int(client_width / 2 - 200),
                               pixel_int(toolbar_height + client_height - margin_y / 2 - 5), 400, 20);
}

// Acts only on a real change; repeating the current state would otherwise take the height off
// client_height twice. Hiding gives back the stored toolbar_height, not the height passed in.
void GraphView::set_toolbar_shown(bool shown, int height) {
    if (shown && !toolbar_shown) {
        toolbar_shown = 1;
        toolbar_height = height;
        client_height -= height;
        initial_drawable_height -= height;
    } else if (!shown && toolbar_shown) {
        client_height += toolbar_height;
        initial_drawable_height += toolbar_height;
        toolbar_height = 0;
        toolbar_shown = 0;
    } else {
        return;
    }
    place_window_bars();
    move_progress_bar();
    apply_scroll_bars();
    invalidate_window();
}

void GraphView::create_surface(int screen_width, int screen_height) {
    screen_width_minus_one = screen_width - 1;
    // The bitmap has the size of the screen, so on_resize never has to create a new one.
    surface.create_bitmap(screen_width, screen_height);
    surface.set_text_background(kMarginColour);
    oem_font = SurfaceFont::system_fixed();
    surface.select_font(oem_font);
    // The measured cell is the natural title size that update_title_font compares with, also for
    // views that have no OEM font of their own.
    oem_char_width = oem_font.char_width();
    oem_char_height = oem_font.char_height();
}

void GraphView::recreate_surface(int screen_width, int screen_height) {
    screen_width_minus_one = screen_width - 1;
    surface.create_bitmap(screen_width, screen_height);
    if (three_d_graph) {
        if (host.setup_three_d) host.setup_three_d();
    } else if (function_shown() || equation_shown()) {
        // The canvas width depends on the screen width, so the graph is set up afresh; this also
        // drops zoom, selection and stretch history.
        setup_new_graph();
    }
    if (host.layout_buttons) host.layout_buttons();
    apply_scroll_bars();
    update_title_font();
    invalidate_window();
}

void GraphView::destroy_surface() {
    surface.release();
    label_font = SurfaceFont();
    title_font = SurfaceFont();
    oem_font = SurfaceFont();
    surface.select_font(SurfaceFont());
}

void GraphView::present(Surface& target, const Surface* picture) {
    const int t = scroll_bar_thickness;
    const int width = pixel_int(client_width);
    const int height = pixel_int(client_height);
    // Keeps the pointer, not a copy: the picture has to outlive its use through shown_picture.
    shown_picture = graph_shown ? picture : nullptr;
    if (graph_shown && picture != nullptr) {
        const double ratio = picture->display_ratio();
        target.copy_from(*picture, 0, 0, pixel_int(std::ceil(width * ratio)), pixel_int(std::ceil(height * ratio)), 0,
                         toolbar_height);
    } else if (graph_shown) {
        target.copy_from(surface, 0, 0, width, height, 0, toolbar_height);
    } else if (title_picture != nullptr) {
        // Drawn at the window's own resolution.
        if (title_picture->display_ratio() != target.ratio() && host.draw_title_picture)
            host.draw_title_picture(target.ratio());
        // Centred in the part of the client area below the toolbar and left of and above
        // the scroll bars.
        const int x = (width - title_picture->width()) / 2;
        const int y = (height - title_picture->height()) / 2 + toolbar_height;
        target.copy_from(*title_picture, 0, 0, title_picture->width(), title_picture->height(), x, y);
    }
    // The square where the two scroll bars meet is covered by neither bar nor picture, so it is
    // filled here.
    target.fill_rect(width, height + toolbar_height, width + t, height + toolbar_height + t, kMarginColour);
    if (equation_shown() && tooltips_on && equation_reference_set) {
        // A picture in device pixels has its points elsewhere: the surface's is the one.
        const Colour colour = shown_picture != nullptr
                                  ? surface.pixel(equation_reference_x, equation_reference_y)
                                  : target.pixel(equation_reference_x, equation_reference_y + toolbar_height);
        // equation_hit_test compares window pixels with this colour, so it is read back after the
        // copy above. An unreadable pixel leaves the previous colour in force.
        if (colour != kNoPixel) equation_colour = colour;
    }
}

// ---- fonts ----

void GraphView::update_label_font() {
    // The size the grid gives: in 2D three times a tenth of the room between two grid lines
    // (or in the margin), in 3D ten pixels at the screen's canvas size.
    int char_height;
    if (three_d_graph) {
        const double screen_canvas = g_screen_view.canvas_width;
        char_height = screen_canvas != 0 ? pixel_int(10 * canvas_width / screen_canvas) : 10;
    } else {
        const int step_px = pixel_int(0.95 * g_grid.x_step * scale * zoom_x);
        const double screen_margin = g_screen_view.margin_x != 0 ? g_screen_view.margin_x : 65;
        const int limit = pixel_int((1 - 10 / screen_margin) * margin_x);
        // The division comes first and drops the units: a grid step of 50 pixels gives 47, then 4,
        // then a height of 12. The screen's margin of 65 limits it to about 55 pixels, so to 15.
        char_height = 3 * (std::min(limit, step_px) / 10);
    }
    char_height = pixel_int(char_height * y_scale);
    // Readable whatever the grid: digits at least as tall as those of the desktop's small
    // font, at this view's scale (its margins against the screen's, which the title's size
    // follows too), and the font's own width, so they are never squashed.
    static const int small_digits = SurfaceFont::small_font_digit_height();
    const double screen_margin = g_screen_view.margin_y != 0 ? g_screen_view.margin_y : 40;
    const int least = pixel_int(std::lround(small_digits * margin_y / screen_margin * y_scale));
    SurfaceFont grid_size = SurfaceFont::courier_new(std::max(char_height, 1), 0, 500);
    // The grid's size is kept only if its digits reach the least height; otherwise the font is
    // chosen by digit height instead.
    label_font = grid_size.digit_height() >= least ? grid_size : SurfaceFont::courier_new_with_digits(least, 500);
}

void GraphView::update_title_font() {
    int n;
    if (three_d_graph || equation_shown()) n = static_cast<int>(std::strlen(g_equation_text)) + 4;
    else if (second_function_shown())
        n = static_cast<int>(std::strlen(g_first_function_text) + std::strlen(g_second_function_text)) + 11;
    else n = static_cast<int>(std::strlen(g_first_function_text)) + 4;
    // The title font has to fit the longer of the two texts. The lower bound of 1 below keeps the
    // division by n valid.
    if (integral_shown == 1) n = std::max(n, static_cast<int>(std::strlen(g_curves.integral_title)));
    n = std::max(n, 1);

    const double screen_margin = g_screen_view.margin_y != 0 ? g_screen_view.margin_y : 40;
    const int d = pixel_int(2 * margin_y / screen_margin);
    // With a margin of 40, d is 2 and a title line may be (40 - 6) / 2 = 17 pixels high.
    const int height_max = pixel_int((margin_y - 3 * d) / 2);
    const double width = kind == ViewKind::screen ? initial_drawable_width : client_width;
    const int width_max = pixel_int((width - 2 * margin_x - 2 * d) / n);

    // This view's fixed OEM font is the natural size; a view without one of its own (the
    // bitmap view) measures with the screen view's.
    const GraphView& owner = oem_font.empty() ? g_screen_view : *this;
    const int natural_width = owner.oem_char_width;
    const int natural_height = owner.oem_char_height;
    // The OEM font is used as it is only when its cell is strictly smaller than the room in both
    // directions. Otherwise a Courier New is made with each side cut to the room, at least 1
    // pixel.
    if (!owner.oem_font.empty() && natural_width < width_max && natural_height < height_max) {
        title_font = owner.oem_font;
        return;
    }
    const int w = std::max(std::min(width_max, natural_width), 1);
    const int h = std::max(pixel_int(std::min(height_max, natural_height) * y_scale), 1);
    title_font = SurfaceFont::courier_new(h, w, 500);
}

// ---- hit areas and repaint requests ----

bool GraphView::point_in_plot(double x, double y) const {
    // Coordinates are relative to the area below the toolbar, and the frame's edges count as
    // inside.
    return margin_x <= x && x <= client_width - margin_x && margin_y <= y && y <= client_height - margin_y;
}

void GraphView::invalidate_plot(bool vertical_only) {
    if (!host.invalidate_rect) return;
    const int bottom = pixel_int(client_height + (vertical_only ? 0 : margin_y));
    host.invalidate_rect(0, pixel_int(margin_y) + toolbar_height, pixel_int(client_width), bottom, false);
}

void GraphView::invalidate_window() {
    if (host.invalidate_window) host.invalidate_window();
}

// ---- scroll bars and selection ----

void GraphView::apply_scroll_bars() {
    const bool no_graph = !function_shown() && !equation_shown() && !three_d_graph;
    const double visible_width = client_width - 2 * margin_x;
    const double visible_height = client_height - 2 * margin_y;
    const int vertical_page = pixel_int(visible_height);
    const int vertical_max = graph_shown ? pixel_int(canvas_height) : vertical_page;
    const int horizontal_page = pixel_int(visible_width);
    const int horizontal_max = pixel_int(canvas_width);
    clamp_scroll();
    const bool fits = visible_height >= canvas_height && visible_width >= canvas_width;
    // Both bars are enabled or disabled together: one direction that does not fit is enough.
    const bool enabled = !fits && !no_graph;
    if (host.set_scroll_range) {
        host.set_scroll_range(true, vertical_page, vertical_max, enabled);
        host.set_scroll_range(false, horizontal_page, horizontal_max, enabled);
    }
}

void GraphView::clamp_scroll() {
    // The furthest scroll shows the canvas's end at the plot's edge: a canvas of 1772 in a client
    // width of 1000 with margins of 65 allows 1772 - 870 = 902. A canvas smaller than the plot
    // gives a negative limit, which the tests below turn into 0, as they do a NaN position.
    scroll_y = std::min(scroll_y, canvas_height - (client_height - 2 * margin_y));
    scroll_x = std::min(scroll_x, canvas_width - (client_width - 2 * margin_x));
    if (!(scroll_y > 0)) scroll_y = 0;
    if (!(scroll_x > 0)) scroll_x = 0;
    if (host.set_scroll_position) {
        host.set_scroll_position(true, pixel_int(scroll_y));
        host.set_scroll_position(false, pixel_int(scroll_x));
    }
}

void GraphView::clear_selection() {
    selection = SelectionRect{};
    if (host.selection_cleared) host.selection_cleared();
}

void GraphView::set_integral_shown(std::uint8_t flag) {
    integral_shown = flag;
    if (flag == 1) {
        // The function's points inside the integral limits, which the Math dialog keeps in
        // the defined range: the first at or after a, the last at or before b.
        const int count = std::min<std::int64_t>(g_curves.function_count, g_curves.function.size());
        // The bisections need the points in ascending x. For x = 0, 1, 2, 3 with limits 0.5 and 2
        // they give first 1 and last 2. With no point between the limits, last is first - 1, an
        // empty run.
        const CurvePoint* points = g_curves.function.data();
        const double a = g_curves.defined_begin, b = g_curves.defined_end;
        integral_first = static_cast<std::int32_t>(
            std::partition_point(points, points + count, [a](const CurvePoint& p) { return p.x < a; }) - points);
        integral_last = static_cast<std::int32_t>(
            std::partition_point(points, points + count, [b](const CurvePoint& p) { return p.x <= b; }) - points - 1);
    }
    // Told for every flag value; when it is not 1, the two indices keep their old values.
    if (host.integral_shown_changed) host.integral_shown_changed(flag == 1);
}
