// The ThreeD Rotation dialog: the sliders and labels it opens with, the exclusive modes,
// Show Top, the demo figure's timer, Cancel, and OK in both modes.

#include "dialogs/rotation_dialog.h"

#include "three_d_dialog_fixture.h"
#include "view3d/preview_figure.h"

namespace {

using namespace RotationControl;

class RotationDialogTest : public ThreeDDialogTest {};

TEST_F(RotationDialogTest, OpensAnimatedAndShowsTheStaticAnglesOnItsSliders) {
    enter_surface();
    view3d::g_rotation.static_angles[0] = 90;
    run_dialog_of(Command::rotation_dialog, kRotationDialog, [](Window& w) {
        EXPECT_EQ(w.title(), "ThreeD Rotation");
        EXPECT_TRUE(w.checked(turn_z_up));
        EXPECT_TRUE(w.checked(animated_rotation));
        EXPECT_FALSE(w.checked(static_rotation));
        EXPECT_EQ(w.position(speed), 5);
        EXPECT_EQ(w.position(x_angle), 10);
        EXPECT_EQ(w.text(x_label), "90 Degrees Around X");
        EXPECT_FALSE(w.enabled(x_angle));
        EXPECT_TRUE(w.enabled(speed));

        // The demo figure turns on its timer while it runs; Stop holds it.
        const double before = view3d::g_preview_figure.angle;
        process_events(450);
        EXPECT_GT(view3d::g_preview_figure.angle, before);
        w.click(stop);
        EXPECT_EQ(w.text(stop), "Resume");
        const double held = view3d::g_preview_figure.angle;
        process_events(450);
        EXPECT_EQ(view3d::g_preview_figure.angle, held);

        // The static mode: the sliders and Show Top, not the directions; Show Top's angles.
        w.click(static_rotation);
        EXPECT_FALSE(w.checked(animated_rotation));
        EXPECT_TRUE(w.enabled(x_angle));
        EXPECT_FALSE(w.enabled(turn_x_up));
        EXPECT_FALSE(w.enabled(stop));
        w.click(show_top);
        EXPECT_EQ(w.text(x_label), "135 Degrees Around X");
        EXPECT_EQ(w.text(y_label), "90 Degrees Around Y");
        EXPECT_EQ(w.text(z_label), "0 Degrees Around Z");
        w.click(kCancel);
    });
    // Cancel changed nothing.
    EXPECT_EQ(view3d::g_rotation.rotation.state, 'a');
    EXPECT_EQ(view3d::g_rotation.direction, 'z');
}

TEST_F(RotationDialogTest, OkStandsTheSurfaceAtShowTopOrStartsTheTurn) {
    enter_surface();
    Surface unrotated;
    keep_canvas(unrotated);
    run_dialog_of(Command::rotation_dialog, kRotationDialog, [](Window& w) {
        w.click(static_rotation);
        w.click(show_top);
        w.click(kOk);
    });
    const view3d::RotationSettings& r = view3d::g_rotation;
    EXPECT_EQ(r.rotation.state, 'P');
    EXPECT_EQ(r.direction, 'P');
    EXPECT_EQ(r.show_top, 'y');
    EXPECT_NEAR(r.static_angles[0], 135, 1e-9);
    EXPECT_GT(changed_pixels(unrotated), 1000);
    EXPECT_TRUE(g_main.window->visible(Command::return_rotation));

    // The dialog opens in the static mode now; OK in the animated mode turns about x.
    run_dialog_of(Command::rotation_dialog, kRotationDialog, [](Window& w) {
        EXPECT_TRUE(w.checked(static_rotation));
        EXPECT_TRUE(w.checked(show_top));
        w.click(animated_rotation);
        w.click(turn_x_up);
        w.click(kOk);
    });
    EXPECT_TRUE(view3d::turn_running());
    EXPECT_EQ(view3d::g_rotation.rotation.state, 'x');
    EXPECT_TRUE(wait_for_turn());
    EXPECT_EQ(view3d::g_rotation.rotation.state, 'a');
}

}  // namespace
