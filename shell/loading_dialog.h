#ifndef SHELL_LOADING_DIALOG_H
#define SHELL_LOADING_DIALOG_H

// The loading dialog "LOADING FILE\nPLEASE WAIT" ("Loading Dialog Procedure"): shown while
// the entries file is read at start. Returns 0 when a file was read and 1 when none was
// found.

#include <cstdint>
#include <string>

#include "platform/window.h"

std::intptr_t run_loading_dialog(Window* owner);

// Start-up's part: the dialog over the entries folder (history/entries_folder.h), then the
// download question when no entries file was found there.
void load_entries_at_start(Window* owner);

// The download question (empty caption, Yes / No, warning icon); it names the folder the
// entries file is read from, as its real path.
std::string no_entries_file_message(const std::string& folder);

#endif
