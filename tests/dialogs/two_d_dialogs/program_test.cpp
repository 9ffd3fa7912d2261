// The whole program in the 2D mode: a function entered through the title page's button,
// drawn, zoomed and restored, the grid drawn, and its integral computed in the Math dialog.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/curve_data.h"
#include "dialog_fixture.h"
#include "dialogs/math_dialog.h"
#include "dialogs/two_d_graph_dialog.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "view2d/graph_view.h"

namespace {

// The number of pixels of the function's colour in the screen view's plot area.
int curve_pixels(const GraphView& view) {
    int count = 0;
    for (int y = pixel_int(view.origin_y); y < pixel_int(view.client_height - view.margin_y); ++y)
        for (int x = pixel_int(view.origin_x); x < pixel_int(view.client_width - view.margin_x); ++x)
            count += view.surface.pixel(x, y) == kFunctionColour;
    return count;
}

TEST_F(EntryDialogTest, SineFromTheTitlePageThroughZoomGridAndIntegral) {
    // Back to the title page, then the "TWO D GRAPH" button as the user presses it.
    on_command(Command::return_to_title_button);
    ASSERT_EQ(current_mode(), Mode::title_page);
    drive({{kTwoDGraphDialog, [](Window& w) {
                w.set_text(TwoDControl::x_begin, "0");
                w.set_text(TwoDControl::x_end, "2*pi");
                w.set_text(TwoDControl::formula, "sin(x)");
                w.click(kOk);
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    on_command(Command::two_d_button);
    set_dialog_driver({});
    process_events(20);

    Window& main = *g_main.window;
    ASSERT_EQ(current_mode(), Mode::two_d);
    EXPECT_TRUE(menu_enabled(main, Command::math_dialog));
    EXPECT_TRUE(menu_enabled(main, Command::zoom_in_both));
    ASSERT_GT(g_curves.function_count, 100000);

    GraphView& view = g_screen_view;
    main.repaint_now();
    // The curve's blue at its value in the middle of the plot's x range.
    const double x = 1.0;
    const int px = pixel_int(view.to_pixel_x(x));
    const int py = pixel_int(view.to_pixel_y(std::sin(x)));
    bool blue_near = false;
    for (int dy = -1; dy <= 1; ++dy) blue_near |= view.surface.pixel(px, py + dy) == kFunctionColour;
    EXPECT_TRUE(blue_near);
    const int pixels_at_zoom_1 = curve_pixels(view);

    on_command(Command::zoom_in_both);
    EXPECT_EQ(view.zoom_x, 2);
    EXPECT_EQ(view.zoom_y, 2);
    main.repaint_now();
    EXPECT_GT(curve_pixels(view), 0);
    on_command(Command::restore);
    EXPECT_EQ(view.zoom_x, 1);
    EXPECT_EQ(view.zoom_y, 1);

    on_command(Command::grid);
    EXPECT_TRUE(view.grid_on);
    main.repaint_now();
    EXPECT_EQ(curve_pixels(view), pixels_at_zoom_1);

    // Math: the integral over the whole range closes the dialog with its label.
    drive({{kMathDialog, [](Window& w) {
                w.set_text(MathControl::lower_limit, "0");
                w.set_text(MathControl::upper_limit, "pi");
                w.click(MathControl::calculate);
            }}});
    on_command(Command::math_dialog);
    set_dialog_driver({});
    EXPECT_NEAR(g_math_dialog.integral_value, 2, 1e-6);
    EXPECT_EQ(std::string(g_curves.integral_title).rfind("S(0, 3.14159) =", 0), 0u) << g_curves.integral_title;
    EXPECT_TRUE(menu_enabled(main, Command::erase_integral));
}

// The window's repaint after a dialog closes over a graph draws the curves while the
// progress bar follows them. A paint inside that paint (the bar repainting itself at
// once) makes Qt warn, which fails the test (tests/support/paint_warnings.h), and leaves
// the window with the picture before it.
TEST_F(EntryDialogTest, DialogsClosingOverAGraphLeaveTheNewPictureInTheWindow) {
    drive({{kTwoDGraphDialog,
            [](Window& w) {
                w.set_text(TwoDControl::x_begin, "-10");
                w.set_text(TwoDControl::x_end, "10");
                w.set_text(TwoDControl::formula, "sin(x)/x*80");
                w.set_position(TwoDControl::points, 4);
                w.click(kOk);
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }},
           {kMathDialog, [](Window& w) { w.click(kCancel); }}});
    Window& main = *g_main.window;
    const GraphView& view = g_screen_view;
    for (int command : {Command::two_d_graph, Command::math_dialog}) {
        on_command(command);
        process_events(50);
        // The curve at x = 1.
        const int px = pixel_int(view.to_pixel_x(1));
        const int py = pixel_int(view.to_pixel_y(std::sin(1.0) * 80)) + view.toolbar_height;
        bool blue_near = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -2; dy <= 2; ++dy) blue_near |= main.pixel(px + dx, py + dy) == kFunctionColour;
        EXPECT_TRUE(blue_near) << command;
    }
    set_dialog_driver({});
}

}  // namespace
