// The window host: the registry of open windows, the guard every procedure runs in, and
// the control functions of Window, addressed by control number.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "platform/surface.h"
#include "platform/window_host_qt.h"

namespace {

// Holds the one installed guard. It is a function-local static, so it is built on first use and
// can be set even before other globals of this file exist. Until set_procedure_guard fills it, it
// is default-made, and run_guarded tests for that.
ProcedureGuard& guard() {
    static ProcedureGuard installed;
    return installed;
}

// Maps handle numbers to hosts without owning them: tear_down takes the entry out first and the
// host is deleted later. As handle numbers only grow, walking the map gives the windows in the
// order they were registered.
std::map<std::uint64_t, Window::Host*>& registry() {
    static std::map<std::uint64_t, Window::Host*> hosts;
    return hosts;
}

// The last handle number given out. register_host raises it before use, so the first window gets 1
// and 0 is not given to any window. Numbers are not reused, so an old handle finds nothing instead
// of a newer window.
std::uint64_t& next_handle() {
    static std::uint64_t value = 0;
    return value;
}

// The program changes a control: its notifications are not the user's and are not sent.
class Quiet {
public:
    // A count, not a flag, so scopes can nest: 0, 1, 2, back to 1 still holds notifications back
    // until the outer scope ends. Only deliver_command and deliver_notify look at it; paint, timer
    // and destroy events pass. The host must outlive the scope.
    explicit Quiet(Window::Host* host) : host_(host) { ++host_->quiet; }
    ~Quiet() { --host_->quiet; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    Window::Host* host_;
};

// Gives nullptr both when the number is unknown and when the control is of another class. The
// functions below rely on this to do nothing for a control of the wrong kind.
template <typename T>
T* as(Window::Host* host, int id) {
    return qobject_cast<T*>(host->control(id));
}

// A progress bar repaints itself at once when its value changes. The drawing moves the
// main window's bar from inside the window's paint, where a repaint is a paint in a paint
// (Qt refuses it and the window keeps an old picture): the bar is asked to update later
// instead, wherever the change comes from.
template <typename Change>
void change_bar(QProgressBar* bar, Change change) {
    // The earlier state is put back afterwards, so a bar whose updates were already off stays that
    // way. While updates are off, the bar's own repaint inside change() has no effect.
    const bool updates = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    change();
    bar->setUpdatesEnabled(updates);  // enabling updates again asks for one
}

// An up-down and its edit box are one spin box here, known under two numbers. This finds it by the
// edit's number and gives nullptr for any other number, or when the widget has been deleted.
QSpinBox* up_down_of_buddy(Window::Host* host, int id) {
    auto found = host->buddies.find(id);
    if (found == host->buddies.end()) return nullptr;
    return qobject_cast<QSpinBox*>(found->second.widget.data());
}

}  // namespace

// ---- guard and registry ----

void set_procedure_guard(ProcedureGuard installed) { guard() = std::move(installed); }

// The guard gets the procedure's name and the call itself, and its return value becomes the
// result. With no guard installed the body runs directly, and whatever it throws reaches the
// caller.
std::intptr_t run_guarded(const char* name, const std::function<std::intptr_t()>& body) {
    if (guard()) return guard()(name, body);
    return body();
}

// Must run before a HostRef is made from this host, since a HostRef copies the handle at that
// moment and later finds the host only through the registry.
void register_host(Window::Host* host) {
    host->handle = WindowHandle{++next_handle()};
    registry()[host->handle.value] = host;
}

int buttons_held(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    int buttons = 0;
    if (held & Qt::LeftButton) buttons |= Buttons::left;
    if (held & Qt::RightButton) buttons |= Buttons::right;
    if (held & Qt::MiddleButton) buttons |= Buttons::middle;
    if (modifiers & Qt::ShiftModifier) buttons |= Buttons::shift;
    if (modifiers & Qt::ControlModifier) buttons |= Buttons::control;
    return buttons;
}

// The surface is opened on the backing image, not on the widget, and the procedure learns from the
// event which rectangle to paint. Painting and showing are two steps, with the image as the only
// link between them.
void paint_through_backing(Window::Host* host, QWidget* target, QImage& backing, const QRect& area, int id) {
    {
        // The surface lives in this inner block so that it has let go of the image before the
        // painter below reads it.
        Surface surface;
        if (surface.begin_device(&backing)) {
            Event paint;
            paint.kind = EventKind::paint;
            paint.id = id;
            paint.surface = &surface;
            paint.x = area.x();
            paint.y = area.y();
            paint.width = area.width();
            paint.height = area.height();
            host->deliver(paint);
            surface.end_device();
        }
    }
    // Runs even if the surface could not be opened or no procedure answered: the backing then
    // still holds the earlier picture, and that is shown.
    QPainter painter(target);
    show_backing(painter, backing, area);
}

// Source and target are the same rectangle in different units. The painter works in logical
// pixels, while the part to read from the image has to be given in device pixels.
void show_backing(QPainter& painter, const QImage& backing, const QRect& area) {
    const qreal ratio = backing.devicePixelRatio();
    if (ratio == 1) {
        painter.drawImage(area, backing, area);
        return;
    }
    // At a ratio of 2, the area (10, 20, 30, 40) is read from the device pixels (20, 40, 60, 80)
    // and drawn into the 30 by 40 logical rectangle, so no detail is lost. Floating-point
    // rectangles keep ratios such as 1.5 exact.
    const QRectF pixels(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
    painter.drawImage(QRectF(area), backing, pixels);
}

// Gives nullptr for an unknown number and for a window already going. During the destroy event
// itself the window is still found, because tear_down sets `destroying` only after that event.
Window* find_window(WindowHandle handle) {
    auto found = registry().find(handle.value);
    if (found == registry().end() || found->second->destroying) return nullptr;
    return &found->second->window;
}

// Returns a copy, so a caller may open or close windows while walking it without disturbing the
// registry's own iteration.
std::vector<Window*> open_windows() {
    std::vector<Window*> windows;
    for (auto& [value, host] : registry()) {
        if (!host->destroying) windows.push_back(&host->window);
    }
    return windows;
}

// Only real top-level windows are hidden. A host whose `top` is an embedded page is skipped, as it
// disappears with the window around it.
void hide_all_windows() {
    for (Window* window : open_windows()) {
        if (window->host()->top && window->host()->top->isWindow()) window->host()->top->hide();
    }
}

namespace {

Window::Host& inert_host() {
    static Window::Host* host = [] {
        auto* made = new Window::Host("");
        made->destroying = true;
        return made;
    }();
    return *host;
}

}  // namespace

// Reads the handle right away: the host must not be null and must already be registered.
HostRef::HostRef(Window::Host* host) : handle_(host->handle) {}

HostRef::operator bool() const { return registry().count(handle_.value) != 0; }

// Looks the host up on each use and does not return null, so callers can write host->deliver(...)
// without a test. Don't keep the returned pointer across calls that may close the window; keep the
// HostRef.
Window::Host* HostRef::get() const {
    auto found = registry().find(handle_.value);
    if (found == registry().end()) return &inert_host();
    return found->second;
}

// Climbs from the widget to the nearest one that carries a handle, and that one decides. If its
// window is closing, the answer is nullptr and the climb stops, so a message for a closing
// embedded page does not reach the dialog around it.
Window::Host* host_of_widget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant value = w->property("quorvane_host");
        if (value.isValid()) {
            auto found = registry().find(value.toULongLong());
            if (found != registry().end() && !found->second->destroying) return found->second;
            return nullptr;
        }
    }
    return nullptr;
}

