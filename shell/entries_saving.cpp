/*
 * Decides whether changed entries are written, asks first where that is wanted, and reports a
 * failed write. Both save_entries_and_report overloads go through save_and_report, while a session
 * end that may not ask calls write_entries directly and reports on stderr. The outcome goes back
 * to the caller in every case.
 */
#include "shell/entries_saving.h"

#include <cstdio>

#include "history/entries_folder.h"
#include "platform/message_box.h"

namespace {

// The write itself, the folder first where it is to be made.
SaveOutcome write_entries(EntryHistory& history, const std::filesystem::path& directory, bool create_directory,
                          std::string& reason) {
    // A folder that cannot be made ends the attempt before the write, with the cause left in
    // reason for the caller's message.
    if (create_directory && !create_private_folder(directory, &reason)) return SaveOutcome::failed;
    return save_entries(history, directory, &reason);
}

SaveOutcome save_and_report(EntryHistory& history, SaveMode mode, const std::filesystem::path& directory,
                            bool create_directory) {
    if (!entries_to_save(history)) return SaveOutcome::nothing_to_save;
    // In mode now the && stops before the box is shown. In mode ask any answer but yes counts as
    // declined.
    if (mode == SaveMode::ask && show_message_box("Save Your New Entries To File?", "Quit", BoxIcon::question,
                                                  BoxButtons::yes_no) != BoxResult::yes) {
        return SaveOutcome::declined;
    }
    std::string reason;
    SaveOutcome outcome = write_entries(history, directory, create_directory, reason);
    if (outcome == SaveOutcome::failed)
        show_message_box(failed_write_message(reason), "", BoxIcon::error, BoxButtons::ok);
    return outcome;
}

}  // namespace

SaveOutcome save_entries_and_report(EntryHistory& history, SaveMode mode) {
    // An empty folder path means the current directory, so creation is requested only for a
    // non-empty one.
    return save_and_report(history, mode, entries_folder(), !entries_folder().empty());
}

SaveOutcome save_entries_and_report(EntryHistory& history, SaveMode mode, const std::filesystem::path& directory) {
    return save_and_report(history, mode, directory, false);
}

SaveOutcome save_entries_at_session_end(EntryHistory& history, bool may_ask) {
    if (may_ask) return save_entries_and_report(history, SaveMode::ask);
    // write_entries does not look for changes itself, so the check made in save_and_report is
    // repeated on this path.
    if (!entries_to_save(history)) return SaveOutcome::nothing_to_save;
    std::string reason;
    SaveOutcome outcome = write_entries(history, entries_folder(), !entries_folder().empty(), reason);
    if (outcome == SaveOutcome::failed)
        std::fprintf(stderr, "quorvane: the new entries were not saved at the end of the session: %s\n",
                     failed_write_message(reason).c_str());
    return outcome;
}
