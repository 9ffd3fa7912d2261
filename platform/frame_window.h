#ifndef PLATFORM_FRAME_WINDOW_H
#define PLATFORM_FRAME_WINDOW_H

// Top-level windows with a menu bar and a client area of their own: the main window, the
// History window, the print preview.
//
// The client area starts below the menu bar; its coordinates are those of every mouse
// event, control and paint of the window. It remembers what was painted (Window::pixel
// reads it back). Its procedure gets: init, size (client width and height), paint
// (e.surface draws into the client area; e.x, e.y, e.width, e.height give the part to
// redraw), the mouse events (with the control under the pointer, 0 over the client area
// itself), wheel, key_down, commands from menu items, accelerators, the toolbar and its
// buttons, scroll from its scroll bars (e.id = the bar), set_focus when it becomes the
// active window, system_command when the window manager minimizes, maximizes or restores
// it (return nonzero to undo that), display_change, close (the close box; return nonzero
// when handled, else the window is destroyed) and destroy.
//
// Controls are placed with Window::create_control at client coordinates; the menu comes
// from a table (platform/menu.h), the toolbar from another (platform/toolbar.h).

#include <cstdint>
#include <string>

#include "platform/window.h"

struct FrameWindowSpec {
    std::string title;
    Procedure procedure;
    const char* procedure_name = "";
    int menu = 0;          // menu table number (resources/menus/<number>_<name>.menu), 0: none
    int accelerators = 0;  // accelerator table number, 0: none
    int icon = 0;          // bitmap resource of the window's icon, 0: the application's
    std::intptr_t parameter = 0;
    Window* owner = nullptr;
    int x = -1, y = -1;         // -1: the default position
    int width = 0, height = 0;  // 0: the default size
};

// Creates the window hidden (show it with show_window or show_maximized); the init event
// has been handled when this returns.
Window* create_frame_window(const FrameWindowSpec& spec);

#endif
