/*
 * Saves the entry history, after a yes/no question in ask mode, and tells the user only when the
 * write fails.
 */
#include "shell/entries_saving.h"

#include "platform/message_box.h"

SaveOutcome save_entries_and_report(EntryHistory& history, SaveMode mode, const std::filesystem::path& directory) {
    if (!entries_to_save(history)) return SaveOutcome::nothing_to_save;
    // Now mode skips the question through the short circuit; in ask mode any result other than yes
    // declines.
    if (mode == SaveMode::ask && show_message_box("Save Your New Entries To File?", "Quit", BoxIcon::question,
                                                  BoxButtons::yes_no) != BoxResult::yes) {
        return SaveOutcome::declined;
    }
    std::string reason;
    SaveOutcome outcome = save_entries(history, directory, &reason);
    if (outcome == SaveOutcome::failed)
        show_message_box(failed_write_message(reason), "", BoxIcon::error, BoxButtons::ok);
    return outcome;
}
