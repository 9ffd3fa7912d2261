// The surface drawing: the back-to-front order of the cells, the three drawing modes, the
// hole of an undefined disc, clipping, and a drawing shown row by row while the window
// paints.

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/thread.h"
#include "three_d_fixture.h"

namespace {

class Drawing : public ThreeDTest {
protected:
    // Takes a hand-made grid and draws it with the settings as they are.
    void show_grid(SurfaceGrid grid) {
        finish_grid(grid);
        take_new_surface(std::move(grid));
    }
    const SurfaceGrid& grid() const { return g_three_d.grid; }
    ProjectedPixel projected(int i, int j) const {
        return grid().projected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
    ProjectedPixel cell_centre(int i, int j) const {
        const ProjectedPixel a = projected(i, j), b = projected(i - 1, j - 1);
        const ProjectedPixel c = projected(i - 1, j), d = projected(i, j - 1);
        return {(a.x + b.x + c.x + d.x) / 4, (a.y + b.y + c.y + d.y) / 4};
    }

    // Draws again and reports, once the first row of cells is done, whether the cells
    // (1, 1) and (n, n) are already painted.
    std::pair<bool, bool> after_first_row() {
        SurfaceDrawing d = prepare_drawing(g_screen_view, g_three_d.grid);
        std::pair<bool, bool> seen{false, false};
        DrawingObserver observer;
        observer.row_starting = [&](int rows_done) {
            if (rows_done != 1) return;
            const int n = grid().nx;
            seen = {canvas().pixel(cell_centre(1, 1).x, cell_centre(1, 1).y) != kWhite,
                    canvas().pixel(cell_centre(n, n).x, cell_centre(n, n).y) != kWhite};
        };
        render_surface(d, *g_three_d.canvas, observer);
        finish_drawing(g_screen_view, d);
        return seen;
    }
};

TEST_F(Drawing, TheFarCornerIsPaintedFirstAndATurnedViewReversesTheOrder) {
    open_window(800, 600);
    show_grid(flat_grid(10));
    EXPECT_EQ(after_first_row(), std::make_pair(true, false));  // state 'a'

    // The general order of a static rotation: the identity keeps the order...
    g_rotation.rotation.state = 'P';
    EXPECT_EQ(after_first_row(), std::make_pair(true, false));
    // ...and half a turn about z brings (x_end, y_end) to the back, so it comes first.
    const double half_turn[3][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) g_rotation.rotation.matrix[a][b] = half_turn[a][b];
    EXPECT_EQ(after_first_row(), std::make_pair(false, true));
}

TEST_F(Drawing, AnUndefinedDiscLeavesAHoleWithTrianglesAtItsRim) {
    open_window(800, 600);
    g_three_d_settings.vertical = 5;  // seen steeply from above
    show("Sqr(x^2+y^2-1)", -2, 2, -2, 2, 100, 100);
    setup_view(g_three_d.grid);
    draw_surface(g_screen_view, g_three_d.grid);
    int white = 0;
    for (double r = 0; r < 0.6; r += 0.1)
        for (int k = 0; k < 12; ++k)
            white += canvas_at(pixel_of(r * std::cos(k * 0.5236), r * std::sin(k * 0.5236), 0)) == kWhite;
    EXPECT_GT(white, 40);
    // Outside the disc the surface is there.
    EXPECT_NE(canvas_at(pixel_of(1.8, 1.8, std::sqrt(1.8 * 1.8 * 2 - 1))), kWhite);

    // A cell missing one corner is drawn as the triangle of the other three.
    SetUp();
    open_window(800, 600);
    SurfaceGrid cell = flat_grid(1);
    cell.at(0, 0).undefined = 1;
    show_grid(std::move(cell));
    const ProjectedPixel near_corner = midpoint(midpoint(projected(1, 1), projected(0, 1)), projected(1, 0));
    const ProjectedPixel missing = midpoint(midpoint(projected(0, 0), projected(0, 1)), projected(1, 0));
    EXPECT_NE(canvas().pixel(near_corner.x, near_corner.y), kWhite);
    EXPECT_EQ(canvas().pixel(missing.x, missing.y), kWhite);
}

TEST_F(Drawing, PixelsModeDrawsTwoByTwoDots) {
    open_window(800, 600);
    g_three_d_settings.drawing_mode = 'p';
    SurfaceGrid grid = flat_grid(4);
    show_grid(std::move(grid));
    g_three_d_settings.drawing_mode = 'p';
    draw_surface(g_screen_view, g_three_d.grid);
    const ProjectedPixel p = projected(2, 2);
    for (const auto& d : {std::pair{-1, -1}, {0, -1}, {-1, 0}, {0, 0}})
        EXPECT_NE(canvas().pixel(p.x + d.first, p.y + d.second), kWhite) << d.first << " " << d.second;
    for (const auto& d : {std::pair{1, 0}, {0, 1}, {-2, 0}, {0, -2}, {1, 1}})
        EXPECT_EQ(canvas().pixel(p.x + d.first, p.y + d.second), kWhite) << d.first << " " << d.second;
}

TEST_F(Drawing, LinesModeDrawsTheTwoEdgesThatMeetAtTheCellsCorner) {
    open_window(800, 600);
    SurfaceGrid grid = flat_grid(1);
    show_grid(std::move(grid));
    g_three_d_settings.drawing_mode = 'l';
    draw_surface(g_screen_view, g_three_d.grid);
    EXPECT_TRUE(drawn_near(canvas(), midpoint(projected(1, 1), projected(0, 1))));
    EXPECT_TRUE(drawn_near(canvas(), midpoint(projected(1, 1), projected(1, 0))));
    EXPECT_FALSE(drawn_near(canvas(), midpoint(projected(0, 0), projected(1, 0))));
    EXPECT_FALSE(drawn_near(canvas(), midpoint(projected(0, 0), projected(0, 1))));
    EXPECT_FALSE(drawn_near(canvas(), cell_centre(1, 1)));
}

TEST(Clipping, PolygonsAndSegmentsAreCutAtTheRectangle) {
    const ClipRect clip{0, 0, 100, 100};
    const PixelPoint square[4] = {{-50, 50}, {50, -50}, {150, 50}, {50, 150}};
    PixelPoint out[8];
    const int n = clip_polygon(square, 4, out, clip);
    EXPECT_EQ(n, 8);
    for (int k = 0; k < n; ++k) {
        EXPECT_GE(out[k].x, 0);
        EXPECT_LE(out[k].x, 100);
        EXPECT_GE(out[k].y, 0);
        EXPECT_LE(out[k].y, 100);
    }
    const PixelPoint outside[3] = {{200, 0}, {300, 0}, {250, 50}};
    EXPECT_EQ(clip_polygon(outside, 3, out, clip), 0);

    struct Case {
        int x1, y1, x2, y2;
        bool kept;
        int cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {10, 10, 90, 90, true, 10, 10, 90, 90},    // inside
        {-10, 50, 110, 50, true, 0, 50, 100, 50},  // across, cut at both sides
        {-10, -10, -5, 200, false, 0, 0, 0, 0},    // both ends left
        {50, -20, 50, 50, true, 50, 0, 50, 50},    // from above
        {120, 120, 200, 130, false, 0, 0, 0, 0},   // right and below
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(clip_segment(clip, x1, y1, x2, y2), c.kept) << c.x1 << " " << c.y1;
        if (c.kept) {
            EXPECT_EQ(x1, c.cx1);
            EXPECT_EQ(y1, c.cy1);
            EXPECT_EQ(x2, c.cx2);
            EXPECT_EQ(y2, c.cy2);
        }
    }
}

TEST_F(Drawing, OtherViewsClipTheirCellsToThePlotArea) {
    open_window(800, 600);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 40, 40);
    // A view of its own, like a printer page: its plot area starts at its margins.
    GraphView& page = g_bitmap_view;
    page.surface.create_bitmap(400, 300);
    page.origin_x = page.margin_x = 50;
    page.origin_y = page.margin_y = 40;
    page.client_width = 300;
    page.client_height = 200;
    page.scale = g_screen_view.scale;  // the whole box is larger than the plot area
    page.box_origin_x = 0;
    page.box_origin_y = 400;
    page.canvas_width = 300;
    draw_surface(page, g_three_d.grid);
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool in_plot = x >= 50 && x <= 250 && y >= 40 && y <= 160;
            if (page.surface.pixel(x, y) != kWhite) (in_plot ? inside : outside)++;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
    page.surface.release();
}

TEST_F(Drawing, ADrawingShownRowByRowPaintsTheRowsDrawnSoFarWithoutRaces) {
    open_window(800, 600);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 100, 100);
    Surface finished;
    finished.create_bitmap(canvas().width(), canvas().height());
    finished.copy_from(canvas(), 0, 0, canvas().width(), canvas().height(), 0, 0);

