#ifndef PLATFORM_WINDOW_H
#define PLATFORM_WINDOW_H

// Windows and dialogs of the program, one procedure each.
//
// Every top-level window and every dialog is run by one host (window_qt.cpp) that turns
// what happens to it into Events and hands them to the window's procedure, a plain
// function that switches on the event kind and on the command or control number:
//
//     std::intptr_t two_d_dialog_procedure(Window& w, const Event& e) {
//         switch (e.kind) {
//             case EventKind::init: ...; return 1;
//             case EventKind::command:
//                 if (e.id == kOk && e.code == Notification::clicked) ...
//         }
//         return 0;
//     }
//
// Controls are addressed by their number: in a dialog, the integer property `id` that
// every control of its template (resources/dialogs/<number>_<name>.ui) carries; in a
// frame window, the number given to create_control. Buttons, menu items, accelerators and
// toolbar buttons all send `command` events with their number.
//
// Procedures run inside the guard (set_procedure_guard below; the shell installs the one
// that reports faults and restarts the program) under the name given when the window was
// created. Everything here is for the user-interface thread only; other threads reach a
// window through post_message (platform/post_message.h) with its WindowHandle.
//
// Dialogs are opened through platform/dialog.h, frame windows through
// platform/frame_window.h; menus and the toolbar of a frame window are in platform/menu.h
// and platform/toolbar.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class Surface;
class Window;

// The standard buttons of a dialog template.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// A window that exists or existed; handles are never reused, so a message to a closed
// window finds nothing and is dropped. Value 0 is no window.
struct WindowHandle {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(WindowHandle a, WindowHandle b) { return a.value == b.value; }
};

enum class EventKind : std::uint8_t {
    init,          // before a dialog is first shown, after a frame window is created; lparam: creation parameter
    command,       // a button, menu item, accelerator or toolbar button: id and code
    notify,        // a control's notification with a value: up-down, list view, tab control
    scroll,        // a slider or a scroll bar moved: id, scroll code, value = position
    timer,         // id: the timer number
    user,          // a program message (post_message, send_message): id = number, wparam, lparam
    help,          // F1: id = the control with the focus, 0 for the window itself
    context_menu,  // right click or the menu key: id = the control under the pointer (0: none), x, y on the screen
    paint,         // draw into e.surface (the window's client area) or a canvas control (id)
    mouse_move,    // x, y in client coordinates; buttons held; id = the control under the pointer (0: none)
    left_down,
    left_up,
    left_double_click,
    right_down,
    right_up,
    wheel,           // wheel_delta (vertical) and wheel_delta_x: 120 per notch, positive away
                     // from the user and to the left; a touchpad sends small parts of a notch
    size,            // the client area has a new width and height
    set_focus,       // the window became the active one
    close,           // the close box; return nonzero when handled (else a frame window is destroyed)
    destroy,         // the window is going away; its controls still exist
    display_change,  // the screen's size changed
    system_command,  // the window manager changed the window's state: system; return nonzero to undo it
    tooltip_text,    // the toolbar asks for the tooltip of button id: write it to *e.reply
    key_down,        // a key pressed in the window (not in an edit box): value = key (Key constants)
};

enum class Notification : std::uint8_t {
    none,
    clicked,            // button, check box, radio button: by the user or by click()
    text_changed,       // edit box: every change, also by set_text (as the desktop platforms do)
    focus_gained,       // edit box
    focus_lost,         // edit box
    selection_changed,  // combo box or list box: the user picked another item (value = index)
    double_clicked,     // list box item (value = index)
    dropdown,           // combo box list opened
    updown_changed,     // notify: up-down position changed, value = new position, wparam = step (+1/-1)
    list_clicked,       // notify: list view left click, value = row (-1: none)
    list_double_clicked,
    list_right_clicked,
    list_selection_changed,  // notify: value = the selected row (-1: none)
    list_key_down,           // notify: value = key (Key constants)
    tab_changed,             // notify: value = the new tab index
};

