// The History window "Previous Entries" ("History Window Procedure"): one list view row
// per entry of the view mode's kind, in list order, and the commands that pick, delete,
// move, highlight, find and reload entries. Its mouse hook ("List Mouse Hook Procedure")
// scrolls the list while the left button drags over it.

#include "dialogs/history_window.h"

#include <iterator>
#include <string>
#include <vector>

#include "dialogs/main_window_commands.h"
#include "dialogs/text_find_dialog.h"
#include "history/entries_file.h"
#include "history/entries_folder.h"
#include "platform/cursor.h"
#include "platform/frame_window.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/mouse_hook.h"
#include "platform/post_message.h"

EntryKind g_history_view_mode = EntryKind::two_d;

namespace {

constexpr const char* kDeleteListQuestion = "ARE YOU SURE YOU WANT TO DELETE ENTIRE LIST?";
constexpr const char* kNotInList = "THIS ENTRY IS NOT INCLUDED IN THE LIST";
constexpr const char* kEndOfListQuestion = "END OF FILE HAS BEEN REACHED\nDO YOU WANT TO START FROM BEGINNING?";
constexpr const char* kNoEntriesFile = "UNABLE TO FIND A FILE CONTAINING ENTRIES TO THE PROGRAM";

constexpr int kList = kHistoryListView;
constexpr std::uint32_t kListTextColor = 0x000044;
constexpr std::uint32_t kListBackground = 0xEEEEFF;
constexpr int kRangeColumnWidth = 100;
constexpr int kDragStep = 10;     // pointer travel in pixels beyond which a drag scrolls one line
constexpr int kPopupOffset = 10;  // the right-click menu opens this far below the selected row
constexpr std::size_t kTargetTextLength = 99;

// Where "Find Next" goes on from: nothing found yet (or the search ran off the end), just
// after the entry of the last match, or from the head itself (the last match was the
// head entry and has been deleted).
enum class FindAt { none, after_entry, head };

struct HistoryWindowState {
    WindowHandle handle;
    HistoryTargets targets;
    EntryKind mode = EntryKind::two_d;
    int mouse_hook = 0;

    // The texts of the target controls, spaces removed (entries are kept without them).
    std::string x_begin, x_end, y_begin, y_end, formula;

    bool dragging = false;
    int drag_y = 0;  // where the pointer was at the last line scrolled

    FindAt find_at = FindAt::none;
    EntryHistory::Position find_entry;  // meaningful while find_at is after_entry
};

HistoryWindowState g_state;

// The entry Select handed to the dialog, kept as a copy: the dialog reads it after the
// window has gone, and the entry itself may be deleted later.
HistoryEntry g_current_entry;
bool g_has_current_entry = false;

// ---- helpers ----

// The open window, or nullptr. A window whose widgets went with the dialog that owned
// them is torn down here, so that the next "History" makes a new one.
Window* live_window() {
    Window* w = find_window(g_state.handle);
    if (w && !w->native_widget()) {
        w->destroy();
        return nullptr;
    }
    return w;
}

void tell_dialog(int message, std::intptr_t wparam = 0) { send_message(g_state.targets.dialog, message, wparam); }

bool shows_ranges() { return g_state.mode != EntryKind::two_d || !g_state.targets.second_function; }

void enable_row_commands(Window& w, bool enabled) {
    for (int command : {HistoryCommand::select, HistoryCommand::delete_item, HistoryCommand::move_to_top})
        menu_enable(w, command, enabled);
}

void clear_selection(Window& w) {
    w.select_row(kList, -1);
    enable_row_commands(w, false);
}

bool ask(Window& w, const char* text, const char* caption, BoxIcon icon, BoxButtons buttons) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.owner = &w;
    BoxResult result = show_message_box(request);
    return result == BoxResult::ok || result == BoxResult::yes;
}