// The length is passed on because a string_view need not end in a zero byte.
QString to_qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string from_qt(const QString& text) { return text.toStdString(); }

// ---- Host ----

Window::Host::Host(std::string procedure_name) : name(std::move(procedure_name)) {}

Window::Host::~Host() = default;

// The one gate to the procedure for all events. Once `destroying` is set only a destroy event
// passes; without a procedure nothing does. Both cases give 0, the same as a procedure that
// returned 0.
std::intptr_t Window::Host::deliver(const Event& event) {
    if (destroying && event.kind != EventKind::destroy) return 0;
    if (!procedure) return 0;
    return run_guarded(name.c_str(), [&] { return procedure(window, event); });
}

// While a Quiet scope is open the notification is dropped, not stored for later, and the caller
// gets 0.
std::intptr_t Window::Host::deliver_command(int id, Notification code, int value) {
    if (quiet > 0) return 0;
    Event event;
    event.kind = EventKind::command;
    event.id = id;
    event.code = code;
    event.value = value;
    return deliver(event);
}

// Works as deliver_command does, including the drop while quiet, but sends a notify event that can
// carry an extra `wparam`.
std::intptr_t Window::Host::deliver_notify(int id, Notification code, int value, std::intptr_t wparam) {
    if (quiet > 0) return 0;
    Event event;
    event.kind = EventKind::notify;
    event.id = id;
    event.code = code;
    event.value = value;
    event.wparam = wparam;
    return deliver(event);
}

// Looks among the controls first and then among the buddies, so both numbers of an up-down lead to
// the same spin box. The result is also nullptr when the number is known but its widget has been
// deleted.
QWidget* Window::Host::control(int id) const {
    auto found = controls.find(id);
    if (found != controls.end()) return found->second.widget.data();
    auto buddy = buddies.find(id);
    if (buddy != buddies.end()) return buddy->second.widget.data();
    return nullptr;
}

// An unknown number is reported as static_text, so has_control has to tell a real label from a
// missing one. A buddy number counts as an edit box although its widget is a spin box.
ControlKind Window::Host::kind(int id) const {
    auto found = controls.find(id);
    if (found != controls.end()) return found->second.kind;
    if (buddies.count(id)) return ControlKind::edit;
    return ControlKind::static_text;
}

// Starts at the widget and climbs, because a click or the focus may land on an inner part such as
// the edit line of a combo box. It stops at the client or top widget. The nearest control wins,
// and a widget of another window ends at 0. Buddy numbers are not searched: a spin box gives the
// up-down's own number.
int Window::Host::control_of(const QWidget* widget) const {
    for (const QWidget* w = widget; w && w != client.data() && w != top.data(); w = w->parentWidget()) {
        for (const auto& [id, record] : controls) {
            if (record.widget.data() == w) return id;
        }
    }
    return 0;
}

// The order matters: first the destroy event, while controls, timers and handle all still work;
// then `destroying`, which shuts deliver; then timers and registry entry; last the widget and with
// it the host. A second call after `destroying` is set returns at once.
void Window::Host::tear_down() {
    if (destroying) return;
    Event event;
    event.kind = EventKind::destroy;
    deliver(event);
    destroying = true;
    for (auto& [id, timer] : timers) {
        // Stopped now so it cannot fire again, but deleted later, since this may be running inside
        // that very timer's timeout.
        timer->stop();
        timer->deleteLater();
    }
    timers.clear();
    // From here on every HostRef to this window finds the inert host, so late signals of the
    // widgets do not reach this one.
    registry().erase(handle.value);
    // The host outlives the procedure call that may be running now and every signal its
    // controls may still send while they go: it goes with its widget, which goes once
    // control returns to the event loop.
    Host* self = this;
    if (top) {
        // The host is deleted by the widget's destroyed signal, so it stays alive as long as the
        // widget does. Hiding comes right after, because the widget's deletion has to wait for the
        // event loop and the window should leave the screen now.
        QObject::connect(top.data(), &QObject::destroyed, [self] { delete self; });
        top->hide();
        top->deleteLater();
    } else {
        // With no widget to tie the deletion to, a zero timer does the same job: it runs after the
        // current call has returned to the event loop.
        QTimer::singleShot(0, qApp, [self] { delete self; });
    }
}

// ---- Window: the window itself ----

Window::Window(Host* host) : host_(host) {}
Window::~Window() = default;

