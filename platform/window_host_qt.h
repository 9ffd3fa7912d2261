#ifndef PLATFORM_WINDOW_HOST_QT_H
#define PLATFORM_WINDOW_HOST_QT_H

// The inside of a window host, shared by the platform layer's own _qt.cpp files (windows,
// dialogs, menus, the toolbar, hooks). Nothing outside platform/ includes this.

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSet>
#include <QShortcut>
#include <QSizeF>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class QAbstractButton;
class QKeyEvent;
class QAbstractSlider;
class QPainter;
class QTabWidget;

struct ControlRecord {
    QPointer<QWidget> widget;
    ControlKind kind = ControlKind::static_text;
    int buddy_of = 0;  // an edit box that is the text of this up-down
};

struct Window::Host {
    explicit Host(std::string procedure_name);
    ~Host();

    Window window{this};
    WindowHandle handle;
    std::string name;
    Procedure procedure;
    int template_number = 0;
    std::intptr_t parameter = 0;
    void* user_data = nullptr;
    bool dialog = false;
    bool modal = false;
    bool destroying = false;
    bool ended = false;        // end_dialog was called on a modal dialog
    std::intptr_t result = 0;  // of a modal dialog

    QPointer<QWidget> top;     // the top-level widget (or the embedded page of a tab)
    QPointer<QWidget> client;  // where controls live and client coordinates start
    std::map<int, ControlRecord> controls;
    std::map<int, ControlRecord> buddies;  // edit numbers that stand for an up-down's text
    std::map<int, QTimer*> timers;
    int quiet = 0;  // above 0 while the program itself changes a control: no notifications

    // The client area's pixels as last painted (frame windows).
    QImage backing;
    QRect erase_pending;
    // Since the last paint: the parts asked to be repainted (the procedure draws them),
    // and the parts draw_now drew into the backing (they are only shown).
    QRegion paint_requested;
    QRegion drawn_now;
    std::map<int, QImage> canvas_backing;  // the pixels of each canvas control

    // Menu bar and accelerators of a frame window.
    QMenuBar* menu_bar = nullptr;
    std::vector<QMenu*> top_menus;                // by position; nullptr for a top-level command
    std::vector<QAction*> top_actions;            // by position
    std::map<int, QAction*> menu_items;           // by command
    std::map<int, std::string> accelerator_keys;  // command -> key text (tests)
    std::vector<QShortcut*> shortcuts;

    // The toolbar of a frame window.
    QToolBar* toolbar = nullptr;
    std::vector<int> toolbar_entries;  // commands in order, 0 for a separator
    std::map<int, QAction*> toolbar_actions;
    std::map<int, bool> toolbar_checks;

    // Runs the procedure under the guard; returns 0 once the window is being torn down.
    std::intptr_t deliver(const Event& event);
    std::intptr_t deliver_command(int id, Notification code, int value = 0);
    std::intptr_t deliver_notify(int id, Notification code, int value, std::intptr_t wparam = 0);

    QWidget* control(int id) const;
    ControlKind kind(int id) const;
    void add_control(int id, QWidget* widget, ControlKind kind);
    // Finds the controls of a template by their `id` property and wires their signals.
    void adopt_template_controls();
    // The number of the control a widget belongs to (a widget or one of its parents), 0 none.
    int control_of(const QWidget* widget) const;

    // Tears the window down: the destroy event, timers, the registry; the widget is deleted
    // once control returns to the event loop.
    void tear_down();
};

// A window's host as its widgets' signals, filters and event handlers reach it: through
// its handle. Once the window has gone (while its widgets are still being deleted), the
// reference finds an inert host that ignores everything, so no signal touches a host
// that is gone.
class HostRef {
public:
    HostRef() = default;  // refers to no window
    explicit HostRef(Window::Host* host);
    Window::Host* operator->() const { return get(); }
    Window::Host* get() const;
    WindowHandle handle() const { return handle_; }
    // True while the window exists.
    explicit operator bool() const;

private:
    WindowHandle handle_;
};

// The mouse buttons and modifier keys held, as Event::buttons gives them.
int buttons_held(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers);

// Lets the procedure paint `area` of a window or canvas (control `id`, 0 for the window
// itself) into its backing image, then shows that part of the image on `target`: the
// backing keeps what was painted, as a screen does, so pixels can be read back.
void paint_through_backing(Window::Host* host, QWidget* target, QImage& backing, const QRect& area, int id);
// Shows `area` (logical pixels) of a backing store, which may hold device pixels.
void show_backing(QPainter& painter, const QImage& backing, const QRect& area);

// The host of a widget (the widget itself or the window it lies in), nullptr when none.
Window::Host* host_of_widget(const QWidget* widget);
// Registers a new host and gives it its handle.
void register_host(Window::Host* host);

// Makes the object posted messages go to; called once by the start-up.
void ensure_message_dispatcher();

// Qt strings from the program's UTF-8 and back.
QString to_qt(std::string_view text);
std::string from_qt(const QString& text);

// The program's key number of a toolkit key event (Key constants), and the buttons and
// modifiers of the event as Buttons flags.
int key_of(const QKeyEvent* event);
int modifiers_of(const QKeyEvent* event);

// A button of a frame or dialog that was made by the platform layer and sends `command`.
void wire_button(Window::Host* host, QAbstractButton* button, int id);
void wire_slider(Window::Host* host, QAbstractSlider* slider, int id);

// Loads a bitmap resource (resources/bitmaps/<number>_<name>.svg|png|xpm) at its own size
// or scaled to the given one. Null when there is none.
QImage load_bitmap_resource(int number, QSize size = QSize());
// A window icon from a bitmap resource, drawn at every size a title bar or a window list
// asks for, so none is scaled. Null when there is none.
QIcon load_icon_resource(int number);
// Access keys (access_keys_qt.cpp): the caption without its "&" mark, the key a shown
// caption marks (null when none), and the caption marked with `wanted` when it has that
// letter free, else with the first free one (none when it has no free letter); the key
// chosen goes into `taken`.
QString plain_caption(const QString& text);
QChar access_key(const QString& text);
QString with_access_key(const QString& caption, QSet<QChar>& taken, QChar wanted = {});

// The frame of every dialog and message box: a title and a close button, neither minimize
// nor maximize (the window manager offers what the flags name once they are customized).
inline constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Labels and keys of a dialog (dialog_labels_qt.cpp): makes each label the buddy of the
// box it stands beside, names every control for screen readers and gives buttons and
// labels unique access keys; a caption set later by the program keeps its key.
void label_dialog_controls(QWidget* dialog);
void set_keyed_caption(QWidget* control, const QString& caption);
// A new tab's text with an access key of its own in its dialog.
QString keyed_tab_text(QTabWidget* tabs, const QString& text);

// Dialog units (dialog_units_qt.cpp): the pixels of one horizontal unit times 4 and of
// one vertical unit times 8 for a font, a rectangle in units in pixels, and the templates'
// widgets moved from the units they were loaded in to pixels of the dialog's font.
QSizeF dialog_base_units(const QFont& font);
QRect dialog_units_to_pixels(const QRect& units, const QSizeF& base);
void convert_dialog_units(QWidget* dialog, const QList<QWidget*>& template_widgets);

// The path of a resource file "<folder>/<number>_*" in the program's resources, "" none.
QString resource_path(const char* folder, int number);

#endif