std::string target_text(int control) {
    if (control == 0) return {};
    Window* dialog = find_window(g_state.targets.dialog);
    std::string text = dialog ? dialog->text(control) : std::string();
    std::erase(text, ' ');
    if (text.size() > kTargetTextLength) text.resize(kTargetTextLength);
    return text;
}

void read_targets() {
    const HistoryTargets& t = g_state.targets;
    g_state.x_begin = target_text(t.x_begin);
    g_state.x_end = target_text(t.x_end);
    bool has_y_boxes = t.y_begin != 0 || t.y_end != 0;
    g_state.y_begin = has_y_boxes ? target_text(t.y_begin) : "$";
    g_state.y_end = has_y_boxes ? target_text(t.y_end) : "$";
    g_state.formula = target_text(t.formula);
}

void update_highlight_command(Window& w) {
    menu_enable(w, HistoryCommand::highlight_selected_item, g_state.targets.formula != 0 && !g_state.formula.empty());
}

// ---- the list ----

void add_columns(Window& w) {
    w.add_column(kList, "Formula", kRangeColumnWidth);
    if (g_state.mode == EntryKind::two_d) {
        if (!shows_ranges()) return;
        for (const char* title : {"From", "To"}) w.add_column(kList, title, kRangeColumnWidth);
    } else {
        for (const char* title : {"X Beg", "X End", "Y Beg", "Y End"}) w.add_column(kList, title, kRangeColumnWidth);
    }
}

// The list view fills the client area; the columns share its width.
void size_list(Window& w, int width, int height) {
    w.move_control(kList, Rect{0, 0, width, height});
    if (g_state.mode != EntryKind::two_d) {
        w.set_column_width(kList, 0, width * 40 / 100);
        for (int column = 1; column <= 4; ++column) w.set_column_width(kList, column, width * 15 / 100);
    } else if (!shows_ranges()) {
        w.set_column_width(kList, 0, width);
    } else {
        w.set_column_width(kList, 0, width / 2);
        w.set_column_width(kList, 1, width / 4);
        w.set_column_width(kList, 2, width / 4);
    }
}

std::vector<std::string> row_texts(const HistoryEntry& entry) {
    if (g_state.mode != EntryKind::two_d)
        return {entry.formula, entry.x_begin, entry.x_end, entry.y_begin, entry.y_end};
    if (!shows_ranges()) return {entry.formula};
    return {entry.formula, entry.x_begin, entry.x_end};
}

void fill_list(Window& w) {
    w.clear_rows(kList);
    for (const HistoryEntry& entry : g_history.entries()) {
        if (entry.kind() == g_state.mode) w.add_row(kList, row_texts(entry));
    }
}

// The entry of the selected row, entries().end() when no row is selected.
EntryHistory::Position selected_entry(const Window& w) {
    return g_history.entry_at(g_history.visible_row_to_position(w.selected_row(kList), g_state.mode));
}

void select_entry_row(Window& w, EntryHistory::Position entry) {
    int row = g_history.position_to_visible_row(g_history.position_of(entry), g_state.mode);
    w.select_row(kList, row);
    w.ensure_row_visible(kList, row);
    enable_row_commands(w, true);
    w.focus(kList);
}

// ---- commands ----

void on_select(Window& w) {
    EntryHistory::Position entry = selected_entry(w);
    if (entry == g_history.entries().cend()) return;
    g_current_entry = *entry;
    g_has_current_entry = true;
    tell_dialog(kHistorySelectedMessage);
    w.destroy();
}

void on_delete_item(Window& w) {
    int row = w.selected_row(kList);
    EntryHistory::Position entry = selected_entry(w);
    if (entry == g_history.entries().cend()) return;
    w.delete_row(kList, row);
    // Find Next must not go on from an entry that is gone: it goes on from the one before.
    if (g_state.find_at == FindAt::after_entry && g_state.find_entry == entry) {
        if (entry == g_history.entries().cbegin()) g_state.find_at = FindAt::head;
        else g_state.find_entry = std::prev(entry);
    }
    if (g_history.remove_entry(entry)) tell_dialog(kHistoryEmptyMessage);
    clear_selection(w);
    menu_enable(w, HistoryCommand::load_original_list, true);
}

