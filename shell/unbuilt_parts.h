#ifndef SHELL_LATER_FEATURES_H
#define SHELL_LATER_FEATURES_H

// The parts of the program the main window hands its commands to that live elsewhere:
// the entry dialogs, the Math dialog and its companions, zoom, selection and scrolling,
// the curve tooltips, the output, the customization dialogs and the 3D graph. Each is one
// function here, so the main window's command table and procedure are complete; each
// function calls into the part that owns it (later_features.cpp) and does nothing while
// that part is not there yet.

#include <cstdint>
#include <string>

#include "platform/surface.h"
#include "platform/window.h"

// ---- entry dialogs ----
// The 2D function dialog (101): parameter 0 for the first function, 1000 for the second.
// Returns 1 when a function was computed, 0 when cancelled.
std::intptr_t run_two_d_dialog(std::intptr_t parameter);
// The equation / 3D function dialog (130): parameter 2 an equation, 1 a 3D function.
// Returns 1 when the graph was computed, 0 when cancelled.
std::intptr_t run_equation_dialog(std::intptr_t parameter);

// ---- analysis ----
// The Math dialog (107): 1 after an integral, 1070 for "Find X / Y Values", 0 after the
// derivative, -1 after "Mark Indefinite Areas" or Cancel.
std::intptr_t run_math_dialog();
// Clears the four coordinate texts and opens the Coordinate Information dialog (103).
void open_coordinate_information();
// A right click on the 2D graph: the dialog shows the clicked point (plot-window pixels).
void open_coordinate_information_at(int x, int y);
// The Equation Solutions dialog (242), modeless.
void open_equation_solutions();

// ---- zoom, selection, scrolling and the mouse over the 2D and equation graphs ----
void zoom_command(int command);  // 40003 to 40008
void restore_zoom();             // 40126
void stretch_selection();        // 40046, 40049
void undo_stretch();             // 40050
void select_all();               // 40113
void scroll_graph(bool vertical, ScrollCode code, int position);
void graph_mouse(const Event& event);  // mouse move, left down/up, right up, wheel
// The curve and grid tooltips; true with the text when something is under the pointer
// (x, y: plot-window pixels, y below the toolbar).
bool hit_test_2d(int x, int y, std::string& text);
bool hit_test_equation(int x, int y, std::string& text);

// ---- output ----
void save_to_file(bool selection_only);  // the Save To File dialog (121)
void print_graph(bool selection_only);   // the print dialog, printing and preview
void copy_selection();                   // the selection to the clipboard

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
