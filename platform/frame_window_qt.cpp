// The frame window host: a top-level window with a menu bar and a client area that keeps
// its painted pixels, and the controls a frame window places on it.

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include "platform/frame_window.h"
#include "platform/menu.h"
#include "platform/surface.h"
#include "platform/window_host_qt.h"

namespace {

class ClientWidget : public QWidget {
public:
    ClientWidget(Window::Host* host, QWidget* parent) : QWidget(parent), host_(host) {
        // Without tracking, Qt reports mouse moves only while a button is held.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Tells Qt not to clear the widget before a paint, since the painted area is covered from
        // `backing`.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        fit_backing();
        Event event;
        event.kind = EventKind::size;
        event.width = width();
        event.height = height();
        host_->deliver(event);
    }

    void paintEvent(QPaintEvent* paint_event) override {
        QRect area = paint_event->rect();
        // Moved to a screen of another pixel ratio: the whole picture is drawn anew.
        if (fit_backing()) {
            host_->paint_requested += rect();
            area = rect();
        }
        QImage& backing = host_->backing;
        if (backing.isNull()) return;
        const QRegion region = paint_event->region();
        const bool only_drawn_now =
            region.subtracted(host_->drawn_now).isEmpty() && !region.intersects(host_->paint_requested);
        host_->drawn_now -= region;
        host_->paint_requested -= region;
        if (only_drawn_now) {
            QPainter painter(this);
            show_backing(painter, backing, area);
            return;
        }
        QRect erase = host_->erase_pending.intersected(area);
        if (!erase.isEmpty()) {
            QPainter white(&backing);
            white.fillRect(erase, Qt::white);
        }
        if (host_->erase_pending.isValid() && area.contains(host_->erase_pending)) host_->erase_pending = QRect();
        paint_through_backing(host_.get(), this, backing, area, 0);
    }

    void mouseMoveEvent(QMouseEvent* event) override { mouse(event, EventKind::mouse_move); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) mouse(event, EventKind::left_down);
        else if (event->button() == Qt::RightButton) mouse(event, EventKind::right_down);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) mouse(event, EventKind::left_up);
        else if (event->button() == Qt::RightButton) mouse(event, EventKind::right_up);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) mouse(event, EventKind::left_double_click);
    }

    void wheelEvent(QWheelEvent* event) override {
        Event e;
        e.kind = EventKind::wheel;
        QPoint at = event->position().toPoint();
        e.x = at.x();
        e.y = at.y();
        e.wheel_delta = event->angleDelta().y();
        e.wheel_delta_x = event->angleDelta().x();
        e.buttons = buttons_held(event->buttons(), event->modifiers());
        host_->deliver(e);
    }

    void keyPressEvent(QKeyEvent* event) override {
        Event e;
        e.kind = EventKind::key_down;
        e.value = key_of(event);
        e.buttons = modifiers_of(event);
        // Keys for which key_of gives 0 are not reported.
        if (e.value != 0) host_->deliver(e);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        Event e;
        e.kind = EventKind::context_menu;
        // The lookup uses client coordinates, while x and y below are global ones.
        e.id = host_->window.control_at(event->pos().x(), event->pos().y());
        e.x = event->globalPos().x();
        e.y = event->globalPos().y();
        host_->deliver(e);
    }

private:
    // The backing store holds the client area in device pixels (the screen's pixel
    // ratio); true when it had to be made anew at another ratio.
    bool fit_backing() {
        QImage& backing = host_->backing;
        const qreal ratio = devicePixelRatioF();
        const QSize wanted = (QSizeF(size().expandedTo(QSize(1, 1))) * ratio).toSize();
        const bool new_ratio = !backing.isNull() && backing.devicePixelRatio() != ratio;
        if (backing.size() == wanted && !new_ratio) return false;
        QImage grown(wanted, QImage::Format_RGB32);
        grown.setDevicePixelRatio(ratio);
        grown.fill(Qt::white);
        if (!backing.isNull() && !new_ratio) {
            QPainter copy(&grown);
            copy.drawImage(0, 0, backing);
        }
        backing = grown;
        return new_ratio;
    }

    void mouse(QMouseEvent* event, EventKind kind) {
        Event e;
        e.kind = kind;
        QPoint at = event->position().toPoint();
        e.x = at.x();
        e.y = at.y();
        e.buttons = buttons_held(event->buttons(), event->modifiers());
        host_->deliver(e);
    }

    HostRef host_;
};

