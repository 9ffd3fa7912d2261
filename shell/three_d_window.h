#ifndef SHELL_THREE_D_WINDOW_H
#define SHELL_THREE_D_WINDOW_H

// The main window's side of the 3D graph: its commands, the 3D tool buttons, the hint
// window, the edge tooltips, and the services the 3D graph asks of the window (the menus
// while a drawing runs, the shading button's picture, the repaints a drawing worker asks
// for).

#include <string>

#include "platform/post_message.h"

// The drawing worker of "Show Drawing Process" has finished (a message to the main window).
inline constexpr int kDrawingProcessDoneMessage = kUserMessage + 60;

// Installs the 3D graph's window services; once the main window exists.
void install_three_d_host();

// 114, 115, 116, 182, 183, 40101, 40102, 40114 (the rotation, which does nothing yet), 119
// (shading) and 40130 ("Show Drawing Process").
void three_d_command(int command);
// 40005, 40008 and 40126 in the 3D mode.
void three_d_zoom(int command);
// 40010 in the 3D mode.
void three_d_grid_switch();
// The coordinate tooltips over the box edges are on.
bool three_d_grid_tooltips_on();
// The tooltip of the box edge under the pointer (x, y below the toolbar).
bool hit_test_3d(int x, int y, std::string& text);
// Ends the 3D graph and hides its buttons.
void release_three_d_graph();
// After a change of the screen's resolution: the canvas is made anew and the surface redrawn.
void setup_three_d_view();
// The full-screen state of a running rotation: no minimizing, no caption buttons.
bool three_d_full_screen();
// The 3D tool buttons of the unrotated graph (the shading button) shown or hidden.
void show_three_d_buttons(bool shown);

#endif
