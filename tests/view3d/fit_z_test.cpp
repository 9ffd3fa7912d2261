// "Fit Z To The Box": the shown Z range drawn as tall as the x-y diagonal, with the box's
// labels and tooltips at the true z, and the picture of a graph without it left as it was.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/cli_runner.h"
#include "three_d_fixture.h"
#include "view3d/box_grid.h"

namespace {

class FitZ : public ThreeDTest {
protected:
    // The surface's extent across the canvas: the columns holding a pixel that is neither
    // white nor the box's.
    int surface_width() const {
        const Surface& c = canvas();
        int left = c.width(), right = -1;
        for (int x = 0; x < c.width(); ++x)
            for (int y = 0; y < c.height(); ++y) {
                const Colour colour = c.pixel(x, y);
                if (colour == kWhite || colour == kBoxColour || colour == kBoxLabelColour) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                break;
            }
        return right - left + 1;
    }
    std::vector<Colour> window_pixels() const {
        std::vector<Colour> pixels;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x) pixels.push_back(window.pixel(x, y));
        return pixels;
    }
    // The picture of x*y on [-10, 10]^2 with the grid, computed with or without the fit.
    void show_x_times_y(bool fit) {
        g_three_d_settings.fit_z = fit ? 1 : 0;
        std::strcpy(g_equation_text, "x*y");
        SurfaceGrid grid;
        char text[] = "x*y";
        ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation));
        g_formula.compile(SlotId::equation);
        grid.allocate(100, 100, -10, 10, -10, 10);
        grid.fit_z = fit;
        const AtomicFlag running(1);
        ASSERT_EQ(compute_surface(grid, g_formula, ProgressSink{}, running), SurfaceResult::done);
        take_new_surface(std::move(grid));
        show_surface(true);
        paint();
    }
};

TEST_F(FitZ, XTimesYFillsAQuarterOfTheWindowWithTheBoxAsTallAsTheDiagonal) {
    open_window(1280, 800);
    show_x_times_y(false);
    const int thin = surface_width();
    const double plot_width = g_screen_view.client_width - 2 * g_screen_view.margin_x;
    EXPECT_LT(thin, plot_width / 8);  // the spike of the true proportion

    show_x_times_y(true);
    const SurfaceGrid& grid = g_three_d.grid;
    EXPECT_GE(surface_width(), plot_width / 4);
    EXPECT_NEAR(grid.z_max - grid.z_min, grid.diag, 1e-9);
    EXPECT_NEAR(grid.true_z_max(), 84.852813742385706, 1e-9);
    EXPECT_NEAR(grid.z_min, -84.852813742385706, 1e-9);
    // The corner (10, 10) is cut to the top of the drawn range; its true z stays.
    EXPECT_NEAR(grid.at(100, 100).z_shown, grid.z_max, 1e-9);
    EXPECT_NEAR(grid.at(100, 100).z, 100, 1e-9);
}

TEST_F(FitZ, TheBoxLabelsAndTheTooltipsReadTheTrueZ) {
    open_window(1280, 800);
    show_x_times_y(true);
    const ViewGeometry& g = g_view_geometry;
    // The z step is a step of the true z: the bullets along the edge at (x_beg, y_beg) lie
    // at multiples of it, between -84.85 and 84.85, drawn where the fitted range puts them.
    const double step = g_grid.z_step;
    EXPECT_GE(step, 5);
    const SurfaceGrid& grid = g_three_d.grid;
    for (double z = step * std::ceil(grid.z_min / step); z <= grid.true_z_max(); z += step) {
        const double drawn = grid.z_min + (z - grid.z_min) * grid.z_scale;
        const ProjectedPixel p = pixel_of(-10, -10, drawn);
        EXPECT_EQ(count(canvas(), kBoxColour, p.x - 1, p.y - 1, p.x + 2, p.y + 2), 9) << z;
        EXPECT_GT(count(canvas(), kBoxLabelColour, p.x + 2, p.y, p.x + 40, p.y + 16), 0) << z;
    }
    // The tooltip at the top of the vertical edge (x_end, y_beg) and half way up it.
    const PlanePixel top = project_point(g_screen_view, 10, -10, g.z_max);
    const PlanePixel middle = project_point(g_screen_view, 10, -10, (g.z_min + g.z_max) / 2);
    const auto at_top =
        edge_tooltip_at(g_three_d.edges, g, g_pi_units, static_cast<int>(top.x), static_cast<int>(top.y) + 1);
    ASSERT_TRUE(at_top.has_value());
    double x, y, z;
    ASSERT_EQ(std::sscanf(at_top->c_str(), "x=%lf  y=%lf  z=%lf", &x, &y, &z), 3) << *at_top;
    EXPECT_NEAR(z, 84.85, 1.5) << *at_top;
    const auto half_way =
        edge_tooltip_at(g_three_d.edges, g, g_pi_units, static_cast<int>(middle.x), static_cast<int>(middle.y));
    ASSERT_TRUE(half_way.has_value());
    ASSERT_EQ(std::sscanf(half_way->c_str(), "x=%lf  y=%lf  z=%lf", &x, &y, &z), 3) << *half_way;
    EXPECT_NEAR(z, 0, 1.5) << *half_way;
}

TEST_F(FitZ, WithoutTheFitThePictureStaysPixelForPixel) {
    open_window(1000, 700);
    show_x_times_y(false);
    const std::vector<Colour> before = window_pixels();
    const SurfaceGrid& grid = g_three_d.grid;
    for (const auto& row : grid.rows)
        for (const view3d::SurfacePoint& p : row) ASSERT_EQ(p.z_shown, std::clamp(p.z, grid.z_min, grid.z_max));
    show_x_times_y(true);
    EXPECT_NE(window_pixels(), before);
    show_x_times_y(false);
    EXPECT_EQ(window_pixels(), before);
}

// The tool's --fit-z draws the picture the screen view paints with the setting on.
TEST_F(FitZ, TheToolsFitZIsThePictureOfTheSetting) {
    const std::string path = testing::TempDir() + "quorvane_fit_z.bmp";
    int status = -1;
    const std::string output =
        run(cli() + " render3d 'x*y' -10 10 -10 10 --size 500x400 --grid --fit-z --out " + path + " 2>&1", &status);
    ASSERT_EQ(status, 0) << output;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 54u + 1500u * 400u);
    open_window(500, 400);
    show_x_times_y(true);
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(399 - y) * 1500 + 3 * x;
            differing += rgb(file[at + 2], file[at + 1], file[at]) != window.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
