#ifndef HISTORY_ENTRIES_FILE_H
#define HISTORY_ENTRIES_FILE_H

// The entries file "Graph.dat": the entry history and the search history as single-byte
// text without line breaks, header or count:
//
//   every entry of group mark 'y' in list order, as "%s %s %s %s %s " (x begin, x end,
//   y begin, y end, formula), then "&", then every entry of mark 'n' the same way, then
//   "@ ", then the search strings oldest first, each followed by " ".
//
//   -10 10 $ $ sin(x) -5 5 -5 5 x^2-y^2 &-3 3 -3 3 x^2+y^2-4 @ sin x^2
//
// (that example ends in a space). The file lies in the current directory; every function
// takes the directory, empty for the current one. Between writes the file is read-only
// (no write permission bits). A write goes through platform/replacing_file.h: through a
// symbolic link to the file it names, never into a folder, a device or a FIFO, by way of
// a temporary beside the file that is renamed over it, so a failed write leaves the old
// file as it was.

#include <filesystem>
#include <string>
#include <string_view>

#include "history/entry_history.h"

struct FormulaStore;

inline constexpr const char* kEntriesFileName = "Graph.dat";
// The files tried at start, in this order.
inline constexpr const char* kEntriesFileNames[] = {"Graph.dat", "Graph.txt", "Graph0.dat"};

// Reads the first of Graph.dat, Graph.txt and Graph0.dat in `directory` that opens;
// false when none does. The list is emptied first. With `with_search_history` (at start)
// the search history is read too; without (Load Original List) the reading ends at "@"
// and the search history in memory stays.
//
// Each entry is checked as it is read (both x texts, and for an equation or 3D entry both
// y texts, as constant expressions with the end above the begin; the formula as a function
// of x, or of x and y when the y texts are not "$"). The checks run in a scratch formula
// store, so the formula of a graph on screen is never touched. The first entry that fails,
// or a field of 99 characters, ends the reading silently: the entries read before it stay.
bool load_entries(EntryHistory& history, bool with_search_history, const std::filesystem::path& directory = {});

// The same for one named file.
bool load_entries_file(EntryHistory& history, const std::filesystem::path& file, bool with_search_history);

// The reading of load_entries over bytes in memory. Returns true when every byte was
// taken, false when something of them was dropped (a damaged or unfinished entry,
// entries over capacity, a search string that is too long or unfinished).
bool read_entries(EntryHistory& history, std::string_view bytes, bool with_search_history);

// The checks the reader applies to an entry, plus that every text is storable.
// `scratch` receives the validations; pass a store no graph is using.
bool check_entry(const HistoryEntry& entry, FormulaStore& scratch);
bool check_entry(const HistoryEntry& entry);

// The content of the entries file for the history, byte for byte.
std::string format_entries(const EntryHistory& history);

// What the caller shows (empty caption, OK, error icon) when a write failed: this text,
// and on a second line the system's reason, so that the user knows what to fix.
inline constexpr const char* kFileInUseMessage = "The file is being used by another application";
// "The file is being used by another application\nNo space left on device".
std::string failed_write_message(std::string_view reason);

enum class SaveOutcome {
    nothing_to_save,  // neither the list nor the search history changed: nothing asked or written
    declined,         // the caller's question was answered No: nothing written
    written,
    failed,  // the old file is kept; the caller shows kFileInUseMessage
};

// The list or the search history has changed since the file was last read or written.
bool entries_to_save(const EntryHistory& history);

// Writes Graph.dat in `directory` when the list or the search history has changed; shows
// nothing and asks nothing. A successful write clears the unsaved-changes flag (a failed
// one leaves it set, so the changes are offered again at the end); the
// search-history-changed flag stays.
//
// When the last reading of this very file stopped at a damaged entry, its content is kept
// as Graph.dat.bak before the first write replaces it, so the unread tail is not lost.
//
// A failed write puts the system's reason ("No space left on device") into `reason`. A
// write also removes the temporary files that earlier writes, killed midway, left beside
// the file (those of a process that no longer runs).
SaveOutcome save_entries(EntryHistory& history, const std::filesystem::path& directory = {},
                         std::string* reason = nullptr);

// The same for one named file (and "<file>.bak").
SaveOutcome save_entries_file(EntryHistory& history, const std::filesystem::path& file, std::string* reason = nullptr);

#endif
