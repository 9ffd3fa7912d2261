#ifndef SHELL_UNBUILT_PARTS_H
#define SHELL_UNBUILT_PARTS_H

// The parts of the program the main window hands its commands to that are not built yet:
// the customization dialogs and the 3D graph. Each is one function here, so
// the main window's command table and procedure are complete; each does nothing until its
// part arrives, and then the command table calls that part's own entry point instead.

#include <cstdint>
#include <string>

#include "platform/surface.h"

// ---- customization ----
std::intptr_t run_two_d_customization();  // dialog 104 with parameter 1; 1 after OK
void run_grid_properties();               // dialog 227
void run_three_d_customization();         // dialog 244
void run_about_box();                     // dialog 223

// ---- the 3D graph ----
void three_d_command(int command);  // 40101, 40102, 40114, 40130, 114, 115, 116, 119, 182, 183
void three_d_zoom(int command);     // 40005, 40008, 40126 in the 3D mode
void three_d_grid_switch();         // 40010 in the 3D mode
bool three_d_can_zoom_in();
bool three_d_can_zoom_out();
bool three_d_grid_tooltips_on();
bool hit_test_3d(int x, int y, std::string& text);
void paint_3d(Surface& window);
void release_three_d_graph();
void setup_three_d_view();  // after a change of the screen's resolution
// The full-screen state of a running rotation: no minimizing, no caption buttons.
bool three_d_full_screen();

#endif
