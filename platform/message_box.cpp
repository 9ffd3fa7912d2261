/*
 * Sends each box to the first handler that is set, responder before presenter, and falls back to
 * standard error and a default answer. Both handlers live in function-local statics, and setting
 * one replaces the one before it. The overload with separate arguments only fills a request, so
 * both forms take the same path.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <utility>

namespace {

MessageBoxHandler& presenter() {
    static MessageBoxHandler handler;
    return handler;
}

MessageBoxHandler& responder() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

BoxResult default_box_result(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::yes_no:
        case BoxButtons::yes_no_cancel: return BoxResult::yes;
        default: return BoxResult::ok;
    }
}

BoxResult show_message_box(const MessageBoxRequest& request) {
    if (responder()) return responder()(request);
    if (presenter()) return presenter()(request);
    std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(), request.caption.empty() ? "" : ": ",
                 request.text.c_str());
    return default_box_result(request.buttons);
}

BoxResult show_message_box(const std::string& text, const std::string& caption, BoxIcon icon, BoxButtons buttons) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    return show_message_box(request);
}

void set_message_box_presenter(MessageBoxHandler handler) { presenter() = std::move(handler); }
void set_message_box_responder(MessageBoxHandler handler) { responder() = std::move(handler); }

RecordingResponder::RecordingResponder() {
    // The handler keeps `this`, which is why the destructor uninstalls it and the class cannot be
    // copied. Answers are used in the order given: after no and yes, a third box gets its default.
    set_message_box_responder([this](const MessageBoxRequest& request) {
        boxes_.push_back(request);
        if (answers_.empty()) return default_box_result(request.buttons);
        BoxResult result = answers_.front();
        answers_.erase(answers_.begin());
        return result;
    });
}

RecordingResponder::~RecordingResponder() { set_message_box_responder({}); }
