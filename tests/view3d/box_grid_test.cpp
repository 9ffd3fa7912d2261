// The 3D box: its bullets at the grid steps, the hidden corner's edges solid over the
// background and dotted behind the surface, and the coordinate tooltips over its edges.

#include "view3d/box_grid.h"

#include <cstdio>

#include "three_d_fixture.h"

namespace {

class Box : public ThreeDTest {};

TEST_F(Box, TheFirstBulletLiesAtTheWholePartOfTheStartTimesTheStep) {
    open_window(1000, 700);
    show("(x+y)/10", -5, 5, -5, 5, 20, 20);
    g_screen_view.grid_on = 1;
    g_grid.x_step = 2;
    g_grid.text_shown = 'n';
    draw_surface(g_screen_view, g_three_d.grid);
    const double z = g_three_d.grid.z_min;
    // whole_part(-2.5) = -2: bullets at -4, -2, 0, 2, 4 along the x edge at (y_beg, Zmin).
    for (double x : {-4.0, -2.0, 0.0, 2.0, 4.0}) {
        const ProjectedPixel p = pixel_of(x, -5, z);
        EXPECT_EQ(canvas().pixel(p.x, p.y), kBoxColour) << x;
        EXPECT_EQ(canvas().pixel(p.x, p.y - 2), kBoxColour) << x;  // a bullet, not only the edge
    }
    const ProjectedPixel odd = pixel_of(-3, -5, z);
    EXPECT_NE(canvas().pixel(odd.x, odd.y - 2), kBoxColour);
}

// Z = 3: the Z range is [3, 3], and 3 / 0.2 rounds to 14.999..., whose whole part would put
// a first bullet and its label "2.8" below the floor.
TEST_F(Box, NoZBulletLiesOutsideTheZRange) {
    open_window(1000, 700);
    show("3", -2, 2, -2, 2, 20, 20);
    g_screen_view.grid_on = 1;
    g_grid.z_step = 0.2;
    g_grid.x_step = g_grid.y_step = 10;  // no x and y bullets but at the corner
    draw_surface(g_screen_view, g_three_d.grid);
    const ProjectedPixel below = pixel_of(-2, -2, 2.8);
    const ProjectedPixel floor = pixel_of(-2, -2, 3);
    ASSERT_GT(below.y - floor.y, 10);
    EXPECT_EQ(count(canvas(), kBoxColour, below.x - 3, below.y - 3, below.x + 4, below.y + 4), 0);
    EXPECT_EQ(count(canvas(), kBoxLabelColour, below.x, below.y, below.x + 30, below.y + 16), 0);
}

TEST_F(Box, TheFarCornerIsHiddenInTheUnrotatedView) {
    open_window(800, 600);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 20, 20);
    bool hidden[8];
    hidden_corners(g_view_geometry, g_rotation.rotation, hidden);
    EXPECT_TRUE(hidden[0]);
    EXPECT_FALSE(hidden[6]);  // the near top corner
    EXPECT_FALSE(hidden[2]);
}

TEST_F(Box, EdgesAtAHiddenCornerAreDottedBehindTheSurfaceAndSolidOverWhite) {
    open_window(800, 600);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 20, 20);
    const ViewGeometry& g = g_view_geometry;
    const ProjectionFrame frame = projection_frame(g_screen_view);
    BoxStyle style;
    style.clip = {0, 0, 10000, 10000};
    style.grid.bullets = style.grid.text_shown = 'n';
    // The box edges of corner 0 (hidden) and of corner 6 (seen), over a canvas that is all
    // background (white) or all surface (red).
    auto box_pixels_near = [&](Colour background, int corner_a, int corner_b) {
        Surface s;
        s.create_bitmap(800, 600);
        s.fill(background);
        draw_box_and_grid(g, g_rotation.rotation, frame, style, s);
        const Point3 a = box_corner(g, corner_a), b = box_corner(g, corner_b);
        const ProjectedPixel m =
            project_pixel(g, g_rotation.rotation, frame, (a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        return count(s, kBoxColour, m.x - 6, m.y - 6, m.x + 7, m.y + 7);
    };
    const int hidden_over_white = box_pixels_near(kWhite, 0, 1);
    const int hidden_over_surface = box_pixels_near(rgb(255, 0, 0), 0, 1);
    EXPECT_GE(hidden_over_white, 12);
    EXPECT_LE(hidden_over_surface, hidden_over_white * 2 / 3);
    EXPECT_GE(hidden_over_surface, hidden_over_white / 3);
    // An edge away from the hidden corner is solid over anything.
    EXPECT_EQ(box_pixels_near(rgb(255, 0, 0), 2, 6), box_pixels_near(kWhite, 2, 6));
}

TEST_F(Box, TheTooltipOfAnEdgeGivesTheCoordinatesOfThePointUnderTheMouse) {
    open_window(800, 600);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 20, 20);
    GraphView& view = g_screen_view;
    view.grid_on = 1;
    draw_surface(view, g_three_d.grid);
    const double z_min = g_three_d.grid.z_min;
    // The middle of the x edge at (y_beg, Zmin) on the canvas, in window coordinates: the
    // tooltip runs the coordinate linearly along the edge's pixels.
    const ProjectedPixel m = midpoint(pixel_of(-3, -3, z_min), pixel_of(3, -3, z_min));
    const int mx = m.x + static_cast<int>(view.margin_x), my = m.y + static_cast<int>(view.margin_y);
    const std::optional<std::string> text = edge_tooltip(mx, my);
    ASSERT_TRUE(text.has_value());
    double x, y, z;
    ASSERT_EQ(std::sscanf(text->c_str(), "x=%lf  y=%lf  z=%lf", &x, &y, &z), 3) << *text;
    EXPECT_NEAR(x, 0, 0.05);
    EXPECT_EQ(y, -3);
    EXPECT_NEAR(z, z_min, 1e-5);
    char expected_y[32];
    std::snprintf(expected_y, sizeof expected_y, "y=%10.5f", -3.0);
    EXPECT_NE(text->find(expected_y), std::string::npos) << *text;

    g_pi_units.x = true;
    const std::optional<std::string> in_pi = edge_tooltip(mx, my);
    ASSERT_TRUE(in_pi.has_value());
    EXPECT_EQ(in_pi->rfind("x=pi*", 0), 0u) << *in_pi;

    EXPECT_FALSE(edge_tooltip(5, 5).has_value());  // over no edge
    view.grid_on = 0;
    EXPECT_FALSE(edge_tooltip(mx, my).has_value());  // no grid, no box
}

}  // namespace
