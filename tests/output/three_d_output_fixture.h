#ifndef TESTS_OUTPUT_THREE_D_OUTPUT_FIXTURE_H
#define TESTS_OUTPUT_THREE_D_OUTPUT_FIXTURE_H

// The output tests' fixture with a 3D graph on the program's own screen view.

#include <cstring>

#include "output_fixture.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"

class ThreeDExportTest : public OutputTest {
protected:
    // The surface Z = formula on the program's own screen view, as the ThreeD Function
    // dialog's OK leaves it (the 3D graph reads the screen view itself).
    void show_surface(const char* formula, int intervals) {
        GraphView& view = g_screen_view;
        const int t = view.scroll_bar_thickness;
        view.toolbar_shown = 0;
        view.create_surface(1031 + t, 680 + t);
        view.on_resize(1031 + t, 680 + t);
        view.graph_shown = 1;
        char text[kMaxTypedLength + 1];
        std::strcpy(text, formula);
        std::strcpy(g_equation_text, formula);
        ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation)) << g_formula.validation_message;
        g_formula.compile(SlotId::equation);
        g_curves.eq_x_begin = g_curves.eq_y_begin = -3;
        g_curves.eq_x_end = g_curves.eq_y_end = 3;
        view3d::SurfaceGrid grid;
        grid.allocate(intervals, intervals, -3, 3, -3, 3);
        ASSERT_EQ(view3d::compute_surface(grid, g_formula, ProgressSink{}, AtomicFlag(1), 1),
                  view3d::SurfaceResult::done);
        view3d::take_new_surface(std::move(grid));
        view.update_title_font();
    }
    void TearDown() override {
        view3d::g_rotation.rotation = view3d::Rotation{};
        view3d::release_surface();
        g_screen_view.destroy_surface();
        g_bitmap_view.destroy_surface();
        OutputTest::TearDown();
    }
};

#endif