// A Window is a member of its own Host, so `host_` is valid for as long as the Window is, and a
// pointer to either dies with the host.
WindowHandle Window::handle() const { return host_->handle; }
int Window::template_number() const { return host_->template_number; }
const char* Window::procedure_name() const { return host_->name.c_str(); }
std::intptr_t Window::parameter() const { return host_->parameter; }
void* Window::user_data() const { return host_->user_data; }
void Window::set_user_data(void* data) { host_->user_data = data; }
bool Window::is_dialog() const { return host_->dialog; }
bool Window::is_modal() const { return host_->modal; }
void* Window::native_widget() const { return host_->top.data(); }

void Window::set_title(std::string_view title) {
    if (host_->top) host_->top->setWindowTitle(to_qt(title));
}

std::string Window::title() const { return host_->top ? from_qt(host_->top->windowTitle()) : std::string(); }

// Showing or hiding can make controls send signals, for instance through a change of focus. Quiet
// keeps the commands and notifications that arise during the call from the procedure.
void Window::show_window(bool visible) {
    if (!host_->top) return;
    Quiet quiet(host_);
    host_->top->setVisible(visible);
}

bool Window::window_visible() const { return host_->top && host_->top->isVisible(); }

void Window::show_maximized() {
    if (!host_->top) return;
    Quiet quiet(host_);
    // Without a window manager (a bare X server) maximizing does nothing; the geometry of
    // the screen's free area gives the same size there, set before the window is first
    // shown. A window on the screen never gets it: the free area is the size of its frame,
    // not of its client area, and with a window manager the client would lie with its
    // caption above the screen's top edge, and no longer maximized once the manager takes
    // the new size for the window's own.
    if (host_->top->isMaximized()) {
        // Already maximized: show() brings a hidden window back in that state, and the geometry is
        // left alone.
        host_->top->show();
        return;
    }
    if (!host_->top->isVisible())
        if (QScreen* screen = host_->top->screen()) host_->top->setGeometry(screen->availableGeometry());
    host_->top->showMaximized();
}

void Window::show_normal() {
    if (!host_->top) return;
    Quiet quiet(host_);
    host_->top->showNormal();
}

bool Window::is_maximized() const { return host_->top && host_->top->isMaximized(); }
bool Window::is_minimized() const { return host_->top && host_->top->isMinimized(); }

void Window::enable_window(bool enabled) {
    if (host_->top) host_->top->setEnabled(enabled);
}

bool Window::window_enabled() const { return host_->top && host_->top->isEnabled(); }

// The window is shown first because raising or activating a hidden window would not bring it on
// the screen.
void Window::bring_to_front() {
    if (!host_->top) return;
    host_->top->show();
    host_->top->raise();
    host_->top->activateWindow();
}

bool Window::is_active() const { return host_->top && host_->top->isActiveWindow(); }

int Window::client_width() const { return host_->client ? host_->client->width() : 0; }
int Window::client_height() const { return host_->client ? host_->client->height() : 0; }

// The rectangle includes the title bar and borders, while client_width and client_height count
// only the inside.
Rect Window::frame_rect() const {
    if (!host_->top) return {};
    QRect r = host_->top->frameGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

// Changes the point in place. Without a client widget the values stay as they were given.
void Window::client_to_screen(int& x, int& y) const {
    if (!host_->client) return;
    QPoint at = host_->client->mapToGlobal(QPoint(x, y));
    x = at.x();
    y = at.y();
}

void Window::screen_to_client(int& x, int& y) const {
    if (!host_->client) return;
    QPoint at = host_->client->mapFromGlobal(QPoint(x, y));
    x = at.x();
    y = at.y();
}

// For a top-level window, x and y place the corner of the frame but width and height are the size
// inside it. The size from frame_rect, which counts the frame, is therefore not the one to pass
// here.
void Window::move_window(int x, int y, int width, int height) {
    if (!host_->top) return;
    host_->top->move(x, y);
    host_->top->resize(width, height);
}

// Sets exactly the three named buttons and keeps the window's other flags. An embedded page has no
// frame and is left alone.
void Window::set_frame_buttons(bool minimize, bool maximize, bool close) {
    QWidget* top = host_->top;
    if (!top || !top->isWindow()) return;
    Qt::WindowFlags flags =
        top->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimize);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximize);
    flags.setFlag(Qt::WindowCloseButtonHint, close);
    // Nothing changed, so nothing is touched: setting even the same flags again could hide the
    // window.
    if (flags == top->windowFlags()) return;
    Quiet quiet(host_);
    // A window on the screen keeps its native window: the new hints go to the window
    // system as they are. setWindowFlags would hide the window and make it anew, and the
    // window manager may place the new one elsewhere and forget that it was maximized.
    if (QWindow* native = top->windowHandle(); native && top->isVisible()) {
        // This only records the flags in the widget, so that windowFlags() agrees with what the
        // next line gives the native window.
        top->overrideWindowFlags(flags);
        native->setFlags(flags);
        return;
    }
    // The window is not on the screen, so making it anew disturbs nothing; it stays hidden until
    // it is shown.
    top->setWindowFlags(flags);
}

// Asks for a paint later; several calls before the next paint become one. The area goes into
// `paint_requested`, which marks it as work for the procedure, in contrast to `drawn_now`, which
// is only shown.
void Window::invalidate(bool erase) {
    if (!host_->client) return;
    if (erase) host_->erase_pending = host_->erase_pending.united(host_->client->rect());
    host_->paint_requested += host_->client->rect();
    host_->client->update();
}

void Window::invalidate(const Rect& area, bool erase) {
    if (!host_->client) return;
    QRect r(area.x, area.y, area.width, area.height);
    // The erase area is one rectangle that covers everything asked for: (0, 0, 10, 10) and (20,
    // 20, 10, 10) make (0, 0, 30, 30). `paint_requested` is a region and keeps the two apart.
    if (erase) host_->erase_pending = host_->erase_pending.united(r);
    host_->paint_requested += r;
    host_->client->update(r);
}

// Paints before it returns instead of waiting for the event loop. The area is recorded first,
// because the paint handler runs inside repaint(). No erase is asked for.
void Window::repaint_now() {
    if (!host_->client) return;
    host_->paint_requested += host_->client->rect();
    host_->client->repaint();
}

