/*
 * Fills the About box's picture and texts when it opens, then answers clicks and help requests
 * until OK or Cancel ends it.
 */
#include "dialogs/about_dialog.h"

#include "dialogs/main_window_services.h"
#include "platform/dialog.h"

namespace {

constexpr int kProgramHelpTopic = 16;

std::intptr_t about_procedure(Window& w, const Event& e, const AboutText& text) {
    switch (e.kind) {
        case EventKind::init:
            w.set_picture(AboutControl::picture, kAboutPicture);
            w.set_text(AboutControl::name_and_version, text.name_and_version);
            w.set_text(AboutControl::notice, text.notice);
            return 1;
        case EventKind::command:
            if (e.code == Notification::clicked && (e.id == kOk || e.id == kCancel)) w.end_dialog(0);
            // Other commands count as handled too, but leave the box open.
            return 1;
        case EventKind::help:
        case EventKind::context_menu: g_main_services.show_help(kProgramHelpTopic, nullptr); return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t run_about_box(const AboutText& text) {
    // The lambda holds text by reference, which works because the modal run ends before this
    // function returns.
    run_dialog(
        kAboutDialog, [&text](Window& w, const Event& e) { return about_procedure(w, e, text); },
        "About Dialog Procedure", g_main_services.window());
    return 0;
}
