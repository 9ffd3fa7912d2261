// The main window on a HiDPI screen (the runs with QT_SCALE_FACTOR 2 and 1.5; skipped at
// ratio 1): the graph reaches the screen in device pixels, while tooltips and the rubber
// band follow the pointer in logical pixels, and Qt has nothing to warn about.

#include <QAbstractButton>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "real_display_fixture.h"
#include "shell/commands.h"
#include "shell/title_page.h"
#include "view2d/graph_view.h"

namespace {

std::vector<std::string>& warnings() {
    static std::vector<std::string> seen;
    return seen;
}

class DevicePixelsOnScreen : public RealDisplayTest {
protected:
    void SetUp() override {
        ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        if (ratio == 1) GTEST_SKIP() << "a screen of device pixel ratio 1";
        warnings().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            // The test machine has no session folder; that note is not the program's.
            if (type >= QtWarningMsg && !message.contains(QLatin1String("XDG_RUNTIME_DIR")))
                warnings().push_back(message.toStdString());
        });
        RealDisplayTest::SetUp();
    }
    void TearDown() override {
        if (ratio == 1) return;
        RealDisplayTest::TearDown();
        qInstallMessageHandler(previous);
        for (const std::string& message : warnings()) ADD_FAILURE() << "Qt warned: " << message;
    }

    // Logical pixels of the client area's [left, right) x [top, bottom) whose device pixels
    // are not all of one colour. A picture drawn in logical pixels and scaled up has none
    // for one of the ways its pixels can align with the device's (the window may lie on
    // an odd device pixel, the scaling may round): all are tried, the fewest is returned.
    int cells_with_detail(const QImage& screen, int left, int top, int right, int bottom) const {
        const QPoint corner = main_client()->mapToGlobal(QPoint(0, 0));
        int fewest = -1;
        for (double shift : {0.0, 0.5, 1.0, 1.5}) {
            auto cell_of = [&](int device) { return static_cast<int>(std::floor((device + shift) / ratio)); };
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const int gx = corner.x() + x, gy = corner.y() + y;
                    Colour first = kNoPixel;
                    bool mixed = false;
                    for (int py = static_cast<int>(gy * ratio) - 1; py <= static_cast<int>((gy + 1) * ratio); ++py)
                        for (int px = static_cast<int>(gx * ratio) - 1; px <= static_cast<int>((gx + 1) * ratio);
                             ++px) {
                            if (cell_of(px) != gx || cell_of(py) != gy || !screen.valid(px, py)) continue;
                            const Colour c = screen.pixel(px, py) & 0xFFFFFFu;
                            if (first == kNoPixel) first = c;
                            mixed = mixed || c != first;
                        }
                    n += mixed;
                }
            fewest = fewest < 0 ? n : std::min(fewest, n);
        }
        return fewest;
    }

    double ratio = 1;
    QtMessageHandler previous = nullptr;
};

TEST_F(DevicePixelsOnScreen, TheGraphReachesTheScreenInDevicePixels) {
    start_shown();
    show_two_d_function();  // y = x over [-1, 1]
    show_title_buttons(false);
    on_command(Command::grid);
    process_events(300);
    const QImage screen = screen_image();
    const GraphView& view = g_screen_view;
    const int top = view.toolbar_height;
    const int left = static_cast<int>(view.margin_x), right = static_cast<int>(view.client_width - view.margin_x);
    const int plot_top = top + static_cast<int>(view.margin_y);
    const int plot_bottom = top + static_cast<int>(view.client_height - view.margin_y);

    // The screen shows the picture drawn in device pixels, pixel for pixel (where the
    // window lies on the screen is known to within a logical pixel).
    const Surface* picture = view.shown_picture;
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->display_ratio(), ratio);
    const QImage& device = picture->image();
    const QPoint corner = main_client()->mapToGlobal(QPoint(0, top));
    int fewest_differences = -1;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int differences = 0;
            for (int y = static_cast<int>(view.margin_y * ratio); y < device.height() - 4; y += 3)
                for (int x = 0; x < device.width() - 4; x += 3) {
                    const QPoint at(static_cast<int>(corner.x() * ratio) + dx + x,
                                    static_cast<int>(corner.y() * ratio) + dy + y);
                    differences += !screen.valid(at) || screen.pixel(at) != device.pixel(x, y);
                }
            if (fewest_differences < 0 || differences < fewest_differences) fewest_differences = differences;
        }
    EXPECT_EQ(fewest_differences, 0);
    // Which holds detail a picture in logical pixels cannot: the sloped curve's edges and
    // the glyphs of the title and the labels.
    EXPECT_GT(cells_with_detail(screen, left, plot_top, right, plot_bottom), 300);
    EXPECT_GT(cells_with_detail(screen, left, top, right, plot_top), 10);
    EXPECT_GT(cells_with_detail(screen, 0, plot_top, left, plot_bottom), 30);
}

