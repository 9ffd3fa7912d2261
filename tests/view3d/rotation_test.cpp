// The rotation: the static matrix, the z letter that follows the angle, the start of a turn
// from each direction, the presets and the dialog's sliders; then whole turns on the
// screen view, drawn on their worker while the window takes every step over and paints it.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/thread.h"
#include "three_d_fixture.h"
#include "view3d/rotation_animation.h"
#include "view3d/rotation_turn.h"

namespace {

TEST(StaticMatrix, ZeroAnglesGiveTheIdentityAndEveryMatrixIsARotation) {
    double m[3][3];
    set_static_matrix(m, 0, 0, 0);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) EXPECT_NEAR(m[a][b], a == b ? 1 : 0, 1e-15) << a << b;

    set_static_matrix(m, 90, 0, 0);  // about z: x goes to y
    EXPECT_NEAR(m[1][0], 1, 1e-15);
    EXPECT_NEAR(m[0][1], -1, 1e-15);

    set_static_matrix(m, 30, 135, 90);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double product = 0;
            for (int k = 0; k < 3; ++k) product += m[a][k] * m[b][k];
            EXPECT_NEAR(product, a == b ? 1 : 0, 1e-12) << a << b;
        }
}

TEST(ZLetter, FollowsTheAngleAndLeavesTheOtherAxes) {
    const struct {
        char state;
        double angle;
        char letter;
    } cases[] = {
        {'r', 0, 'r'},   {'R', 100, 'r'}, {'r', 135, 'q'}, {'r', 170, 'R'}, {'r', 111, 'q'},
        {'q', 159, 'q'}, {'r', 160, 'R'}, {'r', 291, 'Q'}, {'Q', 320, 'Q'}, {'r', 340, 'r'},
        {'R', 316, 'Q'}, {'r', 360, 'r'}, {'x', 200, 'x'}, {'Y', 120, 'Y'},
    };
    for (const auto& c : cases) EXPECT_EQ(z_letter(c.state, c.angle), c.letter) << c.state << " " << c.angle;
}

TEST(BeginTurn, EachDirectionGivesItsStateStepAndStartAngle) {
    const struct {
        char direction;
        char state;
        double step, start;
    } cases[] = {
        {'X', 'x', 5, 0}, {'x', 'x', -5, 360}, {'Y', 'y', -5, 360},
        {'y', 'y', 5, 0}, {'Z', 'r', -5, 360}, {'z', 'r', 5, 0},
    };
    for (const auto& c : cases) {
        RotationSettings s;
        s.direction = c.direction;
        ASSERT_TRUE(begin_turn(s)) << c.direction;
        EXPECT_EQ(s.rotation.state, c.state) << c.direction;
        EXPECT_EQ(s.step, c.step) << c.direction;
        EXPECT_EQ(s.angle, c.start) << c.direction;
    }
    // A resumed turn goes on from its angle.
    RotationSettings s;
    s.direction = 'Z';
    s.angle = 100;
    ASSERT_TRUE(begin_turn(s));
    EXPECT_EQ(s.angle, 100);
    s.direction = 'P';
    EXPECT_FALSE(begin_turn(s));
}

TEST(StaticAngles, PresetsAndSliders) {
    const StaticAngles top = preset_angles(-3, 3, -3, 3, true);
    EXPECT_NEAR(top.x, 135, 1e-12);
    EXPECT_EQ(top.y, 90);
    EXPECT_EQ(top.z, 0);
    EXPECT_NEAR(preset_angles(-3, 3, -3, 3, false).x, 315, 1e-12);

    EXPECT_EQ(angle_of_slider(37), 360);
    EXPECT_EQ(angle_of_slider(1), 0);
    EXPECT_EQ(angle_of_slider(10), 90);
    EXPECT_EQ(angle_slider_position(90), 10);
    EXPECT_EQ(angle_slider_position(0), 1);
}

// ---- turns on the screen view ----