void Window::repaint_now(const Rect& area) {
    if (!host_->client) return;
    QRect r(area.x, area.y, area.width, area.height);
    host_->paint_requested += r;
    host_->client->repaint(r);
}

// Reads from the backing image, not from the screen, so the result does not depend on what covers
// the window. It gives -1 before there is a backing and for points outside it.
std::int64_t Window::pixel(int x, int y) const {
    const QImage& image = host_->backing;
    // A point of the client area, read from the device pixel at its top-left corner.
    const qreal ratio = image.isNull() ? 1 : image.devicePixelRatio();
    // At a ratio of 1.5, x = 3 gives 4.5 and so device pixel 4. The bounds below are checked in
    // device pixels, as the image's width and height are counted in them.
    const int px = static_cast<int>(x * ratio), py = static_cast<int>(y * ratio);
    if (image.isNull() || x < 0 || y < 0 || px >= image.width() || py >= image.height()) return -1;
    // The alpha byte is masked off, which leaves 0 to 0xFFFFFF, so a colour cannot be mistaken for
    // the -1 above.
    return static_cast<std::int64_t>(image.pixel(px, py) & 0xFFFFFFu);
}

// Draws outside a paint event: `draw` writes into the backing and a later paint brings it to the
// screen. Without a client or a backing, or if the surface cannot be opened, `draw` is not called
// and no paint is asked for.
void Window::draw_now(const std::function<void(Surface&)>& draw) {
    if (!host_->client || host_->backing.isNull()) return;
    {
        Surface surface;
        if (!surface.begin_device(&host_->backing)) return;
        draw(surface);
        surface.end_device();
    }
    // The paint that follows only shows the backing: a paint by the procedure would draw
    // the picture over what was just drawn.
    host_->drawn_now += host_->client->rect();
    host_->client->update();
}

// A modal dialog is only ended here, not torn down: the result is stored for whoever runs it. Any
// other window is destroyed at once and `result` is not used.
void Window::end_dialog(std::intptr_t result) {
    if (host_->modal) {
        host_->result = result;
        host_->ended = true;
        // Result and `ended` are set before this call, since done() sends its signals on the spot.
        // The 0 carries no meaning; the real result is in the host, where it keeps its full width.
        if (auto* dialog = qobject_cast<QDialog*>(host_->top.data())) dialog->done(0);
        return;
    }
    destroy();
}

void Window::destroy() { host_->tear_down(); }

// ---- timers ----

void Window::start_timer(int id, int milliseconds) {
    // The reference points into the map, so a new number gets an empty entry that is filled below.
    // A number in use keeps its timer, which is restarted with the new interval and not connected
    // a second time.
    QTimer*& timer = host_->timers[id];
    if (!timer) {
        timer = new QTimer(host_->top.data());
        // The lambda holds a HostRef and not the host, so a timeout that comes after the window
        // has closed ends at the inert host.
        HostRef host(host_);
        QObject::connect(timer, &QTimer::timeout, timer, [host, id] {
            Event event;
            event.kind = EventKind::timer;
            event.id = id;
            host->deliver(event);
        });
    }
    // A negative time counts as 0, which fires whenever the event loop has nothing else to do. The
    // timer repeats until stop_timer or the window's end.
    timer->start(std::max(0, milliseconds));
}

// Can be called from the timer's own event, hence deleteLater. With the entry gone, the next
// start_timer for this number makes a new timer.
void Window::stop_timer(int id) {
    auto found = host_->timers.find(id);
    if (found == host_->timers.end()) return;
    found->second->stop();
    found->second->deleteLater();
    host_->timers.erase(found);
}

// ---- controls: any kind ----

bool Window::has_control(int id) const { return host_->control(id) != nullptr; }
ControlKind Window::control_kind(int id) const { return host_->kind(id); }

// Gives the numbers in rising order. Controls whose widget has been deleted are left out, and
// buddy numbers are not listed.
std::vector<int> Window::control_ids() const {
    std::vector<int> ids;
    for (const auto& [id, record] : host_->controls) {
        if (record.widget) ids.push_back(id);
    }
    return ids;
}

// childAt finds the innermost visible widget at the point, and control_of climbs from there to the
// numbered control. Bare client area gives 0.
int Window::control_at(int x, int y) const {
    if (!host_->client) return 0;
    QWidget* child = host_->client->childAt(x, y);
    return child ? host_->control_of(child) : 0;
}

void Window::set_text(int id, std::string_view text) {
    QString value = to_qt(text);
    // Has to come before the general lookup, which would return the same spin box for this number
    // and treat it as a plain widget.
    if (QSpinBox* up_down = up_down_of_buddy(host_, id)) {
        // The buddy box of an up-down shows its position: a number sets it, any other text
        // (a space while the up-down has nothing to offer) shows in place of the position.
        bool ok = false;
        int number = value.trimmed().toInt(&ok);
        // An empty text is ignored and the up-down keeps its position.
        if (!ok && value.isEmpty()) return;
        Quiet quiet(host_);
        // A spin box shows its special text only while it stands at its minimum, so other text
        // also moves the value there. With a range of 0 to 9, a space sets 0 and shows a blank; a
        // later "5" clears the special text and shows 5.
        up_down->setSpecialValueText(ok ? QString() : value);
        up_down->setValue(ok ? number : up_down->minimum());
        return;
    }
    QWidget* widget = host_->control(id);
    if (!widget) return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);  // text_changed follows, as for every change of an edit box
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        set_keyed_caption(label, value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The picture has taken the caption's place, so a new caption goes into the accessible
        // name. Set as text, it would appear beside the picture.
        if (!button->icon().isNull() && button->text().isEmpty()) button->setAccessibleName(value);
        else if (host_->dialog) set_keyed_caption(button, value);
        else button->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->isEditable()) combo->setEditText(value);
    } else {
        // None of the classes above matched: the text is kept as the widget's window title, where
        // text() looks for kinds it has no case for.
        widget->setWindowTitle(value);
    }
}

