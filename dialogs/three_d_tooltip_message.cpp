/*
 * Shows a message window over the owner and records whether the hint should stay away in future.
 * The window outlives the call that opens it, so the procedure closes it with destroy; only OK
 * reads the check box, and the close box leaves hint_suppressed as it was.
 */
#include "dialogs/three_d_tooltip_message.h"

#include "platform/dialog.h"
#include "view3d/three_d_graph.h"

namespace {

std::intptr_t tooltip_message_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            if (e.id == kOk) {
                if (w.checked(ThreeDTooltipMessageControl::never_again)) view3d::g_three_d.hint_suppressed = 'y';
                w.destroy();
                return 1;
            }
            if (e.id == kCancel) {  // the close box
                w.destroy();
                return 1;
            }
            return 0;
        default: return 0;
    }
}

}  // namespace

Window* open_three_d_tooltip_message(Window* owner, int offset_y) {
    Window* w = create_dialog(kThreeDTooltipMessageDialog, tooltip_message_procedure,
                              "Tooltip Message Dialog Procedure", owner);
    // A frame at y = 200 with offset 30 moves to 230, its size unchanged.
    if (w != nullptr && offset_y != 0) {
        const Rect frame = w->frame_rect();
        w->move_window(frame.x, frame.y + offset_y, frame.width, frame.height);
    }
    return w;
}
