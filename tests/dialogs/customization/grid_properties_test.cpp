// The Grid Properties dialog on the 2D graph: the step lists of each base, the current
// step selected, the options, OK and Cancel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customization_fixture.h"
#include "dialogs/grid_properties_dialog.h"
#include "formula/display_settings.h"
#include "formula/number_display.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"
#include "view2d/grid.h"

namespace {

namespace C = GridControl;

// Plays the Grid Properties dialog over a 2D graph and compares its controls, and then the global
// grid settings, with known values. A test puts g_grid and g_pi_units into the state it needs,
// hands run a driver that works the open dialog, and checks the globals after run has returned.
// The step candidates are written by the fixture, so the entry numbers used in the tests refer to
// its lists. items reads a list box from top to bottom into a vector, so that order and length are
// compared at once.
std::vector<std::string> items(Window& w, int list) {
    std::vector<std::string> texts;
    for (int i = 0; i < w.item_count(list); ++i) texts.push_back(w.item_text(list, i));
    return texts;
}

class GridPropertiesTest : public CustomizationTest {
protected:
    // The graph is drawn before the lists and steps are written, so nothing the drawing puts there
    // survives. If the drawing fails, the ASSERT leaves SetUp and gtest skips the test body.
    void SetUp() override {
        CustomizationTest::SetUp();
        ASSERT_EQ(draw_function("0", "10", "sin(x)"), 1);
        // Candidate lists of the test's own, so that the entries do not follow the screen size.
        g_step_candidates.clear();
        g_step_candidates.list(GridAxis::x2d, false) = {0.2, 0.5, 1};
        // The pi lists hold finished products, not factors: kPi / 5 is the entry shown as
        // "pi*0.2".
        g_step_candidates.list(GridAxis::x2d, true) = {kPi / 5, kPi / 2, kPi};
        g_step_candidates.list(GridAxis::y2d, false) = {1, 2, 5};
        g_step_candidates.list(GridAxis::y2d, true) = {kPi / 2, kPi};
        // Both steps are the second entry of their plain lists, so the dialog opens with entry 1
        // selected on both axes.
        g_grid.x_step = 0.5;
        g_grid.y_step = 2;
    }
};

TEST_F(GridPropertiesTest, ThePiBoxRefillsTheListFromTheOtherBase) {
    run(
        kGridPropertiesDialog,
        [](Window& w) {
            EXPECT_FALSE(w.checked(C::x_pi));
            EXPECT_EQ(items(w, C::x_step), (std::vector<std::string>{"0.2", "0.5", "1"}));
            EXPECT_EQ(w.selected_item(C::x_step), 1);
            EXPECT_EQ(w.selected_item(C::y_step), 1);
            w.click(C::x_pi);
            EXPECT_EQ(items(w, C::x_step), (std::vector<std::string>{"pi*0.2", "pi*0.5", "pi*1"}));
            EXPECT_EQ(w.selected_item(C::x_step), 0);  // no entry equals 0.5
            // Entry 1 is "pi*0.5", so OK has to store kPi / 2, about 1.571, and not the factor
            // 0.5.
            w.pick_item(C::x_step, 1);
            w.click(kOk);
        },
        run_grid_properties);
    EXPECT_TRUE(g_pi_units.x);
    // The y axis was not touched: its base and its step must come through the same OK unchanged.
    EXPECT_FALSE(g_pi_units.y);
    EXPECT_DOUBLE_EQ(g_grid.x_step, kPi / 2);
    EXPECT_EQ(g_grid.y_step, 2);

    // The next opening shows the pi list with the step chosen.
    run(
        kGridPropertiesDialog,
        [](Window& w) {
            EXPECT_TRUE(w.checked(C::x_pi));
            EXPECT_EQ(w.selected_item(C::x_step), 1);
            // Unchecking the box refills the list at once, but the base and the step are written
            // on OK, which this opening never reaches.
            w.click(C::x_pi);
            EXPECT_EQ(items(w, C::x_step), (std::vector<std::string>{"0.2", "0.5", "1"}));
            w.click(kCancel);
        },
        run_grid_properties);
    EXPECT_TRUE(g_pi_units.x);  // Cancel changes nothing
    EXPECT_DOUBLE_EQ(g_grid.x_step, kPi / 2);
}

TEST_F(GridPropertiesTest, AStepInNoneOfTheListsSelectsTheFirstAndOkTakesIt) {
    // 0.3 is missing from {1, 2, 5}, so entry 0 is selected, and OK stores that entry's value, 1,
    // although the user picked nothing.
    g_grid.y_step = 0.3;
    run(
        kGridPropertiesDialog,
        [](Window& w) {
            EXPECT_EQ(w.selected_item(C::y_step), 0);
            w.click(kOk);
        },
        run_grid_properties);
    EXPECT_EQ(g_grid.y_step, 1);
    EXPECT_EQ(g_grid.x_step, 0.5);
}

TEST_F(GridPropertiesTest, TheTwoDModeHasNoZAxisAndNoBullets) {
    // These values differ from what the disabled controls show (bullets unchecked, z base
    // unchecked, z list empty), so an OK that wrote those controls back would be noticed.
    g_grid.bullets = 'y';
    g_grid.z_step = 7;
    g_pi_units.z = true;
    g_grid.tooltips = 'n';
    run(
        kGridPropertiesDialog,
        [](Window& w) {
            EXPECT_EQ(w.text(C::grid_bullets), "Display Grid Bullets");
            EXPECT_FALSE(w.checked(C::grid_bullets));
            EXPECT_FALSE(w.enabled(C::grid_bullets));
            for (int id : {C::z_group, C::z_step_label, C::z_pi, C::z_step}) EXPECT_FALSE(w.enabled(id)) << id;
            EXPECT_FALSE(w.checked(C::z_pi));
            EXPECT_EQ(w.item_count(C::z_step), 0);
            EXPECT_TRUE(w.checked(C::grid_text));
            EXPECT_FALSE(w.checked(C::tooltips));
            w.set_checked(C::tooltips, true);
            w.click(kOk);
        },
        run_grid_properties);
    EXPECT_EQ(g_grid.tooltips, 'y');
    // The settings of the 3D box stay as they were.
    EXPECT_EQ(g_grid.bullets, 'y');
    EXPECT_EQ(g_grid.z_step, 7);
    EXPECT_TRUE(g_pi_units.z);
}

TEST_F(GridPropertiesTest, UncheckingGridTextRemovesTheLabelsAndKeepsTheLines) {
    GraphView& view = g_screen_view;
    Window& main = *g_main.window;
    on_command(Command::grid);
    ASSERT_EQ(view.grid_on, 1);
    // The labels lie in the bottom and left margins; the grid lines in the plot area.
    auto pixels = [&](Colour colour, double left, double top, double right, double bottom) {
        // The surface is counted after a repaint, otherwise it could still hold the picture from
        // before the settings changed.
        main.repaint_now();
        int n = 0;
        for (int y = pixel_int(top); y < pixel_int(bottom); ++y)
            for (int x = pixel_int(left); x < pixel_int(right); ++x) n += view.surface.pixel(x, y) == colour;
        return n;
    };
    const double plot_right = view.client_width - view.margin_x, plot_bottom = view.client_height - view.margin_y;
    // Adds up two strips that do not overlap: the one below the plot over the full width, and the
    // one to its left, which ends at plot_bottom. The offsets of 2 and 1 pixels keep the strips
    // clear of the plot's edge.
    auto labels = [&] {
        return pixels(kTextColour, 0, plot_bottom + 2, view.client_width, view.client_height) +
               pixels(kTextColour, 0, view.margin_y, view.margin_x - 1, plot_bottom);
    };
    auto lines = [&] { return pixels(kGridColour, view.margin_x, view.margin_y, plot_right, plot_bottom); };
    // Labels must be present beforehand, or the later count of 0 would prove nothing.
    ASSERT_GT(labels(), 0);
    const int grid_pixels = lines();
    ASSERT_GT(grid_pixels, 0);

    run(
        kGridPropertiesDialog,
        [](Window& w) {
            w.set_checked(C::grid_text, false);
            w.click(kOk);
        },
        run_grid_properties);
    EXPECT_EQ(g_grid.text_shown, 'n');
    EXPECT_EQ(labels(), 0);
    // The exact count is compared, so grid lines lost or added along with the labels would fail
    // the test.
    EXPECT_EQ(lines(), grid_pixels);
}

}  // namespace