std::string Window::text(int id) const {
    if (QSpinBox* up_down = up_down_of_buddy(host_, id)) return from_qt(up_down->text());
    QWidget* widget = host_->control(id);
    if (!widget) return {};
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return from_qt(edit->text());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return from_qt(plain->toPlainText());
    // In a label the "&" marks an access key only while the label has a buddy. Without one it is
    // ordinary text and is returned as it stands.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return from_qt(label->buddy() ? plain_caption(label->text()) : label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A picture button keeps its caption as its name while the picture stands in its place.
        if (button->text().isEmpty() && !button->accessibleName().isEmpty()) return from_qt(button->accessibleName());
        // In a dialog the shown caption may hold an "&" added by set_keyed_caption, so the mark is
        // taken out before the program sees the text.
        return from_qt(host_->dialog ? plain_caption(button->text()) : button->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return from_qt(group->title());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return from_qt(combo->currentText());
    if (auto* up_down = qobject_cast<QSpinBox*>(widget)) return from_qt(up_down->text());
    return from_qt(widget->windowTitle());
}

void Window::enable(int id, bool enabled) {
    if (QWidget* widget = host_->control(id)) widget->setEnabled(enabled);
}

// Also false when the control itself is enabled but a parent, such as the whole window, is not.
bool Window::enabled(int id) const {
    QWidget* widget = host_->control(id);
    return widget && widget->isEnabled();
}

void Window::show(int id, bool visible) {
    if (QWidget* widget = host_->control(id)) widget->setVisible(visible);
}

// Asks whether the control was hidden, not whether it is on the screen, so controls of a window
// that has not been shown yet count as visible.
bool Window::visible(int id) const {
    QWidget* widget = host_->control(id);
    return widget && !widget->isHidden();
}

void Window::focus(int id) {
    if (QWidget* widget = host_->control(id)) widget->setFocus(Qt::OtherFocusReason);
}

// The focus belongs to the whole application, so it may lie in another window; control_of then
// climbs past all controls of this one and gives 0.
int Window::focused_control() const {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return 0;
    // Buddies are asked first: with the focus in an up-down's box the edit's number is returned,
    // where control_of would give the up-down's.
    for (const auto& [id, record] : host_->buddies) {
        if (record.widget && (record.widget == focused || record.widget->isAncestorOf(focused))) return id;
    }
    return host_->control_of(focused);
}

// The position is in client coordinates even when the control lies inside a group box or a tab
// page.
Rect Window::control_rect(int id) const {
    QWidget* widget = host_->control(id);
    if (!widget || !host_->client) return {};
    QPoint corner = widget->mapTo(host_->client.data(), QPoint(0, 0));
    return {corner.x(), corner.y(), widget->width(), widget->height()};
}

void Window::move_control(int id, const Rect& area) {
    QWidget* widget = host_->control(id);
    if (!widget) return;
    QPoint corner(area.x, area.y);
    // setGeometry counts from the parent, but `area` counts from the client. For a group box at
    // (10, 20), a target of (15, 30) becomes (5, 10) within the group. A control directly in the
    // client needs no change.
    if (widget->parentWidget() && widget->parentWidget() != host_->client.data() && host_->client)
        corner = widget->parentWidget()->mapFrom(host_->client.data(), corner);
    widget->setGeometry(corner.x(), corner.y(), area.width, area.height);
}

void Window::repaint_control(int id) {
    if (QWidget* widget = host_->control(id)) widget->repaint();
}

namespace {

void show_picture(QWidget* widget, const QImage& image) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setPixmap(QPixmap::fromImage(image));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        // The icon size is in logical pixels: an image of 64 by 64 device pixels at a ratio of 2
        // is shown at 32 by 32. The text is then emptied, the state by which set_text and text()
        // recognize a picture button.
        button->setIconSize(image.deviceIndependentSize().toSize());
        button->setText(QString());
    }
}

}  // namespace

void Window::set_picture(int id, int resource) {
    QWidget* widget = host_->control(id);
    if (!widget) return;
    QImage image = load_bitmap_resource(resource);
    // With no such resource the control keeps the picture or caption it has.
    if (image.isNull()) return;
    // On a HiDPI screen the picture is drawn at the device's resolution, at the same size.
    const qreal ratio = widget->devicePixelRatioF();
    if (ratio != 1) {
        // At a ratio of 1.5 a 32 by 32 picture is loaded at 48 by 48, and the ratio set below
        // makes it count as 32 by 32 again. If that load fails, the picture at its own size is
        // used.
        QImage sharp = load_bitmap_resource(resource, (QSizeF(image.size()) * ratio).toSize());
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(ratio);
            image = sharp;
        }
    }
    // A picture button keeps its caption as its name; the picture replaces it on screen.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Must happen before show_picture, which empties the text. On a second picture the text is
        // already empty, and the name kept from the first stays.
        if (!button->text().isEmpty()) button->setAccessibleName(button->text());
    }
    show_picture(widget, image);
}

void Window::set_picture(int id, int width, int height, const std::uint32_t* pixels) {
    QWidget* widget = host_->control(id);
    // `pixels` must hold width * height values, row by row from the top, with red, green and blue
    // in the low three bytes.
    if (!widget || width < 1 || height < 1 || !pixels) return;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // In a picture 4 wide, the pixel at x = 1, y = 2 is entry 9. The top byte is filled to
        // make it opaque, whatever the caller put there.
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | pixels[y * width + x];
    }
    show_picture(widget, image);
}

void Window::set_control_tooltip(int id, std::string_view text) {
    if (QWidget* widget = host_->control(id)) widget->setToolTip(to_qt(text));
}

void Window::set_description(std::string_view text) {
    // Screen readers hear of every change: only a new text is one.
    if (host_->client && host_->client->accessibleDescription() != to_qt(text))
        host_->client->setAccessibleDescription(to_qt(text));
}

// ---- buttons ----

void Window::set_checked(int id, bool checked) {
    auto* button = as<QAbstractButton>(host_, id);
    if (!button) return;
    Quiet quiet(host_);
    // Remembered so that only a button that was exclusive is made exclusive again; a check box
    // stays as it was.
    bool exclusive = button->autoExclusive();
    // An exclusive radio button cannot be unchecked directly.
    if (!checked && exclusive) button->setAutoExclusive(false);
    button->setChecked(checked);
    if (!checked && exclusive) button->setAutoExclusive(true);
}

