#ifndef SHELL_ENTRIES_SAVING_H
#define SHELL_ENTRIES_SAVING_H

// The writing of the entries file from the quit sequence and "Save New Entries", with the
// question and the message around it.

#include <filesystem>

#include "history/entries_file.h"

enum class SaveMode {
    ask,  // when the program ends: asks "Save Your New Entries To File?" first
    now,  // "Save New Entries": writes without asking
};

// Writes Graph.dat in the entries folder (history/entries_folder.h) when the list or the
// search history has changed (nothing is asked or written otherwise); the user's data
// folder is created by the first write. A failed write shows "The file is being used by
// another application" with the system's reason on a second line. In mode ask the caller
// ends the program afterwards, whatever the outcome.
SaveOutcome save_entries_and_report(EntryHistory& history, SaveMode mode);
// The same in `directory`, which is not created.
SaveOutcome save_entries_and_report(EntryHistory& history, SaveMode mode, const std::filesystem::path& directory);

// The end of the desktop session, handled as the quit sequence ends: where the session
// manager lets the program ask (`may_ask`), the question "Save Your New Entries To
// File?" comes and Yes writes; where it does not, the entries are written as a Yes would
// write them, and a failure goes to standard error, since no box may be shown then.
// The program goes on running until the session manager ends it.
SaveOutcome save_entries_at_session_end(EntryHistory& history, bool may_ask);

#endif
