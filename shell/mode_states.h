#ifndef SHELL_MODE_STATES_H
#define SHELL_MODE_STATES_H

// The mode of the program and the states of the menus and the toolbar in each mode.
//
// The program keeps no mode variable: the mode follows from four values, graphShown of the
// screen view, the function's points, the equation's point count and the 3D flag.

enum class Mode { title_page, no_graph, two_d, equation, three_d };

Mode current_mode();
// A 2D function, an equation or a 3D graph is shown.
bool graph_present();

// The menu and toolbar states of each mode.
void state_title_page();
void state_entry();
void state_2d();
void state_equation();
void state_3d();
// The 3D state's menus and toolbar alone (after a drawing that grayed them), and its zoom
// items after a 3D zoom step.
void state_3d_items();
void state_zoom_3d();
// The state of the current mode (after an entry dialog has ended).
void state_of_current_mode();

// After a drag selection (whole_view false) or Ctrl+A (true), and after it is gone.
void state_selection_made(bool whole_view);
void state_selection_cleared();
// After every zoom step of the 2D and equation graphs.
void state_zoom();
// "Draw Grid" / "Erase Grid" and the toolbar's grid button.
void update_grid_caption();

#endif