void on_delete_list(Window& w) {
    if (!ask(w, kDeleteListQuestion, "", BoxIcon::warning, BoxButtons::ok_cancel)) return;
    tell_dialog(kHistoryButtonMessage, 0);
    g_history.remove_kind(g_state.mode);
    g_state.find_at = FindAt::none;
    tell_dialog(kHistoryEmptyMessage);
    w.clear_rows(kList);
    enable_row_commands(w, false);
    menu_enable(w, HistoryCommand::load_original_list, true);
}

void on_move_to_top(Window& w) {
    int row = w.selected_row(kList);
    EntryHistory::Position entry = selected_entry(w);
    if (entry == g_history.entries().cend()) return;
    // The first row keeps its place; the command counts as a change all the same.
    if (row != 0) g_history.move_to_top(entry);
    else g_history.set_unsaved_changes(true);
    // The find position stays on its entry, which the move keeps valid.
    fill_list(w);
    enable_row_commands(w, false);
    menu_enable(w, HistoryCommand::load_original_list, true);
}

void on_highlight(Window& w) {
    read_targets();
    const EntryHistory::List& entries = g_history.entries();
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        if (entry->kind() != g_state.mode) continue;  // also passes over the other kind of x-y entry
        if (entry->x_begin == g_state.x_begin && entry->x_end == g_state.x_end && entry->y_begin == g_state.y_begin &&
            entry->formula == g_state.formula && (entry->y_begin == "$" || entry->y_end == g_state.y_end)) {
            select_entry_row(w, entry);
            return;
        }
    }
    ask(w, kNotInList, " ", BoxIcon::none, BoxButtons::ok);
}

void on_load_original_list(Window& w) {
    // Read into a list of its own first: without an entries file the list in memory stays.
    EntryHistory original;
    if (!load_entries(original, false, entries_folder())) {
        ask(w, kNoEntriesFile, "", BoxIcon::warning, BoxButtons::ok);
        return;
    }
    g_history.clear();
    for (const HistoryEntry& entry : original.entries()) {
        g_history.append_loaded_entry(entry.x_begin, entry.x_end, entry.y_begin, entry.y_end, entry.formula,
                                      entry.group_mark);
    }
    if (!original.damaged_file.empty()) g_history.damaged_file = original.damaged_file;
    g_state.find_at = FindAt::none;
    fill_list(w);
    menu_enable(w, HistoryCommand::load_original_list, false);
    tell_dialog(kHistoryButtonMessage, g_history.count(g_state.mode) > 0 ? 1 : 0);
    g_history.set_unsaved_changes(false);
    enable_row_commands(w, false);
}

bool ask_start_from_beginning(Window& w) {
    return ask(w, kEndOfListQuestion, kFindCaption, BoxIcon::question, BoxButtons::yes_no);
}

void on_find(Window& w) {
    WindowHandle handle = w.handle();
    std::intptr_t result = run_text_find_dialog(&w, w.selected_row(kList) >= 0, g_state.mode);
    if (!find_window(handle)) return;
    if (result == kTextFindCancelled) {
        menu_enable(w, HistoryCommand::find_next, false);
        clear_selection(w);
        return;
    }
    menu_enable(w, HistoryCommand::find_next, true);
    const EntryHistory::List& entries = g_history.entries();
    EntryHistory::Position from = entries.cbegin();
    if (result == kTextFoundFromSelection) {
        EntryHistory::Position selected = selected_entry(w);
        if (selected != entries.cend()) from = selected;
    }
    EntryHistory::Position match = find_text_match(g_history, from, g_state.mode, g_history.search_text);
    if (match == entries.cend()) {
        g_state.find_at = FindAt::none;
        if (!ask_start_from_beginning(w)) return;
        match = find_text_match(g_history, entries.cbegin(), g_state.mode, g_history.search_text);
        if (match == entries.cend()) {
            show_unable_to_find(&w);
            clear_selection(w);
            return;
        }
    }
    g_state.find_at = FindAt::after_entry;
    g_state.find_entry = match;
    select_entry_row(w, match);
}

