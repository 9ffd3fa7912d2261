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

// The solution drawn into the pointer's pixel: the drawing puts each solution into the
// pixel its position truncates to. The solutions are sorted by x, so a bisection finds the
// first that may lie in the pixel's column (a pixel wider on each side, for the rounding
// of the world-to-pixel mapping), and the walk through the column compares the pixel each
// one is drawn into with the pointer's. -1 when no solution is drawn there.
int solution_in_pixel(const GraphView& view, const SolutionPoint* points, int count, int mx, int my) {
    const double column_low = view.to_world_x(mx - 1 - view.origin_x);
    const double column_high = view.to_world_x(mx + 2 - view.origin_x);
    const SolutionPoint* first =
        std::partition_point(points, points + count, [&](const SolutionPoint& p) { return p.x < column_low; });
    for (const SolutionPoint* p = first; p < points + count && p->x <= column_high; ++p) {
        if (pixel_int(view.to_pixel_x(p->x)) != mx) continue;
        if (pixel_int(pixel_int(view.to_pixel_y(p->y)) * view.y_scale) == my) return static_cast<int>(p - points);
    }
    return -1;
}

}  // namespace

bool hit_test_equation(const GraphView& view, int mx, int my, const WindowPixelReader& window_pixel,
                       std::string& text) {
    const int count = static_cast<int>(
        std::clamp<std::int64_t>(g_curves.solution_count, 0, static_cast<std::int64_t>(g_curves.solutions.size())));
    if (count < 1 || !near_equation_colour(view, mx, my, window_pixel)) return view.hit_test_grid(mx, my, text);

    const int found = solution_in_pixel(view, g_curves.solutions.data(), count, mx, my);
    if (found >= 0) {
        const SolutionPoint& point = g_curves.solutions[found];
        text = g_equation_text;
        text += " x=";
        append_fixed(text, point.x);
        text += " y=";
        append_fixed(text, point.y);
        return true;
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