enum class ScrollCode : std::uint8_t {
    line_up,  // also line left
    line_down,
    page_up,
    page_down,
    thumb_track,     // the thumb is being dragged; value = its position
    thumb_position,  // the thumb was released; value = its position
    top,
    bottom,
    end_scroll,  // the end of a scroll action (scroll bars) or of a drag (sliders)
    changed,     // a slider moved by keyboard or click; value = the new position
};

enum class SystemCommand : std::uint8_t { minimize, maximize, restore };

// Keys reported by key_down and list_key_down (in Event::value; the Ctrl and Shift keys
// held are in Event::buttons). Letters and digits are their upper-case character ('F',
// '3'); other keys (Ctrl or Shift pressed alone, for one) are not reported.
namespace Key {
inline constexpr int backspace = 0x08;
inline constexpr int tab = 0x09;
inline constexpr int enter = 0x0D;
inline constexpr int escape = 0x1B;
inline constexpr int space = 0x20;
inline constexpr int del = 0x7F;
inline constexpr int insert = 0x120;
inline constexpr int page_up = 0x121;
inline constexpr int page_down = 0x122;
inline constexpr int end = 0x123;
inline constexpr int home = 0x124;
inline constexpr int left = 0x125;
inline constexpr int up = 0x126;
inline constexpr int right = 0x127;
inline constexpr int down = 0x128;
// F1 is function(1), up to function(12).
constexpr int function(int n) { return 0x130 + n; }
}  // namespace Key

// Mouse buttons and modifier keys held, in Event::buttons.
namespace Buttons {
inline constexpr int left = 1;
inline constexpr int right = 2;
inline constexpr int middle = 4;
inline constexpr int shift = 8;
inline constexpr int control = 16;
}  // namespace Buttons

struct Event {
    EventKind kind = EventKind::init;
    int id = 0;
    Notification code = Notification::none;
    ScrollCode scroll = ScrollCode::changed;
    SystemCommand system = SystemCommand::restore;
    std::intptr_t wparam = 0;
    std::intptr_t lparam = 0;
    int value = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int buttons = 0;
    int wheel_delta = 0;
    int wheel_delta_x = 0;
    Surface* surface = nullptr;    // paint
    std::string* reply = nullptr;  // tooltip_text
};

using Procedure = std::function<std::intptr_t(Window&, const Event&)>;

// The guard every procedure, hook and filter runs in: it calls body and returns its result,
// or reports the fault under `name`. Without a guard installed the body is called directly.
using ProcedureGuard = std::function<std::intptr_t(const char* name, const std::function<std::intptr_t()>& body)>;
void set_procedure_guard(ProcedureGuard guard);
// Runs body under the guard; for code of the platform layer and hooks outside procedures.
std::intptr_t run_guarded(const char* name, const std::function<std::intptr_t()>& body);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// The kinds of control a template or create_control can hold. A template names them by
// their toolkit classes: QLineEdit and QPlainTextEdit (edit), QLabel (static, text or
// picture), QPushButton, QCheckBox, QRadioButton, QGroupBox, QComboBox, QListWidget (list
// box), QTreeWidget (list view), QSpinBox (up-down, with the integer property `buddy`
// naming its edit box's number), QSlider, QProgressBar, QTabWidget (tab control) and
// QFrame or QWidget (canvas: drawn by the procedure through paint events with its id).
enum class ControlKind : std::uint8_t {
    edit,
    static_text,
    button,
    picture_button,  // a push button showing a bitmap resource instead of its text
    check_box,
    radio,
    group_box,
    combo_box,
    list_box,
    list_view,
    up_down,
    slider,
    progress_bar,
    tab_control,
    canvas,
    vertical_scroll_bar,
    horizontal_scroll_bar,
};

