// The whole program: "THREE D GRAPH" on the title page, sin(x)*cos(y) entered and drawn,
// the 3D mode's menus and toolbar, the surface and its box on the screen view's canvas,
// zoom and restore, the grid with its hint window, shading, and the return to the title
// page that releases the surface.

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/three_d_tooltip_message.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "view3d/box_grid.h"
#include "view3d/lighting.h"
#include "view3d/projection.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

using namespace EquationControl;

class ThreeDProgramTest : public EquationDialogTest {
protected:
    void SetUp() override {
        EquationDialogTest::SetUp();
        view3d::g_three_d.hint_suppressed = 'n';  // as at every start of the program
    }

    // "THREE D GRAPH" with the entry typed and OK pressed.
    void enter_surface() {
        set_dialog_driver([&](Window& w) {
            if (w.template_number() != kEquationDialog) return;
            EXPECT_EQ(w.title(), "ThreeD Function");
            enter(w, {"-3", "3", "-3", "3", "sin(x)*cos(y)"});
            w.click(kOk);
            EXPECT_TRUE(wait_for_worker());
            close_if_open(w);
        });
        on_command(Command::three_d_button);
        set_dialog_driver({});
        process_events(20);
        g_main.window->repaint_now();
    }
    static const Surface& canvas() { return *view3d::g_three_d.canvas; }
    static Colour canvas_at(double x, double y, double z) {
        const view3d::ProjectedPixel p = view3d::project_pixel(g_screen_view, x, y, z);
        return canvas().pixel(p.x, p.y);
    }
};

TEST_F(ThreeDProgramTest, TheThreeDGraphButtonDrawsTheSurfaceAndTheCommandsActOnIt) {
    start();
    enter_surface();
    Window& main = *g_main.window;
    ASSERT_EQ(current_mode(), Mode::three_d);

    // The 3D state of the menus and the toolbar.
    EXPECT_TRUE(menu_checked(main, Command::three_d_graph));
    EXPECT_FALSE(menu_checked(main, Command::two_d_graph));
    EXPECT_TRUE(menu_enabled(main, Command::three_d_customization));
    EXPECT_TRUE(menu_enabled(main, Command::drawing_process));
    EXPECT_FALSE(menu_enabled(main, Command::math_dialog));
    EXPECT_FALSE(toolbar_enabled(main, Command::math_dialog));
    EXPECT_TRUE(toolbar_enabled(main, Command::rotate_right));
    EXPECT_TRUE(toolbar_enabled(main, Command::zoom_in_both));
    EXPECT_FALSE(toolbar_enabled(main, Command::restore));
    EXPECT_TRUE(main.visible(Command::shading));
    EXPECT_FALSE(main.visible(Command::stop_rotation));

    // A surface pixel of the red scheme at the near peak, and the window shows it.
    const GraphView& view = g_screen_view;
    const double peak_z = std::sin(1.5) * std::cos(0.0);
    const Colour surface_colour = canvas_at(1.5, 0, peak_z);
    EXPECT_EQ(red_of(surface_colour), 255);
    EXPECT_LT(green_of(surface_colour), 255);
    EXPECT_EQ(green_of(surface_colour), blue_of(surface_colour));
    const view3d::ProjectedPixel peak = view3d::project_pixel(view, 1.5, 0, peak_z);
    const int tx = peak.x + static_cast<int>(view.margin_x);
    const int ty = peak.y + static_cast<int>(view.margin_y) + view.toolbar_height;
    EXPECT_EQ(main.pixel(tx, ty), static_cast<std::int64_t>(surface_colour));

    // The grid: the box's near vertical edge in the box colour, and the hint window, once.
    on_command(Command::grid);
    EXPECT_EQ(view.grid_on, 1);
    EXPECT_EQ(menu_caption(main, Command::grid), "Erase Grid");
    const view3d::ViewGeometry& g = view3d::g_view_geometry;
    EXPECT_EQ(canvas_at(g.x_end, g.y_end, (g.z_min + g.z_max) / 2), view3d::kBoxColour);
    Window* hint = find_window(g_main.three_d_tooltip_message);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->template_number(), kThreeDTooltipMessageDialog);
    EXPECT_EQ(hint->text(ThreeDTooltipMessageControl::message),
              "To view coordinates as tooltips, move the mouse over grid lines");
    hint->set_checked(ThreeDTooltipMessageControl::never_again, true);
    hint->click(kOk);
    process_events(10);
    EXPECT_EQ(find_window(g_main.three_d_tooltip_message), nullptr);
    on_command(Command::grid);
    EXPECT_EQ(view.grid_on, 0);
    on_command(Command::grid);
    EXPECT_EQ(find_window(g_main.three_d_tooltip_message), nullptr);  // not again in this run
    EXPECT_EQ(view.grid_on, 1);

    // Zoom in sizes the canvas to the content, Restore brings the window's size back.
    const double plot_width = view.canvas_width;
    on_command(Command::zoom_in_both);
    EXPECT_EQ(view3d::g_three_d_settings.zoom, 2);
    EXPECT_GT(view.canvas_width, plot_width);
    EXPECT_TRUE(toolbar_enabled(main, Command::restore));
    on_command(Command::restore);
    EXPECT_EQ(view3d::g_three_d_settings.zoom, 1);
    EXPECT_EQ(view.canvas_width, plot_width);
    EXPECT_FALSE(toolbar_enabled(main, Command::restore));

    // Shading on and off.
    on_command(Command::shading);
    EXPECT_EQ(view3d::g_three_d_settings.shading, 1);
    EXPECT_TRUE(main.enabled(Command::shading));
    on_command(Command::shading);
    EXPECT_EQ(view3d::g_three_d_settings.shading, 0);

    // Show Drawing Process: drawn again row by row on a worker, the commands wait for it.
    on_command(Command::drawing_process);
    for (int i = 0; i < 3000 && view3d::g_three_d.drawing_process == 'y'; ++i) process_events(5);
    EXPECT_EQ(view3d::g_three_d.drawing_process.load(), 'n');
    EXPECT_TRUE(toolbar_enabled(main, Command::zoom_in_both));
    EXPECT_EQ(canvas_at(1.5, 0, peak_z), surface_colour);

    // Return To Title Page releases the surface.
    on_command(Command::return_to_title);
    EXPECT_EQ(current_mode(), Mode::title_page);
    EXPECT_EQ(view3d::g_three_d.canvas, nullptr);
    EXPECT_TRUE(view3d::g_three_d.grid.empty());
    EXPECT_FALSE(main.visible(Command::shading));
    EXPECT_EQ(view.origin_x, view.margin_x);
}

}  // namespace
