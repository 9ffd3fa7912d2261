// The viewer, the projection and the canvas layout: the eye point, the fit of the box, the
// zoom's content sizing, and the rotation states.

#include <cmath>

#include "three_d_fixture.h"
#include "view3d/rotation_animation.h"
#include "view3d/rotation_turn.h"

namespace {

class Projection : public ThreeDTest {};

TEST_F(Projection, TheEyeLiesOnTheDiagonalBeyondTheNearCorner) {
    open_window();
    show("x*0", -1, 1, -1, 1, 10, 10);  // Zmin = Zmax = 0: the box diagonal is the x-y diagonal
    const ViewGeometry& g = g_view_geometry;
    const double d = std::sqrt(8.0);
    EXPECT_NEAR(g.d3, d, 1e-12);
    // H = 5, V = 3: 5/3 of the box diagonal beyond (1, 1) along the diagonal, D3 above Zmax.
    EXPECT_NEAR(g.eye[0], 1 + 5 * d * 2 / (3 * d), 1e-12);
    EXPECT_NEAR(g.eye[1], g.eye[0], 1e-12);
    EXPECT_NEAR(g.eye[2], 0 + 3 * d / 3, 1e-12);
    // The far corner (x_beg, y_beg) is drawn at the back, centred.
    const GraphView& view = g_screen_view;
    const ProjectedPixel far_corner = pixel_of(-1, -1, 0);
    EXPECT_NEAR(far_corner.x, view.canvas_width / 2, 1);
    EXPECT_LT(far_corner.y, pixel_of(1, 1, 0).y);
    // (x_end, y_beg) at the right, (x_beg, y_end) at the left.
    EXPECT_GT(pixel_of(1, -1, 0).x, pixel_of(-1, 1, 0).x);
}

TEST_F(Projection, TheBoxFillsTheWindowLessTenPixelsInItsTighterDirection) {
    struct Case {
        int width, height;
        const char* formula;
    };
    const Case cases[] = {{1280, 800, "sin(x)*cos(y)"}, {600, 900, "sin(x)*cos(y)"}, {1000, 300, "x*y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SetUp();
        open_window(c.width, c.height);
        show(c.formula, -3, 3, -3, 3, 20, 20);
        const GraphView& view = g_screen_view;
        const ViewGeometry& g = g_view_geometry;
        const double w = g.width * view.scale, h = g.height * view.scale;
        const double plot_w = c.width - 2 * view.margin_x, plot_h = c.height - 2 * view.margin_y;
        EXPECT_NEAR(std::min(plot_w - w, plot_h - h), 10, 1e-6);
        EXPECT_GE(std::max(plot_w - w, plot_h - h), 10 - 1e-6);
        // Centred: the left edge of the box as far from the canvas's left as its right edge
        // from the canvas's right, within the truncation.
        EXPECT_NEAR(view.box_origin_x, (view.canvas_width - w) / 2, 1);
        EXPECT_NEAR(view.canvas_height - view.box_origin_y, (view.canvas_height - h) / 2, 1);
    }
}

// Every corner of the box lies on the canvas the paint shows, and at zoom 1 without a
// rotation that canvas is the plot area itself, also when the window has changed its size
// since its first size was taken (a maximised window, a toolbar of another height) and
// with the grid switched on.
TEST_F(Projection, EveryBoxCornerLiesOnTheCanvasTheWindowShows) {
    struct Case {
        const char* formula;
        int first_width, first_height, width, height;
        char rotation;  // 'n' none, 'r' static angles, 't' "Show Top"
    };
    const Case cases[] = {{"x^2+y^2", 1280, 800, 1280, 781, 'n'},     {"sin(x)*cos(y)", 1280, 800, 1000, 600, 'n'},
                          {"x*y", 800, 1000, 900, 1100, 'n'},         {"x^2+y^2", 1280, 800, 1280, 760, 'r'},
                          {"sin(x)*cos(y)", 600, 900, 640, 480, 't'}, {"1/(x^2+y^2)", 1000, 700, 1000, 700, 'r'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.formula << " " << c.width << "x" << c.height << " " << c.rotation);
        SetUp();
        open_window(c.first_width, c.first_height);
        GraphView& view = g_screen_view;
        const int t = view.scroll_bar_thickness;
        view.on_resize(c.width + t, c.height + t);
        show(c.formula, -2, 2, -2, 2, 20, 20);
        if (c.rotation == 'r') apply_static_rotation(StaticAngles{40, 25, 30});
        if (c.rotation == 't') apply_static_rotation(preset_angles(-2, 2, -2, 2, true));
        show_surface(true);  // the grid on
        const Surface& shown = canvas();
        if (c.rotation == 'n') {
            EXPECT_NEAR(view.canvas_width, c.width - 2 * view.margin_x, 1e-6);
            EXPECT_NEAR(view.canvas_height, c.height - 2 * view.margin_y, 1e-6);
        }
        // Where the drawing put them: a canvas grown by a rotation is scrolled afterwards.
        ProjectionFrame frame = projection_frame(view);
        frame.scroll_x = frame.scroll_y = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const Point3 p = box_corner(g_view_geometry, corner);
            const ProjectedPixel px = project_pixel(g_view_geometry, g_rotation.rotation, frame, p.x, p.y, p.z);
            EXPECT_TRUE(0 <= px.x && px.x < view.canvas_width && px.x < shown.width()) << corner << ": " << px.x;
            EXPECT_TRUE(0 <= px.y && px.y < view.canvas_height && px.y < shown.height()) << corner << ": " << px.y;
        }
    }
}

TEST_F(Projection, ZoomInSizesTheCanvasToTheContentAndRestoreBringsTheWindowBack) {
    open_window(1000, 700);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 20, 20);
    GraphView& view = g_screen_view;
    const double window_width = view.canvas_width, window_height = view.canvas_height;
    const ViewGeometry& g = g_view_geometry;