TEST_F(DevicePixelsOnScreen, TheTitlePageButtonsShowTheirPicturesInDevicePixels) {
    start_shown();
    for (int command : {Command::two_d_button, Command::web_page_button}) {
        SCOPED_TRACE(command);
        const Rect r = g_main.window->control_rect(command);
        auto* button = qobject_cast<QAbstractButton*>(main_client()->childAt(r.x + r.width / 2, r.y + r.height / 2));
        ASSERT_NE(button, nullptr);
        const QList<QSize> sizes = button->icon().availableSizes();
        ASSERT_FALSE(sizes.isEmpty());
        // The picture's own pixels: the device's, for the button's logical size.
        EXPECT_EQ(sizes.first(), (QSizeF(button->iconSize()) * ratio).toSize());
    }
}

TEST_F(DevicePixelsOnScreen, TheTooltipAndTheRubberBandAreWhereThePointerIs) {
    start_shown();
    show_two_d_function();
    process_events(300);
    QWidget* client = main_client();
    const GraphView& view = g_screen_view;
    const int top = view.toolbar_height;
    const int x = pixel_int(view.to_pixel_x(0.25)), y = pixel_int(view.to_pixel_y(0.25)) + top;
    QTest::mouseMove(client, QPoint(x - 3, y));
    QTest::mouseMove(client, QPoint(x, y));
    ASSERT_TRUE(wait_until([] { return g_main.graph_tooltip->on_screen(); }, 2000));
    EXPECT_NE(g_main.graph_tooltip->text().find("x="), std::string::npos) << g_main.graph_tooltip->text();
    // The tooltip window opens just below the pointer.
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (widget->windowFlags() & Qt::ToolTip) == Qt::ToolTip) tip = widget;
    ASSERT_NE(tip, nullptr);
    const QPoint pointer = client->mapToGlobal(QPoint(x, y));
    EXPECT_NEAR(tip->geometry().left(), pointer.x(), 2);
    EXPECT_NEAR(tip->geometry().top(), pointer.y() + 20, 2);

    on_command(Command::mouse_select);
    process_events(200);
    const int band_top = top + 150, band_bottom = band_top + 200;
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(300, band_top));
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(client, QPoint(300 + 30 * step, band_top + 20 * step));
    process_events(200);
    // The band's dotted edges on the rows and columns the pointer went to.
    const QImage screen = screen_image();
    // The window manager may place the window on an odd device pixel, so a logical point
    // on the screen is known to within a logical pixel: a marker pixel within one of it.
    auto marker_near = [&](int x, int y) {
        const QPoint at = client->mapToGlobal(QPoint(x, y));
        for (int py = static_cast<int>((at.y() - 1) * ratio); py <= static_cast<int>((at.y() + 1) * ratio); ++py)
            for (int px = static_cast<int>((at.x() - 1) * ratio); px <= static_cast<int>((at.x() + 1) * ratio); ++px)
                if (screen.valid(px, py) && (screen.pixel(px, py) & 0xFFFFFFu) == kMarkerColour) return true;
        return false;
    };
    auto markers = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) n += marker_near(px, py);
        return n;
    };
    EXPECT_GT(markers(300, band_top, 600, band_top), 290);
    EXPECT_GT(markers(300, band_bottom, 600, band_bottom), 290);
    EXPECT_GT(markers(600, band_top, 600, band_bottom), 190);
    EXPECT_EQ(markers(303, band_top + 3, 597, band_bottom - 3), 0);
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(600, band_bottom));
    process_events(200);
    EXPECT_TRUE(g_screen_view.has_selection());
}

}  // namespace