void on_find_next(Window& w) {
    if (g_state.find_at == FindAt::none) {
        show_unable_to_find(&w);
        return;
    }
    const EntryHistory::List& entries = g_history.entries();
    EntryHistory::Position from = g_state.find_at == FindAt::head ? entries.cbegin() : std::next(g_state.find_entry);
    EntryHistory::Position match = find_text_match(g_history, from, g_state.mode, g_history.search_text);
    if (match == entries.cend()) {
        // The search has run off the end: only a fresh start from the head goes on.
        g_state.find_at = FindAt::none;
        if (!ask_start_from_beginning(w)) {
            clear_selection(w);
            return;
        }
        match = find_text_match(g_history, entries.cbegin(), g_state.mode, g_history.search_text);
        if (match == entries.cend()) {
            show_unable_to_find(&w);
            clear_selection(w);
            return;
        }
    }
    g_state.find_at = FindAt::after_entry;
    g_state.find_entry = match;
    select_entry_row(w, match);
}

void on_command(Window& w, int command) {
    switch (command) {
        case HistoryCommand::select: on_select(w); break;
        case HistoryCommand::delete_item: on_delete_item(w); break;
        case HistoryCommand::delete_list: on_delete_list(w); break;
        case HistoryCommand::move_to_top: on_move_to_top(w); break;
        case HistoryCommand::highlight_selected_item: on_highlight(w); break;
        case HistoryCommand::load_original_list: on_load_original_list(w); break;
        case HistoryCommand::find: on_find(w); break;
        case HistoryCommand::find_next: on_find_next(w); break;
        default: break;  // the shared accelerator table's other commands are not this window's
    }
}

// Keys go the way of their menu items, so a grayed item's key does nothing. Enter takes
// the selected row as Select does; Esc closes the window as its close box does.
void on_key(Window& w, int key, int buttons) {
    if (key == Key::function(3)) menu_choose(w, HistoryCommand::find_next);
    else if (key == Key::del) menu_choose(w, HistoryCommand::delete_item);
    else if (key == 'F' && (buttons & Buttons::control)) menu_choose(w, HistoryCommand::find);
    else if (key == Key::enter) menu_choose(w, HistoryCommand::select);
    else if (key == Key::escape) w.destroy();
}

void show_entry_popup(Window& w) {
    int row = w.selected_row(kList);
    if (row < 0) return;
    Rect area = w.row_rect(kList, row);
    int x = area.x;
    int y = area.y + kPopupOffset;
    w.client_to_screen(x, y);
    // The chosen command comes back to this procedure as a command event.
    show_popup_menu(w, kHistoryPopupMenu, 0, x, y, true);
}

void on_list_notify(Window& w, const Event& e) {
    switch (e.code) {
        case Notification::list_selection_changed: enable_row_commands(w, e.value >= 0); break;
        case Notification::list_clicked:
            if (w.selected_row(kList) >= 0) enable_row_commands(w, true);
            else clear_selection(w);
            break;
        case Notification::list_double_clicked: on_select(w); break;
        case Notification::list_right_clicked: show_entry_popup(w); break;
        case Notification::list_key_down: on_key(w, e.value, e.buttons); break;
        default: break;
    }
}

// ---- drag scrolling ----

void end_drag(int y) {
    g_state.dragging = false;
    g_state.drag_y = y;
    set_cursor(CursorShape::arrow);
}

