// The parts of the program that come later reach the main window through these functions.
// Until they are there, each does what the program does without them: a dialog that is
// not there is a dialog cancelled, a command without its part does nothing.

#include "shell/later_features.h"

#include "analysis/coordinate_information_dialog.h"
#include "analysis/equation_dialog.h"
#include "analysis/equation_solutions_dialog.h"
#include "analysis/math_dialog.h"
#include "analysis/two_d_graph_dialog.h"
#include "view2d/equation_hit_test.h"
#include "view2d/hit_test.h"
#include "view2d/selection.h"
#include "view2d/zoom_scroll.h"

std::intptr_t run_two_d_dialog(std::intptr_t parameter) { return open_two_d_dialog(parameter); }
std::intptr_t run_equation_dialog(std::intptr_t parameter) { return open_equation_dialog(parameter); }

std::intptr_t run_math_dialog() { return open_math_dialog(); }
void open_coordinate_information() { show_coordinate_information(); }
void open_coordinate_information_at(int px, int py) { show_coordinate_information_at(px, py); }
void open_equation_solutions() { show_equation_solutions(); }

void zoom_command(int command) { graph_zoom_command(command); }
void restore_zoom() { graph_restore_zoom(); }
void stretch_selection() { graph_stretch_selection(); }
void undo_stretch() { graph_undo_stretch(); }
void select_all() { graph_select_all(); }
void scroll_graph(bool vertical, ScrollCode code, int position) { graph_scroll(vertical, code, position); }
void graph_mouse(const Event& event) { graph_mouse_event(event); }
bool hit_test_2d(int x, int y, std::string& text) { return graph_hit_test_2d(x, y, text); }
bool hit_test_equation(int x, int y, std::string& text) { return equation_hit_test(x, y, text); }

void save_to_file(bool) {}
void print_graph(bool) {}
void copy_selection() {}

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
