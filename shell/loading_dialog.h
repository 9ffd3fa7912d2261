#ifndef SHELL_LOADING_DIALOG_H
#define SHELL_LOADING_DIALOG_H

// The loading dialog "LOADING FILE\nPLEASE WAIT" ("Loading Dialog Procedure"): shown while
// the entries file is read at start. Returns 0 when a file was read and 1 when none was
// found.

#include <cstdint>

#include "platform/window.h"

std::intptr_t run_loading_dialog(Window* owner);

// Start-up's part: the dialog, then the download question when no entries file was found.
void load_entries_at_start(Window* owner);

#endif
