/*
 * Reads the entries file into g_history behind a dialog, and asks about a download when that gives
 * nothing. load_entries_at_start runs the dialog, whose timer does the reading; the result passed
 * to end_dialog decides whether the question follows, and Yes leads to the web page.
 */
#include "shell/loading_dialog.h"

#include "history/entries_file.h"
#include "history/entries_folder.h"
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
            // Stopped before the reading, so that no further tick can start a second one.
            w.stop_timer(kLoadTimer);
            w.end_dialog(load_entries(g_history, true, entries_folder()) ? 0 : 1);
            return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t run_loading_dialog(Window* owner) {
    return run_dialog(kLoadingDialog, loading_dialog_procedure, "Loading Dialog Procedure", owner);
}

std::string no_entries_file_message(const std::string& folder) {
    return "UNABLE TO FIND A FILE CONTAINING ENTRIES TO THE PROGRAM\n"
           " IF YOU WANT TO DOWNLOAD THIS FILE FROM OUR WEBSITE, CLICK 'Yes'\n"
           " PLACE THE FILE IN THE DIRECTORY <" +
           folder +
           ">\n"
           " AND RESTART THE PROGRAM.\n"
           " OTHERWISE, CLICK 'NO' TO CONTINUE";
}

void load_entries_at_start(Window* owner) {
    // 1 is the procedure's answer for a failed load_entries; after a successful one (0) start-up
    // goes on without a question.
    if (run_loading_dialog(owner) != 1) return;
    MessageBoxRequest request;
    // The user must put a file there by hand, so the text gets the real path and not the folder as
    // configured.
    request.text = no_entries_file_message(real_folder_path(entries_folder()));
    request.caption = "";
    request.icon = BoxIcon::warning;
    request.buttons = BoxButtons::yes_no;
    request.owner = owner;
    if (show_message_box(request) == BoxResult::yes) open_web_page();
}
