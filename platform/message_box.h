#ifndef PLATFORM_MESSAGE_BOX_H
#define PLATFORM_MESSAGE_BOX_H

// Message boxes with the program's texts, captions, icons and buttons.
//
// Computing code (the entries file, the dialogs' checks) asks through show_message_box
// and never sees a widget. The windowing half of the platform layer installs the
// presenter that shows a real box; tests install a responder that records each box and
// answers it, so no test ever blocks. With neither installed (quorvane-cli), a box is
// written to standard error and answered with its default button.

#include <functional>
#include <string>
#include <vector>

enum class BoxIcon { none, error, warning, information, question };
enum class BoxButtons { ok, ok_cancel, yes_no, yes_no_cancel, ok_help };
enum class BoxResult { ok, cancel, yes, no };

struct MessageBoxRequest {
    std::string text;
    std::string caption;  // empty: the platform's default caption ("Error" for the error icon)
    BoxIcon icon = BoxIcon::none;
    BoxButtons buttons = BoxButtons::ok;
    int help_topic = 0;     // the topic the Help button opens (ok_help)
    void* owner = nullptr;  // the window the box belongs to, if any
};

using MessageBoxHandler = std::function<BoxResult(const MessageBoxRequest&)>;

BoxResult show_message_box(const MessageBoxRequest& request);
BoxResult show_message_box(const std::string& text, const std::string& caption, BoxIcon icon,
                           BoxButtons buttons = BoxButtons::ok);

// The box's default answer: OK, Yes for Yes/No boxes.
BoxResult default_box_result(BoxButtons buttons);

// The windowing half sets the presenter once at start-up.
void set_message_box_presenter(MessageBoxHandler presenter);

// Tests: every box goes to the responder while one is installed (it takes precedence
// over the presenter). Pass an empty function to remove it.
void set_message_box_responder(MessageBoxHandler responder);

// A responder for tests that records every box and answers from a queue of results
// (the default answer once the queue is empty).
class RecordingResponder {
public:
    RecordingResponder();
    ~RecordingResponder();
    RecordingResponder(const RecordingResponder&) = delete;
    RecordingResponder& operator=(const RecordingResponder&) = delete;

    void answer(BoxResult result) { answers_.push_back(result); }
    const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    std::vector<MessageBoxRequest> boxes_;
    std::vector<BoxResult> answers_;
};

#endif