    zoom_3d(40005);
    EXPECT_EQ(g_three_d_settings.zoom, 2);
    EXPECT_NEAR(view.canvas_width, static_cast<int>(2 * g.width * view.scale + 10), 1);
    EXPECT_NEAR(view.canvas_height, static_cast<int>(2 * g.height * view.scale + 10), 1);
    EXPECT_EQ(canvas().width(), static_cast<int>(view.canvas_width));
    EXPECT_EQ(g_canvas_sizing.load(), 'n');

    zoom_3d(40008);
    EXPECT_EQ(g_three_d_settings.zoom, 1);
    zoom_3d(40008);  // below 1 the canvas keeps the window's size
    EXPECT_EQ(view.canvas_width, window_width);

    zoom_3d(40005);
    zoom_3d(40005);
    zoom_3d(40126);
    EXPECT_EQ(g_three_d_settings.zoom, 1);
    EXPECT_EQ(view.canvas_width, window_width);
    EXPECT_EQ(view.canvas_height, window_height);
}

TEST_F(Projection, TheZoomStopsAtItsLimits) {
    open_window(800, 600);
    show("x+y", -1, 1, -1, 1, 10, 10);
    for (int k = 0; k < 10; ++k) zoom_3d(40005);
    EXPECT_EQ(g_three_d_settings.zoom, 4);
    EXPECT_FALSE(can_zoom_in_3d());
    for (int k = 0; k < 20; ++k) zoom_3d(40008);
    EXPECT_EQ(g_three_d_settings.zoom, 1.0 / 16);
    EXPECT_FALSE(can_zoom_out_3d());
}

TEST(RotatePoint, EveryStateTurnsAboutTheCentre) {
    struct Case {
        char state;
        double expected[3];  // (3, 2, 1) about the centre (1, 1, 1) by 90 degrees
    };
    // dx = 2, dy = 1, dz = 0.
    const Case cases[] = {
        {'a', {3, 2, 1}},  {'r', {1 + 0 + 1, 1 + 0 - 2, 1}},  // x' = cx + dx ca + dy sa, y' = cy + dy ca - dx sa
        {'R', {2, -1, 1}}, {'q', {2, -1, 1}},
        {'Q', {2, -1, 1}}, {'x', {3, 1, 2}},  // y' = cy + dy ca - dz sa, z' = cz + dy sa + dz ca
        {'X', {3, 1, 2}},  {'y', {1, 2, 3}},  // x' = cx + dx ca - dz sa, z' = cz + dx sa + dz ca
        {'Y', {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Rotation r;
        r.state = c.state;
        r.sa = 1;
        r.ca = 0;
        r.centre[0] = r.centre[1] = r.centre[2] = 1;
        double p[3] = {3, 2, 1};
        rotate_point(r, p);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.expected[k], 1e-15);
        // Angle 0 is the identity in every state.
        r.sa = 0;
        r.ca = 1;
        double q[3] = {3, 2, 1};
        rotate_point(r, q);
        EXPECT_EQ(q[0], 3);
        EXPECT_EQ(q[1], 2);
        EXPECT_EQ(q[2], 1);
    }
    // The static matrix.
    Rotation r;
    r.state = 'P';
    const double m[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 2}};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) r.matrix[a][b] = m[a][b];
    double p[3] = {3, 2, 1};
    rotate_point(r, p);
    EXPECT_EQ(p[0], -2);
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(p[2], 2);
}

}  // namespace
