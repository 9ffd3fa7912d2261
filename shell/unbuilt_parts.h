#ifndef SHELL_UNBUILT_PARTS_H
#define SHELL_UNBUILT_PARTS_H

// The parts of the program the main window hands its commands to that are not built yet:
// the output. Each is one function here, so the main window's command table and procedure
// are complete; each does nothing until its
// part arrives, and then the command table calls that part's own entry point instead.

#include <cstdint>

// ---- output ----
void save_to_file(bool selection_only);  // the Save To File dialog (121)
void print_graph(bool selection_only);   // the print dialog, printing and preview
void copy_selection();                   // the selection to the clipboard

#endif