class Turn : public ThreeDTest {
protected:
    void SetUp() override {
        ThreeDTest::SetUp();
        g_rotation.direction = 'z';
        g_rotation.speed = 5;
        g_rotation.angle = 0;
        g_canvas_sizing = 'n';
        RotationHost& host = g_rotation_host;
        host = RotationHost{};
        host.turn_ended = [this] { ended = true; };
        host.controls = [this](RotationControls c) { controls.push_back(c); };
        // The window paints every step it takes over, as the main window does.
        host.repaint_graph_area = [this] {
            paint();
            frames.push_back(g_rotation.angle);
        };
        open_window(640, 480);
        show("sin(x)*cos(y)", -3, 3, -3, 3);
    }
    void TearDown() override {
        abandon_turn();
        wait_for_workers();
        end_turn();
        g_rotation_host = RotationHost{};
        ThreeDTest::TearDown();
    }

    // The window's message loop while a turn runs: takes over every step; stops the turn
    // once `stop_at` steps were shown; ends it when the worker has.
    void run_turn(std::size_t stop_at = 10000) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended && std::chrono::steady_clock::now() < give_up) {
            take_turn_frame();
            if (frames.size() >= stop_at) stop_rotation();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(ended);
        end_turn();
        ended = false;
    }

    std::atomic<bool> ended{false};
    std::vector<double> frames;
    std::vector<RotationControls> controls;
};

TEST_F(Turn, TheLoopRunsZDownFrom360AndzUpFrom0) {
    for (char direction : {'Z', 'z'}) {
        RotationSettings& r = g_rotation;
        r.direction = direction;
        r.angle = 0;
        ASSERT_TRUE(begin_turn(r));
        TurnRun run;
        run.drawing = prepare_drawing(g_screen_view, g_three_d.grid);
        run.canvas = std::make_unique<Surface>();
        run.canvas->create_bitmap(canvas().width(), canvas().height());
        run.angle = r.angle;
        run.step = r.step;
        std::vector<double> angles;
        std::vector<char> states;
        const std::atomic<char> sizing{'n'};
        const TurnEnd end = rotation_loop(
            run,
            [&](TurnRun& t) {
                angles.push_back(t.frame.angle);
                states.push_back(t.frame.rotation.state);
                return true;
            },
            sizing);
        finish_drawing(g_screen_view, run.drawing);
        EXPECT_EQ(end, TurnEnd::completed);
        ASSERT_EQ(angles.size(), 73u) << direction;
        EXPECT_EQ(angles.front(), direction == 'Z' ? 360 : 0);
        EXPECT_EQ(angles.back(), direction == 'Z' ? 0 : 360);
        EXPECT_EQ(states[30], direction == 'Z' ? 'R' : 'q');  // 210 or 150 degrees
    }
}

TEST_F(Turn, ACompletedTurnEndsUnrotatedWithItsShadingBack) {
    g_three_d_settings.shading = 1;
    g_rotation.speed = 10;
    rotate_command('Z');
    EXPECT_TRUE(turn_running());
    EXPECT_TRUE(g_rotation.animation_running);
    EXPECT_EQ(g_three_d_settings.shading, 0);  // off while it turns
    run_turn();
    ASSERT_EQ(frames.size(), 37u);
    EXPECT_EQ(frames.front(), 360);
    EXPECT_EQ(frames.back(), 0);
    EXPECT_EQ(g_rotation.rotation.state, 'a');
    EXPECT_FALSE(g_rotation.animation_running);
    EXPECT_EQ(g_three_d_settings.shading, 1);
    EXPECT_EQ(controls.front(), RotationControls::running);
    EXPECT_EQ(controls.back(), RotationControls::unrotated);
    EXPECT_TRUE(g_screen_view.interaction_enabled);
}

TEST_F(Turn, StopStepAndResumeGoOnFromTheAngleShown) {
    rotate_command('z');
    run_turn(8);
    const double stopped_at = g_rotation.angle;
    EXPECT_EQ(stopped_at, frames.back());
    EXPECT_GT(stopped_at, 30);
    EXPECT_LT(stopped_at, 360);
    EXPECT_EQ(controls.back(), RotationControls::stopped);
    EXPECT_EQ(g_canvas_sizing.load(), 'n');  // the last step was drawn again, sized to the content

    // One degree along the turn, drawn at once: a different picture.
    Surface before;
    before.create_bitmap(canvas().width(), canvas().height());
    before.copy_from(canvas(), 0, 0, canvas().width(), canvas().height(), 0, 0);
    step_rotation(+1);
    EXPECT_EQ(g_rotation.angle, stopped_at + 1);
    EXPECT_EQ(g_rotation.rotation.state, z_letter('r', stopped_at + 1));
    int changed = 0;
    for (int y = 0; y < canvas().height(); y += 2)
        for (int x = 0; x < canvas().width(); x += 2) changed += canvas().pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changed, 0);
    step_rotation(-1);
    step_rotation(+1);
    EXPECT_EQ(g_rotation.angle, stopped_at + 1);

    frames.clear();
    resume_rotation();
    run_turn(3);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), stopped_at + 1);
    EXPECT_EQ(frames[1], stopped_at + 6);

    return_rotation();
    EXPECT_EQ(g_rotation.rotation.state, 'a');
    EXPECT_EQ(controls.back(), RotationControls::unrotated);
}

