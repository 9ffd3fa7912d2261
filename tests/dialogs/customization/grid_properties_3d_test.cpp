// The Grid Properties dialog on the 3D graph: the z axis and the bullets, and OK redrawing
// the surface with the box's labels gone and its lines kept.

#include <gtest/gtest.h>

#include <string>

#include "customization_fixture.h"
#include "dialogs/equation_dialog.h"
#include "dialogs/grid_properties_dialog.h"
#include "dialogs/main_window_commands.h"
#include "formula/display_settings.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"
#include "view2d/grid.h"
#include "view3d/box_grid.h"
#include "view3d/three_d_graph.h"

namespace {

namespace C = GridControl;

class GridProperties3dTest : public CustomizationTest {
protected:
    void SetUp() override {
        CustomizationTest::SetUp();
        drive({{kEquationDialog, [](Window& w) {
                    w.set_text(EquationControl::x_begin, "-3");
                    w.set_text(EquationControl::x_end, "3");
                    w.set_text(EquationControl::y_begin, "-3");
                    w.set_text(EquationControl::y_end, "3");
                    w.set_text(EquationControl::formula, "sin(x)*cos(y)");
                    w.click(kOk);
                    ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
                }}});
        on_command(Command::three_d_graph);
        set_dialog_driver({});
        ASSERT_EQ(g_screen_view.three_d_graph, 1);
        on_command(Command::grid);  // the box with its grid
        ASSERT_EQ(g_screen_view.grid_on, 1);
    }

    // Pixels of that colour on the 3D canvas.
    static int canvas_pixels(Colour colour) {
        const Surface& canvas = *view3d::g_three_d.canvas;
        int n = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == colour;
        return n;
    }
};

TEST_F(GridProperties3dTest, TheZAxisAndTheBulletsAreOfferedAndOkRedrawsTheBox) {
    const int labels = canvas_pixels(view3d::kBoxLabelColour);
    const int box = canvas_pixels(view3d::kBoxColour);
    ASSERT_GT(labels, 0);
    ASSERT_GT(box, 0);
    run(
        kGridPropertiesDialog,
        [](Window& w) {
            EXPECT_TRUE(w.enabled(C::grid_bullets));
            EXPECT_TRUE(w.checked(C::grid_bullets));
            EXPECT_TRUE(w.enabled(C::z_step));
            EXPECT_EQ(w.item_count(C::z_step), static_cast<int>(g_step_candidates.list(GridAxis::z3d, false).size()));
            EXPECT_EQ(w.item_count(C::x_step), static_cast<int>(g_step_candidates.list(GridAxis::x3d, false).size()));
            EXPECT_EQ(w.selected_item(C::z_step), 0);  // the automatic step is the first entry
            w.click(C::z_pi);
            EXPECT_EQ(w.item_text(C::z_step, 0).rfind("pi*", 0), 0u);
            w.set_checked(C::grid_text, false);
            w.click(kOk);
        },
        run_grid_properties);
    EXPECT_TRUE(g_pi_units.z);
    EXPECT_DOUBLE_EQ(g_grid.z_step, g_step_candidates.list(GridAxis::z3d, true).front());
    EXPECT_EQ(g_grid.text_shown, 'n');
    EXPECT_EQ(g_grid.bullets, 'y');
    // The surface was drawn again: the labels are gone, the box and its bullets stay.
    EXPECT_EQ(canvas_pixels(view3d::kBoxLabelColour), 0);
    EXPECT_GT(canvas_pixels(view3d::kBoxColour), 0);

    run(
        kGridPropertiesDialog,
        [](Window& w) {
            w.set_checked(C::grid_bullets, false);
            w.click(kOk);
        },
        run_grid_properties);
    EXPECT_EQ(g_grid.bullets, 'n');
}

}  // namespace
