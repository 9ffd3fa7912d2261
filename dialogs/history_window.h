#ifndef DIALOGS_HISTORY_WINDOW_H
#define DIALOGS_HISTORY_WINDOW_H

// The History window "Previous Entries": lists the entries of one kind for the entry
// dialog that opened it with its "History" button, and copies a chosen entry back into
// that dialog's edit boxes.

#include "history/entry_history.h"
#include "platform/window.h"

// Messages the History window sends to the dialog that opened it.
inline constexpr int kHistoryEmptyMessage = 1027;     // no entry of its kind is left: disable "History"
inline constexpr int kHistorySelectedMessage = 1124;  // copy the current entry into the edit boxes
inline constexpr int kHistoryButtonMessage = 1125;    // wparam 0: disable "History", 1: enable it

// The window's resources and its list view.
inline constexpr int kHistoryMenu = 118;
inline constexpr int kHistoryPopupMenu = 247;
inline constexpr int kHistoryListView = 1500;

// The window's commands (menu bar, right-click popup and keys).
namespace HistoryCommand {
inline constexpr int delete_item = 40021;
inline constexpr int find = 40022;
inline constexpr int find_next = 40023;
inline constexpr int delete_list = 40025;
inline constexpr int select = 40026;
inline constexpr int move_to_top = 40039;
inline constexpr int highlight_selected_item = 40119;
inline constexpr int load_original_list = 40138;
}  // namespace HistoryCommand

// The edit boxes of the requesting dialog that receive an entry (0: the dialog has none,
// e.g. the y boxes of the 2D dialog, or the formula box while it works on the second
// function). Registered every time the dialog's "History" button is pressed.
struct HistoryTargets {
    WindowHandle dialog;
    int x_begin = 0;
    int x_end = 0;
    int y_begin = 0;
    int y_end = 0;
    int formula = 0;
    bool second_function = false;  // the list shows and copies the formula only
};

// The kind the History window lists: 2D unless the equation / 3D function dialog is open,
// which sets it to its own kind while it is open.
extern EntryKind g_history_view_mode;

// Registers the targets and opens the History window, or brings it forward (with the
// focus on its list) when it is open for the same dialog and list. The window is owned by
// the requesting dialog, so that it takes input while that dialog runs modally, and goes
// with it. On Select it sends kHistorySelectedMessage with send_message, so the entry is
// copied before the window closes.
void open_history_window(const HistoryTargets& targets);
// Destroys the window when it is open (the requesting dialog closes).
void close_history_window();
bool history_window_open();
// The open window, nullptr while it is closed.
Window* history_window();
// The entry handed to the requesting dialog by Select (nullptr before the first Select).
// A copy: it stays valid when the entry is later deleted.
const HistoryEntry* history_current_entry();

#endif
