#ifndef PLATFORM_TOOLBAR_H
#define PLATFORM_TOOLBAR_H

// The toolbar of a frame window, built from a table and addressed by command number.
//
// A toolbar table, resources/toolbars/<number>_<name>.toolbar, is one entry a line:
//     button 40009 function.svg     a push button with its image (resources/bitmaps/toolbar/)
//     separator
// Lines starting with # are comments. A frame window's toolbar lives in the frame's own
// toolbar area above the client area (drawn by the style in the palette's colours, fixed in
// place): client coordinates start below it, and it takes no height off the client area.
// In any other window it lies along the top of the client area (client coordinates start
// above it), and the window's procedure gives it its width with toolbar_fit_width when the
// window changes size. A click sends the
// command event (code clicked); hovering a button asks the procedure for its tooltip with a
// tooltip_text event (no text, no tooltip). Buttons are plain push buttons: a check mark
// is the program's to set and a click does not change it.

#include <string>
#include <vector>

#include "platform/window.h"

// Creates the toolbar, shown, with every button enabled. False: no such table.
bool create_toolbar(Window& window, int table, int icon_size = 24);

void toolbar_enable(Window& window, int command, bool enabled);
bool toolbar_enabled(const Window& window, int command);
void toolbar_check(Window& window, int command, bool checked);
bool toolbar_checked(const Window& window, int command);

void toolbar_show(Window& window, bool shown);
bool toolbar_visible(const Window& window);
// Stretches a toolbar that lies in the client area over its width.
void toolbar_fit_width(Window& window);
// The height the toolbar takes off the top of the client area: its height while shown
// there, 0 while hidden, absent or in a frame's toolbar area.
int toolbar_height(const Window& window);

// The commands in toolbar order, 0 for each separator.
std::vector<int> toolbar_entries(const Window& window);
// A button's rectangle in the toolbar's coordinates (empty when it has none).
Rect toolbar_button_rect(const Window& window, int command);
// The button under a screen point, 0 when none.
int toolbar_command_at(const Window& window, int screen_x, int screen_y);
// The toolbar's rectangle on the screen (empty while hidden).
Rect toolbar_screen_rect(const Window& window);

// The tooltip text the procedure gives for a button, as hovering asks for it.
std::string toolbar_tooltip(Window& window, int command);
// Presses a button as the user would: false (nothing sent) when it is disabled.
bool toolbar_press(Window& window, int command);

#endif
