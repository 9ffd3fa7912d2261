// The whole program on a 2D graph: each customization dialog opened from its menu command,
// and what it changed seen on the screen view's surface.

#include <gtest/gtest.h>

#include <cmath>

#include "customization_fixture.h"
#include "dialogs/about_dialog.h"
#include "dialogs/grid_properties_dialog.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/two_d_customization_dialog.h"
#include "dialogs/two_d_graph_dialog.h"
#include "formula/display_settings.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

// The colour of the curves' shared pixel at x: y = x and its second function 2*x/2 lie on
// each other, so the one drawn last is the one seen.
Colour colour_on_the_curves(double x) {
    GraphView& view = g_screen_view;
    g_main.window->repaint_now();
    const int px = pixel_int(view.to_pixel_x(x));
    for (int dy = -1; dy <= 1; ++dy) {
        const Colour c = view.surface.pixel(px, pixel_int(view.to_pixel_y(x)) + dy);
        if (c == kFunctionColour || c == kSecondFunctionColour) return c;
    }
    return kPlotColour;
}

TEST_F(CustomizationTest, EachDialogFromItsMenuCommandOnATwoDGraph) {
    ASSERT_EQ(draw_function("-5", "5", "x"), 1);
    drive({{kTwoDGraphDialog, [](Window& w) {
                w.set_text(TwoDControl::formula, "2*x/2");
                w.click(kOk);
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    on_command(Command::add_function);
    set_dialog_driver({});
    ASSERT_TRUE(second_function_shown());
    GraphView& view = g_screen_view;
    ASSERT_EQ(std::string(view.display_order), "Ff");
    EXPECT_EQ(colour_on_the_curves(1.5), kFunctionColour);  // the function is drawn last

    // Customization: the function first, so the second function lies on top.
    command(
        kTwoDCustomizationDialog,
        [](Window& w) {
            w.click(TwoDCustomizationControl::function);
            w.click(kOk);
        },
        Command::two_d_customization);
    EXPECT_EQ(std::string(view.display_order), "fF");
    EXPECT_EQ(colour_on_the_curves(1.5), kSecondFunctionColour);

    // Grid Properties: without grid text the bottom margin keeps no label.
    on_command(Command::grid);
    auto bottom_labels = [&] {
        g_main.window->repaint_now();
        int n = 0;
        for (int y = pixel_int(view.client_height - view.margin_y + 2); y < pixel_int(view.client_height); ++y)
            for (int x = 0; x < pixel_int(view.client_width); ++x) n += view.surface.pixel(x, y) == kTextColour;
        return n;
    };
    ASSERT_GT(bottom_labels(), 0);
    command(
        kGridPropertiesDialog,
        [](Window& w) {
            w.set_checked(GridControl::grid_text, false);
            w.click(kOk);
        },
        Command::grid_properties);
    EXPECT_EQ(bottom_labels(), 0);

    // About: the box closes and the picture is as it was.
    const Colour before = colour_on_the_curves(-2);
    command(
        kAboutDialog, [](Window& w) { w.click(kOk); }, Command::about);
    EXPECT_EQ(colour_on_the_curves(-2), before);
}

}  // namespace
