// The chrome around the graph under a dark desktop palette (Fusion with a dark scheme):
// the toolbar lies in the main window's toolbar area and takes the palette's colours, and
// the focused title-page button shows a frame that can be seen.

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/window.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"

namespace {

QPalette dark_palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(45, 45, 48));
    palette.setColor(QPalette::WindowText, QColor(220, 220, 220));
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    palette.setColor(QPalette::Text, QColor(220, 220, 220));
    palette.setColor(QPalette::Button, QColor(53, 53, 56));
    palette.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

bool light(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200; }

class DarkPalette : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        previous_style = QApplication::style()->name();
        previous_palette = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(dark_palette());
    }
    void TearDown() override {
        ProgramTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(previous_style));
        QApplication::setPalette(previous_palette);
    }

    static QMainWindow* frame() { return static_cast<QMainWindow*>(g_main.window->native_widget()); }

    QString previous_style;
    QPalette previous_palette;
};

TEST_F(DarkPalette, TheToolbarAreaHasNoWhiteStrip) {
    start();
    process_events();
    QMainWindow* main = frame();
    QToolBar* bar = main->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    const QImage picture = main->grab().toImage();
    // The toolbar's rows, the whole width: the toolbar and whatever lies beside it. Light
    // pixels there can only be the few of the buttons' pictures.
    const QRect area(bar->mapTo(main, QPoint(0, 0)), bar->size());
    const int top = area.top(), bottom = area.bottom() + 1;
    ASSERT_GT(bottom - top, 24);
    int light_pixels = 0, pixels = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width(); ++x, ++pixels) light_pixels += light(picture.pixel(x, y));
    EXPECT_LT(light_pixels, pixels / 50) << light_pixels << " of " << pixels;
    // Beyond the last button the strip is the palette's window colour.
    const QRgb beyond = picture.pixel(picture.width() - 20, (top + bottom) / 2);
    EXPECT_FALSE(light(beyond));
}

TEST_F(DarkPalette, TheFocusedTitleButtonShowsAPlainFrame) {
    start();
    process_events();
    Window& w = *g_main.window;
    auto frame_pixels = [&](int command) {
        const QImage client = frame()->centralWidget()->grab().toImage();
        const Rect r = w.control_rect(command);
        // Down the middle of the button's left edge and across its top edge.
        const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
        int n = 0;
        for (int x = 0; x < 8; ++x) n += client.pixel(r.x + x, r.y + r.height / 2) == highlight;
        for (int y = 0; y < 8; ++y) n += client.pixel(r.x + r.width / 2, r.y + y) == highlight;
        return n;
    };
    w.focus(Command::two_d_button);
    process_events();
    EXPECT_GE(frame_pixels(Command::two_d_button), 6);
    EXPECT_EQ(frame_pixels(Command::equation_button), 0);
}

}  // namespace
