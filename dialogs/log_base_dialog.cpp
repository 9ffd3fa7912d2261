/*
 * Lets the user choose the base of log and puts it into g_formula. The procedure routes each
 * event: init sets the controls from the stored base, clicks on the two radio buttons turn the
 * number box on or off, and only OK writes to the store. A refused number leaves the dialog open.
 */
#include "dialogs/log_base_dialog.h"

#include <string>

#include "dialogs/main_window_services.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/log_base.h"
#include "platform/dialog.h"
#include "platform/message_box.h"

namespace {

constexpr int kTextLimit = 70;
constexpr int kHelpTopic = 19;
constexpr const char* kHelpAnchor = "logbase";

void init_log_base_dialog(Window& w) {
    w.set_text_limit(LogBaseControl::base, kTextLimit);
    if (g_formula.log_base == 10) {
        w.check_radio(LogBaseControl::ten, LogBaseControl::other, LogBaseControl::ten);
        w.enable(LogBaseControl::base, false);
        return;
    }
    char text[400];
    // OK parses this text again even when it was not edited, so the base becomes what the box
    // shows.
    format_fixed(text, sizeof text, g_formula.log_base, 6);
    w.check_radio(LogBaseControl::ten, LogBaseControl::other, LogBaseControl::other);
    w.enable(LogBaseControl::base, true);
    w.set_text(LogBaseControl::base, text);
}

// OK: the base goes into the store with its factor, or the box is shown again with the
// reason it was refused.
void confirm_log_base(Window& w) {
    // With "10" chosen the box is never read, so text left in it while grayed cannot cause a
    // refusal.
    if (w.checked(LogBaseControl::ten)) {
        g_formula.set_log_base(10);
        w.end_dialog(1);
        return;
    }
    const std::string text = w.text(LogBaseControl::base);
    // A null result means the base was accepted; otherwise it is the reason to show. Returning
    // without end_dialog keeps the dialog running, with the text selected so that typing replaces
    // it.
    if (const char* refusal = set_log_base_text(g_formula, text.c_str())) {
        MessageBoxRequest request;
        request.text = refusal;
        request.icon = BoxIcon::error;
        request.owner = &w;
        show_message_box(request);
        w.focus(LogBaseControl::base);
        w.select_text(LogBaseControl::base);
        return;
    }
    w.end_dialog(1);
}

std::intptr_t log_base_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: init_log_base_dialog(w); return 1;
        case EventKind::command:
            // Other notifications, such as edits in the number box, go unhandled; the text is
            // checked only on OK.
            if (e.code != Notification::clicked) return 0;
            switch (e.id) {
                case LogBaseControl::ten: w.enable(LogBaseControl::base, false); return 1;
                case LogBaseControl::other:
                    w.enable(LogBaseControl::base, true);
                    w.focus(LogBaseControl::base);
                    return 1;
                case kOk: confirm_log_base(w); return 1;
                case kCancel: w.end_dialog(0); return 1;  // the close box: the base stays
                default: return 0;
            }
        case EventKind::help:
        case EventKind::context_menu: g_main_services.show_help(kHelpTopic, kHelpAnchor); return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t run_log_base_dialog(Window* owner) {
    return run_dialog(kLogBaseDialog, log_base_dialog_procedure, "Log Base Dialog Procedure", owner);
}