    std::atomic<int> repaints{0};
    std::atomic<bool> done{false};
    g_three_d.host.worker_repaint = [&] { ++repaints; };
    g_three_d.host.worker_done = [&] { done = true; };
    start_drawing_process();
    EXPECT_EQ(g_three_d.drawing_process.load(), 'y');
    EXPECT_EQ(g_screen_view.interaction_enabled.get(), 0);
    int paints = 0, partial = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < give_up) {
        paint();
        ++paints;
        // The middle of the plot area: white until the rows reach it.
        partial += window.pixel(400, 300) == kWhite;
    }
    wait_for_workers();
    ASSERT_TRUE(done);
    end_drawing_process();
    g_three_d.host.worker_repaint = nullptr;
    g_three_d.host.worker_done = nullptr;

    EXPECT_EQ(g_three_d.drawing_process.load(), 'n');
    EXPECT_EQ(g_screen_view.interaction_enabled.get(), 1);
    EXPECT_GE(repaints.load(), 100);  // before every row and once at the end
    EXPECT_GT(paints, 1);
    EXPECT_GT(partial, 0);
    // The canvas taken over is the one a drawing on this thread makes.
    int differing = 0;
    for (int y = 0; y < canvas().height(); ++y)
        for (int x = 0; x < canvas().width(); ++x) differing += canvas().pixel(x, y) != finished.pixel(x, y);
    EXPECT_EQ(differing, 0);
    paint();
    EXPECT_NE(window.pixel(400, 300), kWhite);
}

TEST_F(Drawing, TheGraphMayGoWhileItIsDrawnRowByRow) {
    open_window(800, 600);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 200, 200);
    std::atomic<bool> done{false};
    g_three_d.host.worker_done = [&] { done = true; };
    start_drawing_process();
    release_surface();  // Return To Title Page, or the window closing, meanwhile
    const auto started = std::chrono::steady_clock::now();
    wait_for_workers();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));  // no row waits for a paint
    EXPECT_TRUE(done);
    end_drawing_process();  // the done message finds no drawing to take
    g_three_d.host.worker_done = nullptr;
    EXPECT_EQ(g_three_d.canvas, nullptr);
    EXPECT_EQ(g_three_d.drawing_process.load(), 'n');
    EXPECT_EQ(g_screen_view.interaction_enabled.get(), 1);
}

}  // namespace