// One window or dialog. Procedures get it by reference; it stays valid until its destroy
// event has been handled. Every control function takes the control number and does
// nothing (or returns an empty value) when the window has no such control.
class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowHandle handle() const;
    // The dialog template's number, 0 for a frame window.
    int template_number() const;
    // The procedure's name in error reports.
    const char* procedure_name() const;
    // The creation parameter (also in the init event's lparam).
    std::intptr_t parameter() const;
    // One pointer of the owner's choosing, kept with the window.
    void* user_data() const;
    void set_user_data(void* data);
    bool is_dialog() const;
    bool is_modal() const;

    // The window itself.
    void set_title(std::string_view title);
    std::string title() const;
    void show_window(bool visible);
    bool window_visible() const;
    void show_maximized();
    void show_normal();
    bool is_maximized() const;
    bool is_minimized() const;
    void enable_window(bool enabled);
    bool window_enabled() const;
    void bring_to_front();  // also gives it the focus
    bool is_active() const;
    int client_width() const;
    int client_height() const;
    Rect frame_rect() const;  // on the screen, frame included
    // Converts between client-area and screen coordinates.
    void client_to_screen(int& x, int& y) const;
    void screen_to_client(int& x, int& y) const;
    void move_window(int x, int y, int width, int height);
    // Hides or shows the frame's minimize, maximize and close buttons.
    void set_frame_buttons(bool minimize, bool maximize, bool close);
    // Repaint requests: the whole client area, or a rectangle of it. The paint event follows
    // from the event loop; repaint_now paints at once. With `erase` the area is filled white
    // before the procedure paints it; otherwise it keeps the pixels of the last paint (the
    // client area of a frame window remembers what was drawn, as a screen does).
    void invalidate(bool erase = false);
    void invalidate(const Rect& area, bool erase = false);
    void repaint_now();
    void repaint_now(const Rect& area);
    // The colour of a client-area pixel as last painted (0x00RRGGBB), -1 outside.
    std::int64_t pixel(int x, int y) const;
    // Draws straight onto the client area outside a paint event (the rubber band of a
    // selection): the surface holds the client's pixels as last painted, and what is drawn
    // is shown without a paint event. The next paint the procedure is asked for (invalidate,
    // or the window uncovered) draws over it.
    void draw_now(const std::function<void(Surface&)>& draw);
    // Ends a modal dialog with `result` (run_dialog returns it) or destroys a modeless
    // dialog or frame window. Safe to call from the window's own procedure.
    void end_dialog(std::intptr_t result);
    void destroy();
    void* native_widget() const;  // the QWidget, for the platform layer's own files

    // Timers: a timer event with `id` every `milliseconds` until stopped (or the window
    // goes away). Starting a running id restarts it with the new interval.
    void start_timer(int id, int milliseconds);
    void stop_timer(int id);

    // Controls of a frame window (dialogs get theirs from the template). `resource` is the
    // bitmap number of a picture button. Returns false when the number is taken.
    bool create_control(ControlKind kind, int id, std::string_view text, const Rect& area, int resource = 0);
    bool has_control(int id) const;
    ControlKind control_kind(int id) const;
    std::vector<int> control_ids() const;
    // The control under a client-area point, 0 when none.
    int control_at(int x, int y) const;

    // Any control.
    void set_text(int id, std::string_view text);
    std::string text(int id) const;
    void enable(int id, bool enabled);
    bool enabled(int id) const;
    void show(int id, bool visible);
    bool visible(int id) const;
    void focus(int id);
    int focused_control() const;      // 0 when the focus is elsewhere
    Rect control_rect(int id) const;  // in client coordinates
    void move_control(int id, const Rect& area);
    void repaint_control(int id);
    // Replaces a static's or a picture button's picture (bitmap resource number), or sets
    // it from 32-bit pixels (0x00RRGGBB, rows top first).
    void set_picture(int id, int resource);
    void set_picture(int id, int width, int height, const std::uint32_t* pixels);
    // The colour of a canvas control's pixel as last painted (0x00RRGGBB), -1 outside.
    std::int64_t control_pixel(int id, int x, int y) const;
    // The hover text the toolkit shows for a control.
    void set_control_tooltip(int id, std::string_view text);
    // What screen readers say of the window's client area beside its name (the graph's
    // title line, for one).
    void set_description(std::string_view text);

    // Buttons, check boxes, radio buttons.
    void set_checked(int id, bool checked);
    bool checked(int id) const;
    // Checks `id` and unchecks every other radio button numbered first..last.
    void check_radio(int first, int last, int id);
    // Presses a button as the user would: the clicked command follows (when enabled).
    void click(int id);

    // Edit boxes.
    void set_text_limit(int id, int characters);
    void set_read_only(int id, bool read_only);
    void select_text(int id, int from = 0, int to = -1);  // -1: to the end
    void set_caret(int id, int position);
    int caret(int id) const;
    // Types into an edit box as the user would (replacing its text): text_changed follows.
    void type_text(int id, std::string_view text);

    // Up-downs (with their buddy edit box, which shows the position, or a text that is no
    // number set with set_text on the buddy) and sliders.
    void set_range(int id, int low, int high);
    void set_position(int id, int position);
    int position(int id) const;
    int range_low(int id) const;
    int range_high(int id) const;
    // Steps an up-down as its arrows do; the updown_changed notification follows.
    void step_up_down(int id, int steps);

    // Progress bars (also set_range and set_position).

    // Combo boxes and list boxes. add_item returns the new index or -1 when refused.
    void clear_items(int id);
    int add_item(int id, std::string_view text);
    int item_count(int id) const;
    std::string item_text(int id, int index) const;
    void select_item(int id, int index);  // -1: none
    int selected_item(int id) const;
    void show_dropdown(int id, bool shown);
    // Picks an item as the user would: the selection_changed command follows.
    void pick_item(int id, int index);

    // List views (report style, single selection).
    void add_column(int id, std::string_view title, int width);
    int column_count(int id) const;
    void set_column_width(int id, int column, int width);
    int column_width(int id, int column) const;
    // Widens every column that is too narrow for its title or one of its cells, so that no
    // text is cut off; a column wide enough keeps its width.
    void widen_columns(int id);
    // Shares the list's width among its columns: each as wide as its widest text (title or
    // cell), the room left shared evenly, so that texts that fit side by side are all read
    // without scrolling; texts wider than the list keep their widths (the list scrolls).
    void share_columns(int id);
    // The cell's whole text fits its column (a cut-off text ends in "...").
    bool cell_fits(int id, int row, int column) const;
    void clear_rows(int id);
    int add_row(int id, const std::vector<std::string>& texts);  // returns the row
    void delete_row(int id, int row);
    int row_count(int id) const;
    void set_cell(int id, int row, int column, std::string_view text);
    std::string cell(int id, int row, int column) const;
    void select_row(int id, int row);  // -1: none
    int selected_row(int id) const;
    void ensure_row_visible(int id, int row);
    void scroll_rows(int id, int lines);  // positive: down
    int top_row(int id) const;
    Rect row_rect(int id, int row) const;  // in client coordinates
    void set_list_colors(int id, std::uint32_t text_rgb, std::uint32_t background_rgb);
    // Clicks a row as the user would: list_clicked (and list_selection_changed) follow.
    void click_row(int id, int row, bool double_click = false);

    // Tab controls. Pages are modeless dialogs created with this window and tab control as
    // their host (platform/dialog.h).
    int add_tab(int id, std::string_view text);
    int tab_count(int id) const;
    int current_tab(int id) const;
    void select_tab(int id, int index);  // tab_changed follows as for the user

    // Scroll bars.
    void set_scroll_bar(int id, int low, int high, int page, int position);
    int scroll_position(int id) const;
    int scroll_page(int id) const;

    struct Host;  // window_qt.cpp
    explicit Window(Host* host);
    ~Window();
    Host* host() const { return host_; }

private:
    Host* host_;
};

// The window with this handle, or nullptr when it is closed.
Window* find_window(WindowHandle handle);

// Every open window and dialog, in the order they were created.
std::vector<Window*> open_windows();

// Hides every top-level window (the error report does so before it shows itself).
void hide_all_windows();

#endif
