/*
 * Asks for a text and closes with a found result only when some history entry of the mode contains
 * it. The procedure passes the Find button to on_find, which runs find_text_match over the list; a
 * miss shows the message and keeps the dialog open. Selecting rows is left to the caller, which
 * learns the starting point from the result and the text from g_history.search_text.
 */
#include "dialogs/text_find_dialog.h"

#include <string>

#include "platform/dialog.h"
#include "platform/message_box.h"

bool is_text_match(const HistoryEntry& entry, EntryKind mode, std::string_view text) {
    // std::string::find reports an empty text at position 0, so without the first test an empty
    // text would match each entry of the mode.
    return !text.empty() && entry.kind() == mode && entry.formula.find(text) != std::string::npos;
}

EntryHistory::Position find_text_match(const EntryHistory& history, EntryHistory::Position from, EntryKind mode,
                                       std::string_view text) {
    // `from` has to be a position in this same list; when it is already the end, the end comes
    // back at once.
    EntryHistory::Position end = history.entries().cend();
    while (from != end && !is_text_match(*from, mode, text)) ++from;
    return from;
}

void show_unable_to_find(Window* owner) {
    MessageBoxRequest request;
    request.text = kUnableToFindString;
    request.caption = kFindCaption;
    request.icon = BoxIcon::warning;
    request.buttons = BoxButtons::ok;
    request.owner = owner;
    show_message_box(request);
}

namespace {

// The combo box lists the search history newest first.
void fill_find_what(Window& w) {
    w.clear_items(TextFind::find_what);
    g_history.search_history.for_each_newest_first(
        [&w](const std::string& text) { w.add_item(TextFind::find_what, text); });
    // The box starts empty, as a drop-down box does before the user picks a string.
    w.select_item(TextFind::find_what, -1);
    w.set_text(TextFind::find_what, "");
}

void on_find(Window& w, EntryKind mode) {
    std::string text = w.text(TextFind::find_what).substr(0, kMaxEntryTextLength);
    if (text.empty()) return;
    // Stored ahead of the search, so it holds the typed text even when the message below appears.
    g_history.search_text = text;
    const EntryHistory::List& entries = g_history.entries();
    // The search starts at the first entry whichever radio button is checked, so
    // kTextFoundFromSelection does not promise a match after the selected row.
    if (find_text_match(g_history, entries.cbegin(), mode, text) == entries.cend()) {
        show_unable_to_find(&w);
        w.select_text(TextFind::find_what);
        w.focus(TextFind::find_what);
        return;
    }
    // Only a text that was found is remembered; one already stored is not stored twice.
    g_history.search_history.remember(text);
    w.end_dialog(w.checked(TextFind::from_beginning) ? kTextFoundFromBeginning : kTextFoundFromSelection);
}

std::intptr_t text_find_dialog_procedure(Window& w, const Event& e, EntryKind mode) {
    switch (e.kind) {
        case EventKind::init:
            // lparam is run_text_find_dialog's row_selected, passed as 1 or 0.
            w.enable(TextFind::from_selection, e.lparam != 0);
            w.check_radio(TextFind::from_beginning, TextFind::from_selection, TextFind::from_beginning);
            fill_find_what(w);
            w.focus(TextFind::find_what);
            return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            if (e.id == TextFind::find) on_find(w, mode);
            else if (e.id == kCancel) w.end_dialog(kTextFindCancelled);
            return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t run_text_find_dialog(Window* owner, bool row_selected, EntryKind mode) {
    std::intptr_t result = run_dialog(
        kTextFindDialog, [mode](Window& w, const Event& e) { return text_find_dialog_procedure(w, e, mode); },
        "Text Find Dialog Procedure", owner, row_selected ? 1 : 0);
    // A missing template counts as Cancel.
    return result == kTextFoundFromBeginning || result == kTextFoundFromSelection ? result : kTextFindCancelled;
}
