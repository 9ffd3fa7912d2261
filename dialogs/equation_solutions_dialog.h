#ifndef DIALOGS_EQUATION_SOLUTIONS_DIALOG_H
#define DIALOGS_EQUATION_SOLUTIONS_DIALOG_H

// The modeless "Equation Solutions" dialog ("Eqiation Math Dialog Procedure") of the
// equation graph 0 = F(x, y): every x that solves the equation for a given y ("Find X by
// Y"), or every y for a given x ("Find Y by X"), to a precision 1e-M of its own, and any
// solution shown on the graph with the view's position lines. While it is open the main
// window's menus keep the graph from being replaced (GraphDialogMenuState).

#include <vector>

#include "analysis/curve_data.h"
#include "platform/window.h"

inline constexpr int kEquationSolutionsDialog = 242;

// Controls of the dialog.
namespace SolutionsControl {
inline constexpr int find_x_by_y = 1301;
inline constexpr int find_y_by_x = 1302;
inline constexpr int given_label = 1303;     // "Y=" or "X="
inline constexpr int given = 1300;           // the given value, a number box
inline constexpr int result_label = 1306;    // "X=" or "Y="
inline constexpr int solutions = 1312;       // drop-down list of the solutions
inline constexpr int precision_text = 1127;  // "Precision: 1e-%d"
inline constexpr int precision_box = 1128;   // the up-down's read-only box
inline constexpr int precision = 1129;       // the up-down, 1 to 15
inline constexpr int calculate = 1298;
inline constexpr int reset = 1307;
inline constexpr int show = 1311;
}  // namespace SolutionsControl

// The solutions listed, in scan order, each with both coordinates.
extern std::vector<SolutionPoint> g_listed_solutions;
// The open dialog (modeless), an empty handle while it is closed.
extern WindowHandle g_equation_solutions_window;

// The Math Dialog command on an equation graph: opens the dialog, or brings the open one
// to the front. Does nothing without an equation graph.
void show_equation_solutions();

#endif