bool Window::checked(int id) const {
    auto* button = as<QAbstractButton>(host_, id);
    return button && button->isChecked();
}

// Both ends of the range count, and numbers without a control are skipped. The others are
// unchecked one by one because automatic exclusion works only among buttons of the same parent.
// `id` is checked even if it lies outside the range.
void Window::check_radio(int first, int last, int id) {
    for (int other = first; other <= last; ++other) {
        if (other != id && has_control(other)) set_checked(other, false);
    }
    set_checked(id, true);
}

// Acts like a user's click: no Quiet scope is opened, so the button's signals go on to the
// procedure. A disabled button ignores it.
void Window::click(int id) {
    if (auto* button = as<QAbstractButton>(host_, id)) button->click();
}

// ---- edit boxes ----

void Window::set_text_limit(int id, int characters) {
    // A limit below 1 is raised to 1. A text longer than the new limit is cut.
    if (auto* edit = as<QLineEdit>(host_, id)) edit->setMaxLength(std::max(1, characters));
}

void Window::set_read_only(int id, bool read_only) {
    if (auto* edit = as<QLineEdit>(host_, id)) edit->setReadOnly(read_only);
    if (auto* plain = as<QPlainTextEdit>(host_, id)) plain->setReadOnly(read_only);
}

void Window::select_text(int id, int from, int to) {
    auto* edit = as<QLineEdit>(host_, id);
    // An editable combo box selects in its own edit line.
    if (auto* combo = as<QComboBox>(host_, id); !edit && combo) edit = combo->lineEdit();
    if (!edit) return;
    int length = static_cast<int>(edit->text().size());
    // A negative or too large end means the end of the text. With 5 characters, (0, -1) selects
    // all 5 and (3, 99) selects the last 2. `from` is then held between 0 and `to`, so the length
    // cannot be negative.
    if (to < 0 || to > length) to = length;
    from = std::clamp(from, 0, to);
    edit->setSelection(from, to - from);
}

void Window::set_caret(int id, int position) {
    if (auto* edit = as<QLineEdit>(host_, id)) edit->setCursorPosition(position);
}

int Window::caret(int id) const {
    auto* edit = as<QLineEdit>(host_, id);
    return edit ? edit->cursorPosition() : 0;
}

// Replaces the whole text instead of inserting at the caret. No Quiet scope is opened, so the
// change is reported as a user's typing would be.
void Window::type_text(int id, std::string_view text) {
    if (auto* edit = as<QLineEdit>(host_, id)) {
        edit->setText(to_qt(text));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    } else if (auto* plain = as<QPlainTextEdit>(host_, id)) {
        plain->setPlainText(to_qt(text));
    } else if (auto* combo = as<QComboBox>(host_, id)) {
        if (combo->isEditable()) combo->setEditText(to_qt(text));
    }
}

// ---- up-downs, sliders, progress bars ----

void Window::set_range(int id, int low, int high) {
    // The widget may be null, in which case every cast below gives null and nothing happens. Quiet
    // is needed because a narrower range can move the value, and that sends a change signal.
    QWidget* widget = host_->control(id);
    Quiet quiet(host_);
    if (auto* up_down = qobject_cast<QSpinBox*>(widget)) up_down->setRange(low, high);
    else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) slider->setRange(low, high);
    else if (auto* bar = qobject_cast<QProgressBar*>(widget)) change_bar(bar, [&] { bar->setRange(low, high); });
}

// The range has to be set first: an up-down or slider pulls a position outside its range to the
// nearest end, and a progress bar ignores it.
void Window::set_position(int id, int position) {
    QWidget* widget = host_->control(id);
    Quiet quiet(host_);
    if (auto* up_down = qobject_cast<QSpinBox*>(widget)) up_down->setValue(position);
    else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) slider->setValue(position);
    else if (auto* bar = qobject_cast<QProgressBar*>(widget)) change_bar(bar, [&] { bar->setValue(position); });
}

int Window::position(int id) const {
    QWidget* widget = host_->control(id);
    if (auto* up_down = qobject_cast<QSpinBox*>(widget)) return up_down->value();
    // The place of the thumb, which during a drag can be ahead of value() when the slider does not
    // track.
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) return slider->sliderPosition();
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) return bar->value();
    return 0;
}

int Window::range_low(int id) const {
    QWidget* widget = host_->control(id);
    if (auto* up_down = qobject_cast<QSpinBox*>(widget)) return up_down->minimum();
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) return slider->minimum();
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) return bar->minimum();
    return 0;
}

// For a scroll bar filled by set_scroll_bar this is the last place the thumb can reach, which is
// below the `high` given there when a page is longer than 1.
int Window::range_high(int id) const {
    QWidget* widget = host_->control(id);
    if (auto* up_down = qobject_cast<QSpinBox*>(widget)) return up_down->maximum();
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) return slider->maximum();
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) return bar->maximum();
    return 0;
}

// Sends its notifications, while set_position does not: it behaves as if the user had pressed the
// arrows. A negative number steps down.
void Window::step_up_down(int id, int steps) {
    if (auto* up_down = as<QSpinBox>(host_, id)) up_down->stepBy(steps);
}

// ---- combo boxes and list boxes ----

void Window::clear_items(int id) {
    Quiet quiet(host_);
    if (auto* combo = as<QComboBox>(host_, id)) combo->clear();
    if (auto* list = as<QListWidget>(host_, id)) list->clear();
}

// Returns the new item's index, or -1 when the control is neither a combo box nor a list box.
// Quiet matters even here, since the first item put into an empty combo box becomes the current
// one and signals a change.
int Window::add_item(int id, std::string_view text) {
    Quiet quiet(host_);
    if (auto* combo = as<QComboBox>(host_, id)) {
        combo->addItem(to_qt(text));
        return combo->count() - 1;
    }
    if (auto* list = as<QListWidget>(host_, id)) {
        list->addItem(to_qt(text));
        return list->count() - 1;
    }
    return -1;
}