void on_list_mouse(const MouseHookEvent& e) {
    Window* w = find_window(g_state.handle);
    if (!w) return;
    bool over_list = e.window == g_state.handle && e.control == kList && w->control_rect(kList).contains(e.x, e.y);
    if (!over_list) {
        // Only a drag of ours gives the cursor back; other windows keep their own.
        if (g_state.dragging) end_drag(g_state.drag_y);
        return;
    }
    switch (e.kind) {
        case EventKind::left_down:
            g_state.dragging = true;
            g_state.drag_y = e.y;
            set_cursor(CursorShape::hand);
            break;
        case EventKind::left_up: end_drag(e.y); break;
        case EventKind::mouse_move:
            if (!g_state.dragging) break;
            // Pulling the pointer down brings earlier rows into view, pushing it up later ones.
            if (e.y > g_state.drag_y + kDragStep) {
                w->scroll_rows(kList, -1);
                g_state.drag_y = e.y;
            } else if (e.y < g_state.drag_y - kDragStep) {
                w->scroll_rows(kList, 1);
                g_state.drag_y = e.y;
            }
            set_cursor(CursorShape::hand);
            break;
        default: break;
    }
}

// ---- the window ----

void on_create(Window& w) {
    g_state.handle = w.handle();
    w.create_control(ControlKind::list_view, kList, "", Rect{0, 0, w.client_width(), w.client_height()});
    w.set_list_colors(kList, kListTextColor, kListBackground);
    g_state.mouse_hook = install_mouse_hook("List Mouse Hook Procedure", on_list_mouse);
    add_columns(w);
    fill_list(w);
    read_targets();
    enable_row_commands(w, false);
    menu_enable(w, HistoryCommand::find_next, false);
    update_highlight_command(w);
    menu_enable(w, HistoryCommand::load_original_list, g_history.unsaved_changes());
    size_list(w, w.client_width(), w.client_height());
}

void on_destroy() {
    remove_mouse_hook(g_state.mouse_hook);
    if (g_state.dragging) set_cursor(CursorShape::arrow);
    g_state = HistoryWindowState{};
}

std::intptr_t history_window_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: on_create(w); break;
        case EventKind::size: size_list(w, e.width, e.height); break;
        case EventKind::set_focus: w.focus(kList); break;
        case EventKind::command: on_command(w, e.id); break;
        case EventKind::notify:
            if (e.id == kList) on_list_notify(w, e);
            break;
        case EventKind::key_down: on_key(w, e.value, e.buttons); break;
        case EventKind::destroy: on_destroy(); break;
        default: break;
    }
    return 0;
}

}  // namespace

void open_history_window(const HistoryTargets& targets) {
    if (Window* w = live_window()) {
        bool same_list = targets.dialog == g_state.targets.dialog &&
                         targets.second_function == g_state.targets.second_function &&
                         g_history_view_mode == g_state.mode;
        if (same_list) {
            g_state.targets = targets;
            read_targets();
            update_highlight_command(*w);
            w->bring_to_front();
            w->focus(kList);
            return;
        }
        w->destroy();  // a window made for another list
    }
    g_state = HistoryWindowState{};
    g_state.targets = targets;
    g_state.mode = g_history_view_mode;

    FrameWindowSpec spec;
    spec.title = "Previous Entries";
    spec.procedure = history_window_procedure;
    spec.procedure_name = "History Window Procedure";
    spec.menu = kHistoryMenu;
    spec.accelerators = kAcceleratorTable;
    spec.icon = kProgramIcon;
    // Owned by the requesting dialog: the toolkit blocks every window outside a modal
    // dialog's own, so an unowned window could not be used while the dialog runs.
    spec.owner = find_window(targets.dialog);
    Window* w = create_frame_window(spec);
    if (!w) return;
    w->bring_to_front();
    w->focus(kList);
}

void close_history_window() {
    if (Window* w = find_window(g_state.handle)) w->destroy();
}

bool history_window_open() { return live_window() != nullptr; }

Window* history_window() { return live_window(); }

const HistoryEntry* history_current_entry() { return g_has_current_entry ? &g_current_entry : nullptr; }
