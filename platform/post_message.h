#ifndef PLATFORM_POST_MESSAGE_H
#define PLATFORM_POST_MESSAGE_H

// Program messages between windows, dialogs and workers.
//
// post_message may be called from any thread: the message is queued and delivered on the
// user-interface thread as a `user` event (id = number, wparam, lparam) to the window's
// procedure. A message to a window that has been closed meanwhile is dropped. This is how
// a worker reports "done" or "stopped" to its dialog; it never touches a widget itself,
// so the progress bars and repaints it asks for go through post_progress and
// post_invalidate.
//
// send_message delivers at once and returns the procedure's result; it is for the
// user-interface thread only (the History window telling its dialog what to fill in).

#include <cstdint>

#include "platform/window.h"

// The first number of the program's own messages; a message is kUserMessage + n.
inline constexpr int kUserMessage = 1024;

void post_message(WindowHandle window, int number, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
std::intptr_t send_message(WindowHandle window, int number, std::intptr_t wparam = 0, std::intptr_t lparam = 0);

// Sets the position of a progress bar (or any control with a position) of the window.
void post_progress(WindowHandle window, int control, int position);
// Shows or hides a control of the window.
void post_show_control(WindowHandle window, int control, bool visible);
// Asks the window to repaint its client area.
void post_invalidate(WindowHandle window, bool erase = false);

#endif
