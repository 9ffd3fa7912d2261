// Tooltip windows of our own, so that two can live side by side with their own delays.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include "platform/tooltip.h"
#include "platform/window_host_qt.h"

// Holds a tooltip's text and moves it between waiting, shown and idle. show() stores the text and
// starts `appear`, whose timeout calls place() to put up the label and start `vanish`; that
// timeout calls hide(). The label is created by the first place() and reused afterwards.
struct Tooltip::Impl {
    int show_ms = 5000;
    int initial_ms = 10;
    int reshow_ms = 1;
    QLabel* label = nullptr;
    QTimer appear;
    QTimer vanish;
    QString text;
    QPoint at;
    QElapsedTimer last_hidden;

    void place() {
        if (!label) {
            label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
            label->setAttribute(Qt::WA_ShowWithoutActivating);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setPalette(QToolTip::palette());
            label->setFont(QToolTip::font());
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setMargin(2);
            label->setAutoFillBackground(true);
            // Plain text keeps characters such as < from being read as markup.
            label->setTextFormat(Qt::PlainText);
        }
        label->setText(text);
        // The label must have its new size before the position below is worked out from it.
        label->adjustSize();
        // Below and to the right of the pointer, kept on the screen.
        QPoint corner = at + QPoint(0, 20);
        // With a right edge of 1919 and a label 200 wide, x = 1800 becomes 1719. A label that
        // would pass the bottom goes 4 pixels above the point instead.
        if (QScreen* screen = QGuiApplication::screenAt(at)) {
            QRect area = screen->availableGeometry();
            corner.setX(std::min(corner.x(), area.right() - label->width()));
            if (corner.y() + label->height() > area.bottom()) corner.setY(at.y() - label->height() - 4);
        }
        label->move(corner);
        label->show();
        label->raise();
        vanish.start(show_ms);
    }
};

Tooltip::Tooltip(int show_ms, int initial_ms, int reshow_ms) : impl_(std::make_unique<Impl>()) {
    impl_->show_ms = show_ms;
    impl_->initial_ms = initial_ms;
    impl_->reshow_ms = reshow_ms;
    impl_->appear.setSingleShot(true);
    impl_->vanish.setSingleShot(true);
    Impl* impl = impl_.get();
    QObject::connect(&impl_->appear, &QTimer::timeout, [impl] { impl->place(); });
    // Capturing `this` holds because a Tooltip can be neither copied nor moved, and the timers die
    // with it.
    QObject::connect(&impl_->vanish, &QTimer::timeout, [this] { hide(); });
}

// The label has no parent widget to delete it.
Tooltip::~Tooltip() { delete impl_->label; }

void Tooltip::show(std::string_view text, int screen_x, int screen_y) {
    // A tooltip hidden under 500 ms ago still counts as up, so moving between neighbours uses the
    // reshow delay.
    bool was_up = on_screen() || (impl_->last_hidden.isValid() && impl_->last_hidden.elapsed() < 500);
    impl_->text = to_qt(text);
    impl_->at = QPoint(screen_x, screen_y);
    if (impl_->label && impl_->label->isVisible()) {
        impl_->place();
        return;
    }
    // Restarting a pending timer drops the earlier text, so just the latest appears.
    impl_->appear.start(was_up ? impl_->reshow_ms : impl_->initial_ms);
}

void Tooltip::hide() {
    impl_->appear.stop();
    impl_->vanish.stop();
    // Cancelling a tooltip that had not appeared leaves last_hidden alone, so it earns no shorter
    // delay.
    if (impl_->label && impl_->label->isVisible()) {
        impl_->label->hide();
        impl_->last_hidden.start();
    }
    impl_->text.clear();
}

std::string Tooltip::text() const { return from_qt(impl_->text); }

bool Tooltip::on_screen() const { return impl_->label && impl_->label->isVisible(); }
