// The whole program: a surface turned about z to its end, stood at Show Top through the
// rotation dialog, and made grey and drawn in lines through the customization dialog.

#include "dialogs/rotation_dialog.h"
#include "dialogs/three_d_customization_dialog.h"
#include "platform/menu.h"
#include "shell/mode_states.h"
#include "three_d_dialog_fixture.h"

namespace {

class ThreeDDialogsProgramTest : public ThreeDDialogTest {};

TEST_F(ThreeDDialogsProgramTest, TurnStandAndCustomizeASurface) {
    enter_surface();
    Window& main = *g_main.window;
    ASSERT_EQ(current_mode(), Mode::three_d);

    // Rotate left: the turn about z runs with only Stop to press, and ends unrotated.
    on_command(Command::rotate_left);
    EXPECT_TRUE(view3d::turn_running());
    EXPECT_TRUE(main.visible(Command::stop_rotation));
    EXPECT_FALSE(menu_enabled(main, Command::three_d_customization) && menu_enabled(main, Command::rotation_dialog));
    for (int i = 0; i < 500 && view3d::g_rotation.angle == 0; ++i) process_events(10);
    EXPECT_GT(view3d::g_rotation.angle, 0);  // the steps reach the window while it turns
    EXPECT_TRUE(wait_for_turn());
    EXPECT_EQ(view3d::g_rotation.rotation.state, 'a');
    EXPECT_FALSE(main.visible(Command::stop_rotation));
    EXPECT_TRUE(main.visible(Command::shading));

    // A static rotation through the dialog changes the canvas.
    Surface unrotated;
    keep_canvas(unrotated);
    run_dialog_of(Command::rotation_dialog, kRotationDialog, [](Window& w) {
        w.click(RotationControl::static_rotation);
        w.click(RotationControl::show_top);
        w.click(kOk);
    });
    EXPECT_EQ(view3d::g_rotation.rotation.state, 'P');
    EXPECT_GT(changed_pixels(unrotated), 1000);
    on_command(Command::return_rotation);
    EXPECT_EQ(view3d::g_rotation.rotation.state, 'a');

    // Grey, in lines: every drawn pixel of the canvas is a grey, and fewer are drawn.
    int drawn_before = 0;
    for (int y = 0; y < canvas().height(); y += 2)
        for (int x = 0; x < canvas().width(); x += 2) drawn_before += canvas().pixel(x, y) != rgb(255, 255, 255);
    run_dialog_of(Command::three_d_customization, kThreeDCustomizationDialog, [](Window& w) {
        three_d_customization_page()->click(CustomizationControl::scheme_grey);
        w.select_tab(CustomizationControl::tabs, 2);
        three_d_customization_page()->click(CustomizationControl::lines);
        w.click(kOk);
    });
    EXPECT_EQ(view3d::g_three_d_settings.scheme, '1');
    EXPECT_EQ(view3d::g_three_d_settings.drawing_mode, 'l');
    int drawn = 0, coloured = 0;
    for (int y = 0; y < canvas().height(); y += 2)
        for (int x = 0; x < canvas().width(); x += 2) {
            const Colour c = canvas().pixel(x, y);
            if (c == rgb(255, 255, 255)) continue;
            ++drawn;
            coloured += red_of(c) != green_of(c) || green_of(c) != blue_of(c);
        }
    EXPECT_GT(drawn, 1000);
    EXPECT_LT(drawn, drawn_before);
    EXPECT_EQ(coloured, 0);
}

}  // namespace
