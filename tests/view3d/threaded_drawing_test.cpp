// The surface drawn in bands on several threads against the drawing on one thread: the
// same pixels for every drawing mode, colour scheme, rotation, with the grid's box on and
// off, with shadows, clipped and drawn onto a band of a larger picture; the same for the
// steps of a turn. And a drawing reads nothing but its own set-up once that is taken.

#include <algorithm>
#include <vector>

#include "three_d_fixture.h"
#include "view3d/lighting.h"
#include "view3d/rotation_animation.h"
#include "view3d/rotation_turn.h"
#include "view3d/shadows.h"

namespace {

// The rotations the table draws: none, static, and one of each turn axis.
struct RotationCase {
    const char* name;
    char kind;  // 'a' none, 'P' static (az, ax, ay), else the turn state at `angle`
    double az, ax, ay, angle;
};
constexpr RotationCase kRotations[] = {
    {"unrotated", 'a', 0, 0, 0, 0}, {"static", 'P', 30, 60, 20, 0},     {"top", 'P', 0, 135, 90, 0},
    {"about z", 'r', 0, 0, 0, 40},  {"about z far", 'r', 0, 0, 0, 230}, {"about x", 'x', 0, 0, 0, 70},
    {"about y", 'y', 0, 0, 0, 200},
};

void set_rotation(const RotationCase& c) {
    Rotation& r = g_rotation.rotation;
    r = Rotation{};
    if (c.kind == 'P') {
        set_static_rotation(r, c.az, c.ax, c.ay);
    } else if (c.kind != 'a') {
        r.state = c.kind;
        set_turn_angle(r, c.angle);
    }
}

class ThreadedDrawing : public ThreeDTest {
protected:
    void SetUp() override {
        ThreeDTest::SetUp();
        open_window(900, 640);
        // A hole where the root is undefined, so cells at its rim miss corners.
        show("sin(x)*cos(y)+Sqr(x^2+y^2-1)/3", -3, 3, -2, 2.5, 70, 50);
    }

    // The drawing's set-up of the current settings, as the screen view takes it.
    static SurfaceDrawing take_drawing() {
        SurfaceDrawing d = prepare_drawing(g_screen_view, g_three_d.grid);
        finish_drawing(g_screen_view, d);
        return d;
    }

    // That drawing on `threads` threads into a surface of the canvas's size, or, with
    // origin_y, into a strip of 300 rows that far down the picture.
    void draw(SurfaceDrawing d, Surface& out, int threads, int origin_y = 0, char clip_mode = 'n') {
        d.threads = threads;
        if (clip_mode == 'b') {
            d.clip_mode = 'b';
            d.clip = {120, 90, 700, 500};
        }
        ASSERT_TRUE(out.create_bitmap(canvas().width(), origin_y == 0 ? canvas().height() : 300));
        out.set_origin(0, origin_y);
        render_surface(d, out, {});
    }

    // Every pixel alike, and the drawn area of the banded drawing holds every pixel drawn.
    static void expect_same(const Surface& one, const Surface& banded, const std::string& what) {
        EXPECT_TRUE(one.image() == banded.image()) << what;
        const QImage& image = banded.image();
        const SurfaceRect drawn = banded.drawn_area();
        int outside = 0, white = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const bool is_white = (line[x] & 0xFFFFFFu) == kWhite;
                white += is_white;
                outside += !is_white && !(x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom);
            }
        }
        EXPECT_EQ(outside, 0) << what;
        // Something of the surface, and not all of the picture.
        EXPECT_LT(white, image.width() * image.height()) << what;
        EXPECT_GT(white, 0) << what;
    }
};

TEST_F(ThreadedDrawing, EveryModeSchemeRotationAndGridGivesTheOneThreadPicture) {
    int cases = 0;
    for (const char mode : {'a', 'l', 'p'})
        for (const char scheme : {'r', 'g', 'b', 'c', 'm', 'y', '1', 'o'})
            for (const int grid_on : {0, 1})
                for (const RotationCase& rotation : kRotations) {
                    // Every scheme with every mode and grid, the rotations spread over them.
                    if ((cases++ % 3) != 0 && rotation.kind != 'a') continue;
                    g_three_d_settings.drawing_mode = mode;
                    g_three_d_settings.scheme = scheme;
                    g_screen_view.grid_on = grid_on;
                    if (grid_on) g_screen_view.update_label_font();
                    set_rotation(rotation);
                    g_canvas_sizing = 'e';
                    const SurfaceDrawing d = take_drawing();
                    Surface one, banded;
                    draw(d, one, 1);
                    draw(d, banded, 7);
                    expect_same(one, banded,
                                std::string("mode ") + mode + " scheme " + scheme + " grid " + std::to_string(grid_on) +
                                    " " + rotation.name);
                }
}