int Window::item_count(int id) const {
    if (auto* combo = as<QComboBox>(host_, id)) return combo->count();
    if (auto* list = as<QListWidget>(host_, id)) return list->count();
    return 0;
}

std::string Window::item_text(int id, int index) const {
    if (auto* combo = as<QComboBox>(host_, id)) {
        return index >= 0 && index < combo->count() ? from_qt(combo->itemText(index)) : std::string();
    }
    if (auto* list = as<QListWidget>(host_, id)) {
        // item() gives nullptr for an index out of range, so no bounds test is needed.
        QListWidgetItem* item = list->item(index);
        return item ? from_qt(item->text()) : std::string();
    }
    return {};
}

void Window::select_item(int id, int index) {
    Quiet quiet(host_);
    if (auto* combo = as<QComboBox>(host_, id)) combo->setCurrentIndex(index);
    if (auto* list = as<QListWidget>(host_, id)) {
        // In a list the selection and the current row are separate things, so a negative index has
        // to clear both.
        if (index < 0) list->clearSelection();
        list->setCurrentRow(index);
    }
}

int Window::selected_item(int id) const {
    if (auto* combo = as<QComboBox>(host_, id)) return combo->currentIndex();
    if (auto* list = as<QListWidget>(host_, id)) {
        // Reads the selection and not the current row, since a list can have a current row with
        // nothing selected.
        QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }
    return -1;
}

void Window::show_dropdown(int id, bool shown) {
    auto* combo = as<QComboBox>(host_, id);
    if (!combo) return;
    if (shown) combo->showPopup();
    else combo->hidePopup();
}

// Acts as a user's choice would: the index is set quietly, so the change itself reports nothing,
// and then one notification is sent on purpose. The inner scopes must end before that, or the
// notification would be dropped as well.
void Window::pick_item(int id, int index) {
    if (auto* combo = as<QComboBox>(host_, id)) {
        {
            Quiet quiet(host_);
            combo->setCurrentIndex(index);
        }
        // setCurrentIndex does not send `activated`, which Qt keeps for choices by the user, so it
        // is sent by hand, even when the item was already the current one.
        emit combo->activated(index);
    } else if (auto* list = as<QListWidget>(host_, id)) {
        {
            Quiet quiet(host_);
            list->setCurrentRow(index);
        }
        host_->deliver_command(id, Notification::selection_changed, index);
    }
}

// ---- list views ----

namespace {

// Turns a row number into its item, with nullptr for a negative or too large one, so callers need
// only test the result.
QTreeWidgetItem* row_item(QTreeWidget* view, int row) {
    return row >= 0 && row < view->topLevelItemCount() ? view->topLevelItem(row) : nullptr;
}

}  // namespace

void Window::add_column(int id, std::string_view title, int width) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    // The count is kept in a property because a tree widget starts with one column of its own, so
    // columnCount() cannot tell no column from one. A missing property reads as 0, and the first
    // call then fills that column.
    int column = view->property("quorvane_columns").toInt();
    view->setColumnCount(column + 1);
    view->headerItem()->setText(column, to_qt(title));
    view->setColumnWidth(column, width);
    view->setProperty("quorvane_columns", column + 1);
}

int Window::column_count(int id) const {
    auto* view = as<QTreeWidget>(host_, id);
    return view ? view->property("quorvane_columns").toInt() : 0;
}

void Window::set_column_width(int id, int column, int width) {
    if (auto* view = as<QTreeWidget>(host_, id)) view->setColumnWidth(column, width);
}

int Window::column_width(int id, int column) const {
    auto* view = as<QTreeWidget>(host_, id);
    return view ? view->columnWidth(column) : 0;
}

void Window::widen_columns(int id) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    for (int column = 0; column < view->columnCount(); ++column) {
        // The old width is a lower limit: a column of 80 whose contents need 60 goes back to 80,
        // and one that needs 120 stays at 120.
        const int width = view->columnWidth(column);
        view->resizeColumnToContents(column);
        if (view->columnWidth(column) < width) view->setColumnWidth(column, width);
    }
}

// First gives each column the width of its contents, then divides the room left over among them.
// Without spare room the columns keep their content widths and may reach past the view.
void Window::share_columns(int id) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view || view->columnCount() == 0) return;
    std::vector<int> widths;
    int total = 0;
    for (int column = 0; column < view->columnCount(); ++column) {
        view->resizeColumnToContents(column);
        widths.push_back(view->columnWidth(column));
        total += widths.back();
    }
    // The room beside a vertical scroll bar, shown or not: more rows may come.
    const int room = view->maximumViewportSize().width() - view->verticalScrollBar()->sizeHint().width();
    // With 307 pixels of room and 200 used by 3 columns, 107 are spare: 35 for each, and the 2
    // left over go one each to the first two, so the widths add up to the room exactly.
    const int spare = std::max(0, room - total);
    const int columns = view->columnCount();
    for (int column = 0; column < columns; ++column)
        view->setColumnWidth(column, widths[column] + spare / columns + (column < spare % columns ? 1 : 0));
}

// Compares the width the cell asks for, margins included, with its column. An exact match fits; a
// missing row gives false.
bool Window::cell_fits(int id, int row, int column) const {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view || !row_item(view, row)) return false;
    const QModelIndex index = view->model()->index(row, column);
    return view->sizeHintForIndex(index).width() <= view->columnWidth(column);
}

void Window::clear_rows(int id) {
    Quiet quiet(host_);
    if (auto* view = as<QTreeWidget>(host_, id)) view->clear();
}

int Window::add_row(int id, const std::vector<std::string>& texts) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return -1;
    Quiet quiet(host_);
    // The item gets all its texts before it joins the view, which owns it from then on. Texts
    // beyond the last column are kept in the item but not shown.
    auto* item = new QTreeWidgetItem;
    for (std::size_t column = 0; column < texts.size(); ++column)
        item->setText(static_cast<int>(column), to_qt(texts[column]));
    view->addTopLevelItem(item);
    return view->topLevelItemCount() - 1;
}

