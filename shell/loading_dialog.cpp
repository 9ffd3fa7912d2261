/*
 * Reads the entries file from within a dialog and offers the web page when nothing was found. The
 * dialog's timer starts the reading, and the dialog's result carries the outcome back to
 * load_entries_at_start.
 */
#include "shell/loading_dialog.h"

#include "history/entries_file.h"
#include "history/entry_history.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "shell/help.h"
#include "shell/main_window.h"

namespace {

constexpr int kLoadTimer = 1;

// The timer lets the dialog's text be painted before the reading starts.
std::intptr_t loading_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: w.start_timer(kLoadTimer, 100); return 1;
        case EventKind::timer:
            if (e.id != kLoadTimer) return 0;
            // Stopped before the reading, so that one tick loads the file and a later one cannot
            // load it again.
            w.stop_timer(kLoadTimer);
            w.end_dialog(load_entries(g_history, true) ? 0 : 1);
            return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t run_loading_dialog(Window* owner) {
    return run_dialog(kLoadingDialog, loading_dialog_procedure, "Loading Dialog Procedure", owner);
}

void load_entries_at_start(Window* owner) {
    // Only the result 1 leads to the question.
    if (run_loading_dialog(owner) != 1) return;
    MessageBoxRequest request;
    request.text = kNoEntriesFileMessage;
    request.caption = "";
    request.icon = BoxIcon::warning;
    request.buttons = BoxButtons::yes_no;
    request.owner = owner;
    if (show_message_box(request) == BoxResult::yes) open_web_page();
}
