#ifndef PLATFORM_MOUSE_HOOK_H
#define PLATFORM_MOUSE_HOOK_H

// Hooks that see every mouse event of the user-interface thread before the window under
// the pointer does (the button tooltips, the toolbar's right-click help, the History
// list's drag scrolling, the graph tooltips of the message loop). A hook only watches:
// the event always goes on to its window afterwards. Each hook runs inside the guard under
// the name it was installed with.

#include <cstdint>
#include <functional>

#include "platform/window.h"

struct MouseHookEvent {
    EventKind kind = EventKind::mouse_move;  // mouse_move, left_down, left_up, right_down, right_up, wheel
    WindowHandle window;                     // the program's window under the pointer, 0 when none
    int control = 0;                         // that window's control under the pointer, 0 for none
    int screen_x = 0, screen_y = 0;
    int x = 0, y = 0;  // in the window's client coordinates
    int buttons = 0;   // Buttons flags held
    int wheel_delta = 0;
    std::int64_t time_ms = 0;  // the event's time stamp
};

using MouseHook = std::function<void(const MouseHookEvent&)>;

// Returns the hook's number for remove_mouse_hook.
int install_mouse_hook(const char* procedure_name, MouseHook hook);
void remove_mouse_hook(int hook);

// Runs the hooks for a made-up event, as if the mouse had done it (tests).
void run_mouse_hooks(const MouseHookEvent& event);

#endif