TEST_F(ThreadedDrawing, ShadowsClippingAndABandOfALargerPictureGiveTheOneThreadPicture) {
    for (const RotationCase& rotation : kRotations) {
        set_rotation(rotation);
        g_canvas_sizing = 'e';
        // Shadows: fully shadowed cells in the one shadow colour.
        g_three_d_settings.shading = 1;
        g_three_d.shadow_cancel = 1;
        ASSERT_TRUE(compute_shadows(g_three_d.grid, g_three_d.shadow_records, g_three_d_settings.light,
                                    g_rotation.rotation, 'y', g_three_d.shadow_cancel, ProgressSink{}));
        g_three_d.shadow_cancel = 0;
        g_screen_view.grid_on = 1;
        g_screen_view.update_label_font();
        const SurfaceDrawing shaded = take_drawing();
        for (const int threads : {2, 5, 16}) {
            Surface one, banded;
            draw(shaded, one, 1);
            draw(shaded, banded, threads);
            expect_same(one, banded, std::string("shadows ") + rotation.name + " " + std::to_string(threads));
        }
        g_three_d_settings.shading = 0;
        // The clip mode of the other views, and a strip of a picture drawn in bands.
        for (const char mode : {'a', 'l', 'p'}) {
            g_three_d_settings.drawing_mode = mode;
            g_canvas_sizing = 'e';
            const SurfaceDrawing d = take_drawing();
            Surface one, banded, strip_one, strip_banded;
            draw(d, one, 1, 0, 'b');
            draw(d, banded, 6, 0, 'b');
            expect_same(one, banded, std::string("clipped ") + mode + " " + rotation.name);
            draw(d, strip_one, 1, 170);
            draw(d, strip_banded, 6, 170);
            expect_same(strip_one, strip_banded, std::string("strip ") + mode + " " + rotation.name);
        }
        g_three_d_settings.drawing_mode = 'a';
    }
}

TEST_F(ThreadedDrawing, TheShadowSweepMarksTheSamePointsOnAnyNumberOfThreads) {
    SurfaceGrid& grid = g_three_d.grid;
    auto flags = [&] {
        std::vector<std::uint8_t> out;
        for (const auto& row : grid.rows)
            for (const view3d::SurfacePoint& p : row) out.push_back(p.shadowed);
        return out;
    };
    const double lights[][3] = {{-1, -1, 0}, {-0.3, -1, -0.6}, {0, 0, -1}};
    int shadowed_cases = 0;
    for (const auto& light : lights)
        for (const RotationCase& rotation : kRotations) {
            set_rotation(rotation);
            g_three_d.shadow_cancel = 1;
            ASSERT_TRUE(compute_shadows(grid, g_three_d.shadow_records, light, g_rotation.rotation, 'y',
                                        g_three_d.shadow_cancel, ProgressSink{}, 1));
            const std::vector<std::uint8_t> one = flags();
            ASSERT_TRUE(compute_shadows(grid, g_three_d.shadow_records, light, g_rotation.rotation, 'y',
                                        g_three_d.shadow_cancel, ProgressSink{}, 6));
            g_three_d.shadow_cancel = 0;
            EXPECT_EQ(flags(), one) << rotation.name << " light " << light[0] << " " << light[1] << " " << light[2];
            shadowed_cases += std::count(one.begin(), one.end(), 1) > 0;
        }
    // Most of the lights and rotations cast some shadow.
    EXPECT_GT(shadowed_cases, 12);
}

TEST_F(ThreadedDrawing, TheStepsOfATurnGiveTheOneThreadCanvas) {
    g_screen_view.grid_on = 1;
    g_screen_view.update_label_font();
    for (const char direction : {'z', 'X', 'y'})
        for (const char mode : {'a', 'l', 'p'}) {
            g_three_d_settings.drawing_mode = mode;
            // The steps of one turn on `threads` threads, each step's canvas kept.
            auto turn = [&](int threads) {
                RotationSettings& r = g_rotation;
                r.rotation = Rotation{};
                r.direction = direction;
                r.angle = 0;
                r.speed = 10;
                EXPECT_TRUE(begin_turn(r));
                TurnRun run;
                run.drawing = prepare_drawing(g_screen_view, g_three_d.grid);
                finish_drawing(g_screen_view, run.drawing);
                run.drawing.threads = threads;
                run.canvas = std::make_unique<Surface>();
                run.canvas->create_bitmap(canvas().width(), canvas().height());
                run.angle = r.angle;
                run.step = r.step;
                std::vector<QImage> steps;
                const std::atomic<char> sizing{'n'};
                rotation_loop(
                    run,
                    [&](TurnRun& t) {
                        if (steps.size() % 6 == 0) steps.push_back(t.canvas->image().copy());
                        else steps.emplace_back();
                        return true;
                    },
                    sizing);
                return steps;
            };
            const std::vector<QImage> one = turn(1), banded = turn(4);
            ASSERT_EQ(one.size(), banded.size());
            for (std::size_t k = 0; k < one.size(); ++k)
                EXPECT_TRUE(one[k] == banded[k]) << "direction " << direction << " mode " << mode << " step " << k;
        }
}

TEST_F(ThreadedDrawing, ADrawingReadsOnlyItsSetUpOnceTaken) {
    g_screen_view.grid_on = 1;
    g_screen_view.update_label_font();
    set_rotation(kRotations[1]);
    g_canvas_sizing = 'e';
    const SurfaceDrawing d = take_drawing();
    Surface before, after;
    ASSERT_TRUE(before.create_bitmap(canvas().width(), canvas().height()));
    ASSERT_TRUE(after.create_bitmap(canvas().width(), canvas().height()));
    render_surface(d, before, {});

    // Everything of the window's 3D graph that a drawing's set-up comes from changes.
    g_three_d_settings = ThreeDSettings{};
    g_three_d_settings.scheme = 'b';
    g_three_d_settings.drawing_mode = 'l';
    g_three_d_settings.zoom = 3;
    g_rotation.rotation = Rotation{};
    g_view_geometry = ViewGeometry{};
    g_light = LightValues{};
    g_grid = GridSettings{};
    g_grid.bullets = g_grid.text_shown = 'n';
    g_screen_view.grid_on = 0;
    g_screen_view.scale *= 2;
    g_screen_view.box_origin_x += 40;
    g_canvas_sizing = 's';
    render_surface(d, after, {});
    EXPECT_TRUE(before.image() == after.image());
}

}  // namespace
