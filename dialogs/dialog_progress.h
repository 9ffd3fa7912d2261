#ifndef DIALOGS_DIALOG_PROGRESS_H
#define DIALOGS_DIALOG_PROGRESS_H

// How the workers of the entry and analysis dialogs show their progress.

#include "analysis/progress.h"
#include "dialogs/main_window_commands.h"
#include "platform/post_message.h"

// Posted from the worker: the dialog's own bar follows every percent, the main window's bar
// whole tenths (a closed window drops the message).
inline void post_worker_progress(WindowHandle dialog, int dialog_bar, WindowHandle main_window, int percent) {
    post_progress(dialog, dialog_bar, percent);
    if (main_window && moves_main_window_bar(percent)) post_progress(main_window, kProgressBar, percent);
}

#endif
