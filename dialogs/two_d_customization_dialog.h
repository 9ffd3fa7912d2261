#ifndef DIALOGS_TWO_D_CUSTOMIZATION_DIALOG_H
#define DIALOGS_TWO_D_CUSTOMIZATION_DIALOG_H

// The "Customization" dialog of the 2D and equation graphs ("2D Customization Dialog
// Procedure"): the maximum ratio of the y range to the x range, the mouse function, the
// toolbar, the curve tooltips, thinned drawing ("Optimize Drawing") and the display order
// of the curves. It edits the screen view's settings directly. The ratio applies while the
// up-down moves (the ranges it would give are shown) and Cancel restores it; everything
// else changes on OK.

#include <cstdint>

inline constexpr int kTwoDCustomizationDialog = 104;

// Controls of the dialog.
namespace TwoDCustomizationControl {
inline constexpr int ratio_box = 1016;
inline constexpr int ratio = 1018;  // the up-down of ratio_box
inline constexpr int x_range = 1019;
inline constexpr int y_range = 1020;
inline constexpr int move_screen = 1103;
inline constexpr int select_area = 1104;
inline constexpr int toolbar = 1116;
inline constexpr int tooltips = 1101;
inline constexpr int optimize = 1034;
inline constexpr int function = 1106;
inline constexpr int derivative = 1107;
inline constexpr int integral = 1108;
inline constexpr int second_function = 1114;
inline constexpr int reset = 1109;
inline constexpr int function_place = 1110;
inline constexpr int derivative_place = 1111;
inline constexpr int integral_place = 1112;
inline constexpr int second_function_place = 1115;
}  // namespace TwoDCustomizationControl

// Runs the dialog modally over the main window. Returns 1 when the maximum ratio changed
// (the caller fits the graph anew), 0 otherwise.
std::intptr_t run_two_d_customization();

// The mouse function as "Move Screen" and "Select Area" set it, and the toolbar's move and
// select buttons: the buttons show it, and Move Screen removes a selection.
void set_mouse_function(bool select_area);

#endif