// A push button of a frame window (the title page's): Return and Enter press it when it
// has the focus, as Space does, the way a dialog's buttons answer them.
class FrameButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A push button showing a picture. The style's focus rectangle is a faint dotted or
// one-pixel line, lost against a picture: the focused button gets a frame three pixels wide
// in the palette's highlight colour inside its edge.
class PictureButton : public FrameButton {
public:
    using FrameButton::FrameButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        FrameButton::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        constexpr int kWidth = 3;
        QPen pen(palette().color(QPalette::Highlight), kWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal inset = 2 + kWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};

class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(Window::Host* host) : host_(host) {}

protected:
    // Qt's own closing is always refused. A return of 0 from the procedure destroys the window
    // through tear_down; any other value leaves it open.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (host_->destroying) return;
        Event close;
        close.kind = EventKind::close;
        if (host_->deliver(close) == 0) host_->tear_down();
    }

    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        // `quiet` is above 0 while the program itself changes the state, which keeps such changes
        // from reaching the procedure.
        if (event->type() != QEvent::WindowStateChange || host_->quiet > 0 || host_->destroying) return;
        Qt::WindowStates old_state = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        Qt::WindowStates state = windowState();
        Event e;
        e.kind = EventKind::system_command;
        // Tested first because a window minimized from the maximized state can carry both flags.
        if (state & Qt::WindowMinimized) e.system = SystemCommand::minimize;
        else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) e.system = SystemCommand::maximize;
        else e.system = SystemCommand::restore;
        if (host_->deliver(e) != 0) {
            // The procedure refused the change: put the window back as it was, once a
            // second at most, so a window manager that insists cannot start a tug of war.
            if (last_undo_.isValid() && last_undo_.elapsed() < 1000) return;
            last_undo_.start();
            HostRef host = host_;
            // Waits for the event loop, so the state is not changed from inside its own change
            // event. With refusals at 0, 400 and 1200 ms, the first and last are undone and the
            // middle one stands.
            QTimer::singleShot(0, this, [this, host, old_state] {
                // Makes changeEvent return early for the undo, which would otherwise be offered to
                // the procedure as a new change.
                ++host->quiet;
                setWindowState(old_state);
                --host->quiet;
            });
        }
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && !host_->destroying) {
            Event focus;
            focus.kind = EventKind::set_focus;
            host_->deliver(focus);
        }
        return QMainWindow::event(event);
    }

private:
    HostRef host_;
    // Started at each undo; not valid before the first one, so that one is never held back.
    QElapsedTimer last_undo_;
};

}  // namespace

