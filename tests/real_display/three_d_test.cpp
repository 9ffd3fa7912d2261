// The 3D graph on a real X server: the surface reaches the screen, and "Show Drawing
// Process" shows the rows drawn so far while its worker draws, then the whole surface.

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/main_window_commands.h"
#include "formula/formula_store.h"
#include "real_display_fixture.h"
#include "shell/commands.h"
#include "shell/mode_states.h"
#include "view2d/graph_view.h"
#include "view3d/projection.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"

namespace {

// The screen's colour at the window pixel of a world point of the 3D graph.
Colour on_screen(const QImage& screen, QWidget* client, double x, double y, double z) {
    const GraphView& view = g_screen_view;
    const view3d::ProjectedPixel p = view3d::project_pixel(view, x, y, z);
    const QPoint at = client->mapToGlobal(
        QPoint(p.x + static_cast<int>(view.margin_x), p.y + static_cast<int>(view.margin_y) + view.toolbar_height));
    return screen.valid(at) ? static_cast<Colour>(screen.pixel(at) & 0xFFFFFFu) : kNoPixel;
}

TEST_F(RealDisplayTest, TheSurfaceAndItsDrawingRowByRowReachTheScreen) {
    start_shown();
    // A flat surface, as the ThreeD Function dialog's OK leaves it: its rows of cells, from
    // y_beg to y_end, lie side by side on the screen.
    char text[] = "0*x";
    ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation));
    g_formula.compile(SlotId::equation);
    std::strcpy(g_equation_text, "0*x");
    view3d::SurfaceGrid grid;
    grid.allocate(100, 100, -3, 3, -3, 3);
    const AtomicFlag running(1);
    ASSERT_EQ(view3d::compute_surface(grid, g_formula, ProgressSink{}, running), view3d::SurfaceResult::done);
    g_screen_view.graph_shown = 1;
    view3d::take_new_surface(std::move(grid));
    state_3d();
    process_events(300);

    QWidget* client = main_client();
    const Colour far_colour = on_screen(screen_image(), client, 0, -2.8, 0);
    const Colour near_colour = on_screen(screen_image(), client, 0, 2.8, 0);
    EXPECT_EQ(red_of(far_colour), 255);
    EXPECT_NE(far_colour, rgb(255, 255, 255));
    EXPECT_EQ(red_of(near_colour), 255);
    EXPECT_NE(near_colour, rgb(255, 255, 255));

    on_command(Command::drawing_process);
    bool partial = false;
    for (int i = 0; i < 3000 && view3d::g_three_d.drawing_process == 'y'; ++i) {
        process_events(5);
        const QImage screen = screen_image();
        if (on_screen(screen, client, 0, -2.8, 0) == far_colour &&
            on_screen(screen, client, 0, 2.8, 0) == rgb(255, 255, 255))
            partial = true;
    }
    EXPECT_EQ(view3d::g_three_d.drawing_process.load(), 'n');
    EXPECT_TRUE(partial) << "no screen showed the first rows without the last ones";
    process_events(300);
    const QImage screen = screen_image();
    EXPECT_EQ(on_screen(screen, client, 0, -2.8, 0), far_colour);
    EXPECT_EQ(on_screen(screen, client, 0, 2.8, 0), near_colour);
}

}  // namespace
