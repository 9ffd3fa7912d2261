#include "view2d/equation_hit_test.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analysis/curve_data.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "view2d/graph_view.h"

namespace {

WindowPixelReader g_window_pixels;

// The window as present leaves it: the surface's (0, 0, clientWidth, clientHeight) is
// copied to the window at (0, toolbarHeight).
Colour screen_view_pixel(int x, int y) {
    const GraphView& view = g_screen_view;
    const int surface_y = y - view.toolbar_height;
    if (x < 0 || surface_y < 0 || x >= pixel_int(view.client_width) || surface_y >= pixel_int(view.client_height))
        return kNoPixel;
    return view.surface.pixel(x, surface_y);
}

// The pointer's pixel or one of its four neighbours shows the equation colour.
bool near_equation_colour(const GraphView& view, int mx, int my, const WindowPixelReader& window_pixel) {
    constexpr int kOffsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const int wy = my + view.toolbar_height;
    for (const auto& offset : kOffsets) {
        if (window_pixel(mx + offset[0], wy + offset[1]) == view.equation_colour) return true;
    }
    return false;
}

void append_fixed(std::string& text, double value) {
    char number[400];  // "%f" of the largest double has 316 characters
    format_fixed(number, sizeof number, value, 6);
    text += number;
}

// The binary search over the solutions sorted by x: the index of a point whose x lies in
// [x_low, x_high], found between lo and hi, which are never tested themselves; -1 when none.
int search_column(const SolutionPoint* points, int count, double x_low, double x_high, int& lo, int& hi) {
    lo = 0;
    hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const double x = points[mid].x;
        if (x_low <= x && x <= x_high) return mid;
        if (x_low < x) hi = mid;
        else lo = mid;
    }
    return -1;
}

}  // namespace

bool hit_test_equation(const GraphView& view, int mx, int my, const WindowPixelReader& window_pixel,
                       std::string& text) {
    const int count = static_cast<int>(
        std::clamp<std::int64_t>(g_curves.solution_count, 0, static_cast<std::int64_t>(g_curves.solutions.size())));
    if (count < 1 || !near_equation_colour(view, mx, my, window_pixel)) return view.hit_test_grid(mx, my, text);

    // The world extent of the pointer's pixel.
    const double x_low = view.to_world_x(mx - view.margin_x - 0.5);
    const double x_high = view.to_world_x(mx - view.margin_x + 0.5);
    const double y_top = view.to_world_y(my - view.margin_y - 0.5);
    const double y_bottom = view.to_world_y(my - view.margin_y + 0.5);
    const double y_low = std::min(y_top, y_bottom), y_high = std::max(y_top, y_bottom);

    const SolutionPoint* points = g_curves.solutions.data();
    const bool left_of_all = x_low < points[0].x && x_high < points[0].x;
    const bool right_of_all = x_low > points[count - 1].x && x_high > points[count - 1].x;
    if (left_of_all || right_of_all) return view.hit_test_grid(mx, my, text);

    int lo = 0, hi = 0;
    const int mid = search_column(points, count, x_low, x_high, lo, hi);
    if (mid >= 0) {
        auto in_column = [&](int i) { return x_low <= points[i].x && points[i].x <= x_high; };
        auto in_row = [&](int i) { return y_low <= points[i].y && points[i].y <= y_high; };
        int found = -1;
        for (int i = mid; found < 0 && i <= hi && in_column(i); ++i) {
            if (in_row(i)) found = i;
        }
        for (int i = mid - 1; found < 0 && i >= lo && in_column(i); --i) {
            if (in_row(i)) found = i;
        }
        if (found >= 0) {
            text = g_equation_text;
            text += " x=";
            append_fixed(text, points[found].x);
            text += " y=";
            append_fixed(text, points[found].y);
            return true;
        }
    }
    return view.hit_test_grid(mx, my, text);
}

void set_equation_window_pixels(WindowPixelReader reader) { g_window_pixels = std::move(reader); }

bool equation_hit_test(int x, int y, std::string& text) {
    const GraphView& view = g_screen_view;
    if (!equation_shown() || view.three_d_graph || !view.tooltips_on || view.computing) return false;
    if (g_window_pixels) return hit_test_equation(view, x, y, g_window_pixels, text);
    return hit_test_equation(view, x, y, screen_view_pixel, text);
}