// A step repaints only the part of the window that changed from the step before, and its
// worker erases only what its canvas drew two steps before; the window then shows exactly
// what a whole redraw of the step's angle and a whole paint show, box and labels included.
TEST_F(Turn, EveryStepShowsWhatAWholeRedrawOfItsAngleShows) {
    struct Case {
        char mode, direction, state;
    };
    for (const Case c : {Case{'a', 'z', 'r'}, Case{'l', 'X', 'x'}, Case{'p', 'y', 'y'}}) {
        g_three_d_settings.drawing_mode = c.mode;
        g_screen_view.grid_on = 1;
        g_canvas_sizing = 'n';
        draw_surface(g_screen_view, g_three_d.grid);
        paint();  // the window shows the surface before the turn
        g_rotation.speed = 10;
        std::vector<std::pair<double, std::vector<Colour>>> shown;
        int steps = 0;
        g_rotation_host.repaint_area = [&](const SurfaceRect& area) {
            paint_3d(window, area);
            if (steps++ % 3 != 0) return;
            std::vector<Colour> pixels;
            for (int y = 0; y < window.height(); ++y)
                for (int x = 0; x < window.width(); ++x) pixels.push_back(window.pixel(x, y));
            shown.emplace_back(g_rotation.angle, std::move(pixels));
        };
        rotate_command(c.direction);
        run_turn();
        g_rotation_host.repaint_area = nullptr;
        ASSERT_GE(shown.size(), 5u) << c.mode;

        Surface whole;
        ASSERT_TRUE(whole.create_bitmap(window.width(), window.height()));
        for (const auto& [angle, pixels] : shown) {
            // The angle's whole redraw, as a single-degree step draws it.
            g_rotation.rotation.state = c.state;
            set_turn_angle(g_rotation.rotation, angle);
            g_canvas_sizing = 'n';
            draw_surface(g_screen_view, g_three_d.grid);
            paint_3d(whole);
            int differing = 0, first_x = -1, first_y = -1;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    if (whole.pixel(x, y) == pixels[static_cast<std::size_t>(y * whole.width() + x)]) continue;
                    if (differing++ == 0) first_x = x, first_y = y;
                }
            EXPECT_EQ(differing, 0) << "mode " << c.mode << ", direction " << c.direction << ", angle " << angle
                                    << ": first at (" << first_x << ", " << first_y << ")";
        }
        g_rotation.rotation.state = 'a';
        g_rotation.angle = 0;
    }
}

TEST_F(Turn, AStaticRotationOfZeroAnglesShowsTheUnrotatedPicture) {
    Surface unrotated;
    unrotated.create_bitmap(canvas().width(), canvas().height());
    unrotated.copy_from(canvas(), 0, 0, canvas().width(), canvas().height(), 0, 0);
    apply_static_rotation(StaticAngles{});
    EXPECT_EQ(g_rotation.rotation.state, 'P');
    EXPECT_EQ(g_rotation.direction, 'P');
    EXPECT_EQ(controls.back(), RotationControls::still);
    // The same picture; only where cells overlap may the general order of the cells leave
    // another cell on top.
    int differing = 0;
    for (int y = 0; y < canvas().height(); ++y)
        for (int x = 0; x < canvas().width(); ++x) differing += canvas().pixel(x, y) != unrotated.pixel(x, y);
    EXPECT_LT(differing, canvas().width() * canvas().height() / 1000);

    apply_static_rotation(preset_angles(-3, 3, -3, 3, true));
    differing = 0;
    for (int y = 0; y < canvas().height(); ++y)
        for (int x = 0; x < canvas().width(); ++x) differing += canvas().pixel(x, y) != unrotated.pixel(x, y);
    EXPECT_GT(differing, 1000);
}

}  // namespace
