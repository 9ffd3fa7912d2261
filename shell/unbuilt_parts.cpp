// A dialog that is not there is a dialog cancelled, a command without its part does nothing.

#include "shell/unbuilt_parts.h"


std::intptr_t run_two_d_customization() { return 0; }
void run_grid_properties() {}
void run_three_d_customization() {}
void run_about_box() {}

void three_d_command(int) {}
void three_d_zoom(int) {}
void three_d_grid_switch() {}
bool three_d_can_zoom_in() { return true; }
bool three_d_can_zoom_out() { return true; }
bool three_d_grid_tooltips_on() { return false; }
bool hit_test_3d(int, int, std::string&) { return false; }
void paint_3d(Surface&) {}
void release_three_d_graph() {}
void setup_three_d_view() {}
bool three_d_full_screen() { return false; }
