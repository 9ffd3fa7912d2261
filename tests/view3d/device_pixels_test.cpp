// The 3D graph on a window whose backing store holds device pixels (a HiDPI screen): the
// surface, its box and labels drawn at the device's resolution, while the screen's own
// canvas and its box tooltips stay in logical pixels.

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include "three_d_fixture.h"

namespace {

class ThreeDDevicePixels : public ThreeDTest {
protected:
    void paint_hidpi() {
        backing = QImage(2 * 1000, 2 * 700, QImage::Format_RGB32);
        backing.setDevicePixelRatio(2);
        backing.fill(Qt::white);
        Surface device_window;
        ASSERT_TRUE(device_window.begin_device(&backing));
        paint_3d(device_window);
        device_window.end_device();
    }
    // 2 x 2 blocks of device pixels in the logical rectangle that are not of one colour.
    int mixed_blocks(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const QRgb c = backing.pixel(2 * x, 2 * y);
                n += backing.pixel(2 * x + 1, 2 * y) != c || backing.pixel(2 * x, 2 * y + 1) != c ||
                     backing.pixel(2 * x + 1, 2 * y + 1) != c;
            }
        return n;
    }
    QImage backing;
};

TEST_F(ThreeDDevicePixels, AtRatioTwoTheSurfaceAndItsBoxHaveDeviceDetail) {
    open_window(1000, 700);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 40, 40);
    switch_grid();
    const QImage canvas_before = canvas().image().copy();
    const std::optional<std::string> tooltip_before = edge_tooltip(300, 300);
    paint_hidpi();
    const GraphView& view = g_screen_view;
    const int left = static_cast<int>(view.margin_x), top = static_cast<int>(view.margin_y);
    const int right = static_cast<int>(view.client_width - view.margin_x);
    const int bottom = static_cast<int>(view.client_height - view.margin_y);
    // The cells' edges, the box and its labels fall between logical pixels; so does the title.
    EXPECT_GT(mixed_blocks(left, top, right, bottom), 2000);
    EXPECT_GT(mixed_blocks(0, 0, right, top), 20);
    // The screen's canvas and what its box tooltips read are those of ratio 1.
    EXPECT_EQ(canvas().image(), canvas_before);
    EXPECT_EQ(edge_tooltip(300, 300), tooltip_before);
}

}  // namespace
