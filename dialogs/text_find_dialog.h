#ifndef DIALOGS_TEXT_FIND_DIALOG_H
#define DIALOGS_TEXT_FIND_DIALOG_H

// The Text Find dialog ("Text Find Dialog Procedure") of the History window: asks for a
// piece of formula text, offers the search history newest first, and remembers a text
// once it has been found. The History window then selects the matching rows.

#include <cstdint>
#include <string_view>

#include "history/entry_history.h"
#include "platform/window.h"

inline constexpr int kTextFindDialog = 115;

// Controls of the dialog.
namespace TextFind {
inline constexpr int find_what = 1066;       // drop-down combo box with the search history
inline constexpr int find = 1053;            // the default button
inline constexpr int from_beginning = 1067;  // radio button "From Beginning "
inline constexpr int from_selection = 1068;  // radio button "From Current Selection"
}  // namespace TextFind

// What the dialog ends with.
inline constexpr std::intptr_t kTextFindCancelled = 0;
inline constexpr std::intptr_t kTextFoundFromBeginning = 1;
inline constexpr std::intptr_t kTextFoundFromSelection = 2;

inline constexpr const char* kUnableToFindString = "UNABLE TO FIND STRING";
inline constexpr const char* kFindCaption = "Find";

// A match: an entry listed in the mode whose formula holds the text as a contiguous,
// case-sensitive piece. An empty text matches nothing.
bool is_text_match(const HistoryEntry& entry, EntryKind mode, std::string_view text);

// The first match from `from` on (itself included); entries().end() when there is none
// before the end of the list.
EntryHistory::Position find_text_match(const EntryHistory& history, EntryHistory::Position from, EntryKind mode,
                                       std::string_view text);

// Runs the dialog modally over the History window. With `row_selected` false "From
// Current Selection" is disabled. Matches are looked for in `mode`. On a find the text
// becomes g_history.search_text and enters the search history.
std::intptr_t run_text_find_dialog(Window* owner, bool row_selected, EntryKind mode);

// "UNABLE TO FIND STRING" (caption "Find", warning icon).
void show_unable_to_find(Window* owner);

#endif
