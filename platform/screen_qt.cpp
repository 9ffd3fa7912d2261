/*
 * Answers size questions from the primary screen and the application's style, asking again on each
 * call so that later changes show. Without a screen, a fixed 1024 by 768 is reported.
 */
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include "platform/screen.h"

namespace {

QScreen* primary() { return QGuiApplication::primaryScreen(); }

}  // namespace

int screen_width() { return primary() ? primary()->geometry().width() : 1024; }
int screen_height() { return primary() ? primary()->geometry().height() : 768; }

Rect work_area() {
    if (!primary()) return {0, 0, 1024, 768};
    QRect r = primary()->availableGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

int scroll_bar_width() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int caption_height() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

// Measures a temporary menu bar that is not shown; its one menu gives the size hint an item to
// measure.
int menu_height() {
    QMenuBar bar;
    bar.addMenu("File");
    return bar.sizeHint().height();
}

// A style may report no frame at all; callers still get at least 1.
int frame_thickness() { return std::max(1, QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth)); }
