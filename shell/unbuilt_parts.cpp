// A dialog that is not there is a dialog cancelled, a command without its part does nothing.

#include "shell/unbuilt_parts.h"

void save_to_file(bool) {}
void print_graph(bool) {}
void copy_selection() {}

std::intptr_t run_two_d_customization() { return 0; }
void run_grid_properties() {}
void run_about_box() {}

