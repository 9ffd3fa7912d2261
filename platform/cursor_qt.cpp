/*
 * Controls the cursor through the application's override cursor, which wins over the cursors of
 * individual windows. The toolkit keeps overrides on a stack; set_cursor holds its own use to one
 * entry by replacing an existing override, and the arrow empties the stack.
 */
#include <QApplication>
#include <QCursor>
#include <QPixmap>

#include "platform/cursor.h"
#include "platform/window_host_qt.h"

namespace {

CursorShape g_shape = CursorShape::arrow;

// The hand of cursor resource 188; its hot spot is the tip of the pointing finger.
QCursor hand_cursor() {
    QImage image = load_bitmap_resource(188, QSize(32, 32));
    if (image.isNull()) return QCursor(Qt::OpenHandCursor);
    return QCursor(QPixmap::fromImage(image), 12, 2);
}

QCursor cursor_of(CursorShape shape) {
    switch (shape) {
        case CursorShape::hand: {
            // Built at the first request and kept, so the drawing is rendered only once.
            static const QCursor hand = hand_cursor();
            return hand;
        }
        case CursorShape::move: return QCursor(Qt::SizeAllCursor);
        case CursorShape::wait: return QCursor(Qt::WaitCursor);
        case CursorShape::arrow: break;
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace

void set_cursor(CursorShape shape) {
    // Without an application object nothing changes, and current_cursor() keeps its earlier
    // answer.
    if (!qApp) return;
    if (shape == CursorShape::arrow) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    } else if (QApplication::overrideCursor()) {
        QApplication::changeOverrideCursor(cursor_of(shape));
    } else {
        QApplication::setOverrideCursor(cursor_of(shape));
    }
    g_shape = shape;
}

CursorShape current_cursor() { return g_shape; }
