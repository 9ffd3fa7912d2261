// The 2D picture on a window whose backing store holds device pixels (a HiDPI screen):
// drawn at the device's resolution, with lines one logical pixel wide, while the screen
// view and what it reads back stay in logical pixels.

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "view_fixture.h"

namespace {

class DevicePixels : public ViewTest {
protected:
    // A window of 1000 by 700 logical pixels whose backing store has `ratio`.
    void open_hidpi_window(double ratio) {
        open_window(1000, 700);
        device_window.end_device();
        backing = QImage(static_cast<int>(std::ceil(1000 * ratio)), static_cast<int>(std::ceil(700 * ratio)),
                         QImage::Format_RGB32);
        backing.setDevicePixelRatio(ratio);
        backing.fill(Qt::white);
        ASSERT_TRUE(device_window.begin_device(&backing));
    }
    void paint_hidpi() {
        view->progress_while_drawing = 1;
        view->paint_2d(device_window);
    }
    Colour device_pixel(int x, int y) const { return backing.pixel(x, y) & 0xFFFFFFu; }

    // The 2 x 2 blocks of device pixels in [left, right) x [top, bottom) (logical pixels)
    // that hold `colour` and another colour: detail that a picture drawn in logical pixels
    // and scaled up by 2 cannot have.
    int mixed_blocks(Colour colour, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                int hits = 0;
                for (int k = 0; k < 4; ++k) hits += device_pixel(2 * x + k % 2, 2 * y + k / 2) == colour;
                n += hits > 0 && hits < 4;
            }
        return n;
    }

    QImage backing;
    Surface device_window;
};

TEST_F(DevicePixels, AtRatioTwoCurvesAndTextHaveDeviceDetail) {
    open_hidpi_window(2);
    sample("sin(x*3)*2", -5, 5);
    take_graph();
    view->refresh_grid(true);
    paint_hidpi();
    // The curve's slopes and the title's and labels' glyphs fall between logical pixels.
    EXPECT_GT(mixed_blocks(kFunctionColour, plot_left(), plot_top(), plot_right(), plot_bottom()), 200);
    EXPECT_GT(mixed_blocks(kTextColour, 0, 0, plot_right(), plot_top()), 20);
    EXPECT_GT(mixed_blocks(kTextColour, 0, plot_top(), plot_left(), plot_bottom()), 20);
    // The screen view keeps the picture a window of ratio 1 shows, pixel for pixel (the
    // clipboard and the exports of the current screen take it from there).
    const QImage logical = view->surface.image().copy(0, 0, 1000, 700);
    paint();
    EXPECT_EQ(logical, window.image());
}

TEST_F(DevicePixels, LinesStayOneLogicalPixelWide) {
    for (double ratio : {2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        SetUp();
        open_hidpi_window(ratio);
        sample("x*0+1", -5, 5);  // a flat line across the plot area
        take_graph();
        paint_hidpi();
        // Down one column: the line is round(ratio) device pixels thick, where it lies.
        const int column = static_cast<int>((plot_left() + plot_right()) / 2 * ratio);
        int first = -1, thickness = 0;
        for (int y = 0; y < backing.height(); ++y) {
            if (device_pixel(column, y) != kFunctionColour) continue;
            if (first < 0) first = y;
            ++thickness;
        }
        EXPECT_EQ(thickness, static_cast<int>(std::lround(ratio)));
        EXPECT_NEAR(first / ratio, py(1), 1.5);
        device_window.end_device();
        TearDown();
    }
}

TEST_F(DevicePixels, EquationPointsAreReadBackAtTheirLogicalPlace) {
    open_hidpi_window(2);
    g_curves.solution_count = 2;
    g_curves.eq_x_begin = g_curves.eq_y_begin = -2;
    g_curves.eq_x_end = g_curves.eq_y_end = 2;
    g_curves.solutions = {{-1, 0.5}, {1.5, 1}};
    std::strcpy(g_equation_text, "x*y");
    take_graph();
    view->equation_colour = 0;
    paint_hidpi();
    // Each point is a square one logical pixel wide, and the tooltip's colour is found.
    int points = 0;
    for (int y = 0; y < backing.height(); ++y)
        for (int x = 0; x < backing.width(); ++x) points += device_pixel(x, y) == kEquationColour;
    EXPECT_EQ(points, 2 * 4);
    EXPECT_EQ(device_window.pixel(px(-1), py(0.5)), kEquationColour);
    EXPECT_EQ(view->equation_colour, kEquationColour);
}

TEST_F(DevicePixels, TheRubberBandErasesItsOutlineFromThePictureShown) {
    open_hidpi_window(2);
    sample("sin(x*3)*2", -5, 5);
    take_graph();
    view->host.draw_on_window = [this](const std::function<void(Surface&)>& draw) { draw(device_window); };
    view->mouse_mode = 1;
    paint_hidpi();
    const int before = mixed_blocks(kFunctionColour, plot_left(), plot_top(), plot_right(), plot_bottom());
    view->on_left_down(300, 200);
    view->on_mouse_move(600, 400);
    view->on_mouse_move(500, 300);
    // The band lies where the pointer went, in logical pixels, the first one is gone, and
    // the picture around it keeps its device detail.
    auto band_at = [this](int x, int y) {
        // The dotted pen: one of two neighbouring pixels.
        for (int k = 0; k < 3; ++k)
            if (device_window.pixel(x + k % 2, y + k / 2) == kMarkerColour) return true;
        return false;
    };
    EXPECT_TRUE(band_at(300, 250));
    EXPECT_TRUE(band_at(500, 250));
    EXPECT_TRUE(band_at(400, 200));
    EXPECT_FALSE(band_at(600, 350));
    EXPECT_GT(mixed_blocks(kFunctionColour, plot_left(), plot_top(), plot_right(), plot_bottom()), before / 2);
}

}  // namespace
