#ifndef TESTS_VIEW3D_THREE_D_FIXTURE_H
#define TESTS_VIEW3D_THREE_D_FIXTURE_H

// The screen view in a window of a given drawable size, fresh 3D settings, surfaces
// computed as the ThreeD Function dialog computes them, and the picture paint_3d leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analysis/curve_data.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "view2d/graph_view.h"
#include "view3d/projection.h"
#include "view3d/rotation.h"
#include "view3d/surface_drawing.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

using namespace view3d;

inline constexpr Colour kWhite = rgb(255, 255, 255);

// Compiles the formula into the equation slot and computes its grid.
inline SurfaceResult compute_grid(SurfaceGrid& grid, const char* formula, double x0, double x1, double y0, double y1,
                                  int nx = 100, int ny = 100) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    EXPECT_TRUE(g_formula.validate(text, ValidationMode::equation)) << g_formula.validation_message;
    g_formula.compile(SlotId::equation);
    grid.allocate(nx, ny, x0, x1, y0, y1);
    const AtomicFlag running(1);
    return compute_surface(grid, g_formula, ProgressSink{}, running);
}

class ThreeDTest : public testing::Test {
protected:
    void SetUp() override {
        release_surface();
        g_three_d_settings = ThreeDSettings{};
        g_rotation.rotation = Rotation{};
        g_rotation.animation_running = 0;
        g_three_d.drawing_process = 'n';
        g_pi_units = PiUnitSettings{};
        g_grid = GridSettings{};
        g_curves = CurveData{};
        GraphView& view = g_screen_view;
        view.grid_on = 0;
        view.zoom_factor = 2;
        view.resized_once = false;
        view.scroll_x = view.scroll_y = 0;
        view.selection = SelectionRect{};
    }
    void TearDown() override { release_surface(); }

    // The window: a drawable client area of width x height, no toolbar.
    void open_window(int width = 1280, int height = 800) {
        GraphView& view = g_screen_view;
        const int t = view.scroll_bar_thickness;
        view.toolbar_shown = 0;
        view.create_surface(width + t, height + t);
        view.on_resize(width + t, height + t);
        view.graph_shown = 1;
        ASSERT_TRUE(window.create_bitmap(width, height));
    }

    // A surface computed and shown as after the dialog's OK.
    void show(const char* formula, double x0, double x1, double y0, double y1, int nx = 100, int ny = 100) {
        std::strcpy(g_equation_text, formula);
        SurfaceGrid grid;
        ASSERT_EQ(compute_grid(grid, formula, x0, x1, y0, y1, nx, ny), SurfaceResult::done);
        take_new_surface(std::move(grid));
    }

    void paint() { paint_3d(window); }

    // The screen view's 3D canvas and the pixel of a world point on it.
    const Surface& canvas() const { return *g_three_d.canvas; }
    ProjectedPixel pixel_of(double x, double y, double z) const { return project_pixel(g_screen_view, x, y, z); }
    Colour canvas_at(const ProjectedPixel& p) const { return canvas().pixel(p.x, p.y); }

    // Pixels of a colour in [left, right) x [top, bottom) of a surface.
    static int count(const Surface& s, Colour colour, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += s.pixel(x, y) == colour;
        return n;
    }

    Surface window;
};

// A grid filled by hand: its range, diagonal, Z limits and centre as a computation leaves them.
inline void finish_grid(SurfaceGrid& grid) {
    grid.defined_count = 0;
    for (const auto& row : grid.rows)
        for (const view3d::SurfacePoint& p : row) grid.defined_count += p.undefined ? 0 : 1;
    grid.diag = std::hypot(grid.x_end - grid.x_beg, grid.y_end - grid.y_beg);
    apply_z_limits(grid, 'y');
    grid.centre[0] = (grid.x_beg + grid.x_end) / 2;
    grid.centre[1] = (grid.y_beg + grid.y_end) / 2;
    grid.centre[2] = (grid.z_min + grid.z_max) / 2;
}

// A flat grid at z = 0 over [-1, 1]^2 with n x n intervals.
inline SurfaceGrid flat_grid(int n) {
    SurfaceGrid grid;
    grid.allocate(n, n, -1, 1, -1, 1);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            view3d::SurfacePoint& p = grid.at(i, j);
            p.x = -1 + 2.0 * i / n;
            p.y = -1 + 2.0 * j / n;
        }
    return grid;
}

// Whether a colour other than white lies within one pixel of p.
inline bool drawn_near(const Surface& s, const ProjectedPixel& p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (s.pixel(p.x + dx, p.y + dy) != kWhite) return true;
    return false;
}

inline ProjectedPixel midpoint(const ProjectedPixel& a, const ProjectedPixel& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

#endif
