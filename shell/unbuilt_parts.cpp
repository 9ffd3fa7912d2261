// A dialog that is not there is a dialog cancelled, a command without its part does nothing.

#include "shell/unbuilt_parts.h"

void save_to_file(bool) {}
void print_graph(bool) {}
void copy_selection() {}