void Window::delete_row(int id, int row) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    Quiet quiet(host_);
    // Taking the item out hands its ownership back, so it has to be deleted here. A row out of
    // range gives nullptr, and deleting that does nothing. The selection may move to another row,
    // which Quiet keeps from the procedure.
    delete view->takeTopLevelItem(row);
}

int Window::row_count(int id) const {
    auto* view = as<QTreeWidget>(host_, id);
    return view ? view->topLevelItemCount() : 0;
}

void Window::set_cell(int id, int row, int column, std::string_view text) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    if (QTreeWidgetItem* item = row_item(view, row)) item->setText(column, to_qt(text));
}

std::string Window::cell(int id, int row, int column) const {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return {};
    QTreeWidgetItem* item = row_item(view, row);
    return item ? from_qt(item->text(column)) : std::string();
}

// Sets both the current item, from which the keyboard moves on, and the selection. A row that does
// not exist leaves neither.
void Window::select_row(int id, int row) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    Quiet quiet(host_);
    view->clearSelection();
    QTreeWidgetItem* item = row_item(view, row);
    view->setCurrentItem(item);
    if (item) item->setSelected(true);
}

int Window::selected_row(int id) const {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return -1;
    QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? -1 : view->indexOfTopLevelItem(selected.first());
}

void Window::ensure_row_visible(int id, int row) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    if (QTreeWidgetItem* item = row_item(view, row)) view->scrollToItem(item);
}

// Counts in steps of the scroll bar, one per row while the view scrolls by items. Negative values
// go up, and the bar stops at its ends.
void Window::scroll_rows(int id, int lines) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->value() + lines);
}

int Window::top_row(int id) const {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return -1;
    // The point is counted from the viewport, which starts below the header, so this is the first
    // row shown. An empty list has no item there and gives -1.
    QTreeWidgetItem* item = view->itemAt(QPoint(1, 1));
    return item ? view->indexOfTopLevelItem(item) : -1;
}

Rect Window::row_rect(int id, int row) const {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view || !host_->client) return {};
    QTreeWidgetItem* item = row_item(view, row);
    if (!item) return {};
    QRect r = view->visualItemRect(item);
    // The item's rectangle is relative to the viewport, so it is mapped from there and not from
    // the view; otherwise the height of the header would be missing.
    QPoint corner = view->viewport()->mapTo(host_->client.data(), r.topLeft());
    return {corner.x(), corner.y(), r.width(), r.height()};
}

void Window::set_list_colors(int id, std::uint32_t text_rgb, std::uint32_t background_rgb) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    // The palette is changed as a copy and set back, so the list's other colours, such as those of
    // the selection, stay as they are.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, QColor::fromRgb(text_rgb));
    palette.setColor(QPalette::Base, QColor::fromRgb(background_rgb));
    view->setPalette(palette);
}

// Acts out a user's click: the selection is changed quietly and then the two notifications are
// sent in order, first the selection and then the click. Both go out even if the row was already
// selected, and a missing row clears the selection and is reported as -1.
void Window::click_row(int id, int row, bool double_click) {
    auto* view = as<QTreeWidget>(host_, id);
    if (!view) return;
    QTreeWidgetItem* item = row_item(view, row);
    {
        Quiet quiet(host_);
        view->clearSelection();
        view->setCurrentItem(item);
        if (item) item->setSelected(true);
    }
    host_->deliver_notify(id, Notification::list_selection_changed, item ? row : -1);
    // A double click sends only its own notification, with no single click before it. If the
    // procedure closed the window on the first notification, deliver drops this one.
    host_->deliver_notify(id, double_click ? Notification::list_double_clicked : Notification::list_clicked,
                          item ? row : -1);
}

// ---- tab controls ----

int Window::add_tab(int id, std::string_view text) {
    auto* tabs = as<QTabWidget>(host_, id);
    if (!tabs) return -1;
    Quiet quiet(host_);
    // An empty page, because a tab widget needs one for each tab; the tab widget owns it once it
    // is added. Quiet covers the first tab, which becomes the current one as it is added.
    auto* page = new QWidget;
    return tabs->addTab(page, host_->dialog ? keyed_tab_text(tabs, to_qt(text)) : to_qt(text));
}

int Window::tab_count(int id) const {
    auto* tabs = as<QTabWidget>(host_, id);
    return tabs ? tabs->count() : 0;
}

int Window::current_tab(int id) const {
    auto* tabs = as<QTabWidget>(host_, id);
    return tabs ? tabs->currentIndex() : -1;
}

// Opens no Quiet scope, so a change of tab made here is reported like one made by the user.
void Window::select_tab(int id, int index) {
    if (auto* tabs = as<QTabWidget>(host_, id)) tabs->setCurrentIndex(index);
}

// ---- scroll bars ----

void Window::set_scroll_bar(int id, int low, int high, int page, int position) {
    auto* bar = as<QScrollBar>(host_, id);
    if (!bar) return;
    Quiet quiet(host_);
    // A negative page counts as 0, and 0 is treated below as a thumb of length 1.
    page = std::max(0, page);
    // The thumb covers `page` of low..high, so its position ends at high - page + 1.
    int last = std::max(low, high - std::max(page, 1) + 1);
    // For 0 to 99 with a page of 10 the last position is 90, where the thumb covers 90 to 99. A
    // page of 0 gives 99. A page longer than the range would put the end below `low`, so it is
    // held at `low` and the bar cannot move.
    bar->setRange(low, last);
    bar->setPageStep(std::max(1, page));
    // Done after setRange, so the value is checked against the new range. `last` is at least
    // `low`, as std::clamp requires.
    bar->setValue(std::clamp(position, low, last));
}

int Window::scroll_position(int id) const {
    auto* bar = as<QScrollBar>(host_, id);
    return bar ? bar->sliderPosition() : 0;
}

// At least 1 after set_scroll_bar, even if the page given there was 0.
int Window::scroll_page(int id) const {
    auto* bar = as<QScrollBar>(host_, id);
    return bar ? bar->pageStep() : 0;
}