Window* create_frame_window(const FrameWindowSpec& spec) {
    auto* host = new Window::Host(spec.procedure_name ? spec.procedure_name : "");
    host->procedure = spec.procedure;
    host->parameter = spec.parameter;
    // Registered first: the widgets reach their host through its handle.
    register_host(host);
    QWidget* parent = spec.owner && spec.owner->host()->top ? spec.owner->host()->top->window() : nullptr;
    auto* frame = new FrameWidget(host);
    if (parent) {
        frame->setParent(parent, Qt::Window);
    }
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    // A minimum size of its own: the layout would otherwise change it as the toolbar comes
    // and goes, which tells the window system each time (and warns where it cannot).
    frame->setMinimumSize(160, 120);
    frame->setWindowTitle(to_qt(spec.title));
    if (spec.icon != 0) {
        QIcon icon = load_icon_resource(spec.icon);
        if (!icon.isNull()) frame->setWindowIcon(icon);
    }
    auto* client = new ClientWidget(host, frame);
    frame->setCentralWidget(client);
    host->top = frame;
    host->client = client;
    frame->setProperty("quorvane_host", QVariant::fromValue<qulonglong>(host->handle.value));

    if (spec.menu != 0) load_menu_bar(host->window, spec.menu);
    if (spec.accelerators != 0) load_accelerators(host->window, spec.accelerators);

    if (spec.width > 0 && spec.height > 0) frame->resize(spec.width, spec.height);
    else if (QScreen* screen = QGuiApplication::primaryScreen()) frame->resize(screen->availableSize() * 3 / 4);
    if (spec.x >= 0 && spec.y >= 0) frame->move(spec.x, spec.y);
    // The hidden client area gets its size now, so that the init and the first paints
    // see the real geometry.
    frame->ensurePolished();
    if (QLayout* layout = frame->layout()) layout->activate();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        WindowHandle handle = host->handle;
        QObject::connect(screen, &QScreen::geometryChanged, frame, [handle] {
            if (Window* window = find_window(handle)) {
                Event change;
                change.kind = EventKind::display_change;
                window->host()->deliver(change);
            }
        });
    }

    Event init;
    init.kind = EventKind::init;
    init.lparam = spec.parameter;
    host->deliver(init);
    if (host->destroying) return nullptr;
    return &host->window;
}

namespace {

// A control that shows no text of its own is named by the text it was made with, else by
// what it is (a list view or a canvas by its window's title).
void name_for_screen_readers(QWidget* widget, ControlKind kind, QString name, const QWidget* window) {
    switch (kind) {
        case ControlKind::vertical_scroll_bar:
            if (name.isEmpty()) name = "Vertical scroll bar";
            break;
        case ControlKind::horizontal_scroll_bar:
            if (name.isEmpty()) name = "Horizontal scroll bar";
            break;
        case ControlKind::progress_bar:
            if (name.isEmpty()) name = "Progress";
            break;
        case ControlKind::list_view:
        case ControlKind::canvas:
            if (name.isEmpty() && window) name = window->windowTitle();
            break;
        default: return;
    }
    widget->setAccessibleName(name);
}

}  // namespace

bool Window::create_control(ControlKind control_kind, int id, std::string_view text, const Rect& area, int resource) {
    if (!host_->client || host_->control(id)) return false;
    QWidget* parent = host_->client.data();
    QWidget* widget = nullptr;
    switch (control_kind) {
        case ControlKind::button:
        case ControlKind::picture_button: {
            auto* button = control_kind == ControlKind::picture_button ? new PictureButton(to_qt(text), parent)
                                                                       : new FrameButton(to_qt(text), parent);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case ControlKind::check_box: widget = new QCheckBox(to_qt(text), parent); break;
        case ControlKind::radio: widget = new QRadioButton(to_qt(text), parent); break;
        case ControlKind::edit: widget = new QLineEdit(to_qt(text), parent); break;
        case ControlKind::static_text: widget = new QLabel(to_qt(text), parent); break;
        case ControlKind::vertical_scroll_bar: widget = new QScrollBar(Qt::Vertical, parent); break;
        case ControlKind::horizontal_scroll_bar: widget = new QScrollBar(Qt::Horizontal, parent); break;
        case ControlKind::progress_bar: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 100);
            widget = bar;
            break;
        }
        case ControlKind::list_view: widget = new QTreeWidget(parent); break;
        case ControlKind::canvas: widget = new QWidget(parent); break;
        default: return false;
    }
    widget->setGeometry(area.x, area.y, area.width, area.height);
    name_for_screen_readers(widget, control_kind, to_qt(text), host_->top);
    host_->add_control(id, widget, control_kind);
    if (control_kind == ControlKind::picture_button && resource != 0) set_picture(id, resource);
    widget->show();
    return true;
}
