#ifndef DIALOGS_EQUATION_DIALOG_H
#define DIALOGS_EQUATION_DIALOG_H

// The entry dialog of the equation graph 0 = F(x, y) ("Equation") and of the 3D graph
// Z = F(x, y) ("ThreeD Function"), template 130, "Equation Window Procedure". It reads the
// x and y ranges, the formula, the grid points per axis and, for an equation, the
// precision exponent N, compiles the formula into the equation slot and runs the solver
// (or, for a 3D function, the surface computation) on a worker while Stop can end it.

#include <cstdint>

inline constexpr int kEquationDialog = 130;

// Creation parameters.
inline constexpr std::intptr_t kThreeDFunctionVariant = 1;
inline constexpr std::intptr_t kEquationVariant = 2;

// Controls of the template.
namespace EquationControl {
inline constexpr int x_begin = 1117;
inline constexpr int x_end = 1119;
inline constexpr int y_begin = 1120;
inline constexpr int y_end = 1121;
inline constexpr int formula = 1122;
inline constexpr int formula_label = 1140;  // "0=" or "Z ="
inline constexpr int use_prompts = 1049;
inline constexpr int x_points_box = 1130;  // the up-downs' buddy boxes show the position
inline constexpr int x_points = 1131;      // up-down, in hundreds of points
inline constexpr int x_points_text = 1135;
inline constexpr int y_points_box = 1132;
inline constexpr int y_points = 1133;
inline constexpr int y_points_text = 1134;
inline constexpr int precision_text = 1127;  // equations only; hidden for a 3D function
inline constexpr int precision_box = 1128;
inline constexpr int precision = 1129;
inline constexpr int progress = 1123;
inline constexpr int stop = 1126;
inline constexpr int history = 1136;
// The captions beside the boxes.
inline constexpr int x_begin_label = 1145;
inline constexpr int x_end_label = 1146;
inline constexpr int y_begin_label = 1147;
inline constexpr int y_end_label = 1148;
inline constexpr int x_points_label = 1151;
inline constexpr int y_points_label = 1152;
}  // namespace EquationControl

// What the worker tells the dialog.
inline constexpr int kEquationDoneMessage = 1034;     // the graph is there: close with 1
inline constexpr int kEquationStoppedMessage = 1035;  // Stop ended the run: back to the input
inline constexpr int kSurfaceSampledMessage = 1036;   // the 3D samples are complete: Stop is disabled
inline constexpr int kSurfaceEmptyMessage = 1037;     // F is defined at no sample: back to the input

// Runs the dialog modally over the main window: parameter 2 an equation, 1 a 3D function.
// Returns 1 when the graph was computed, 0 when the dialog was cancelled.
std::intptr_t open_equation_dialog(std::intptr_t parameter);

// The five texts of the last accepted entry are kept for the whole run, and the dialog of
// the same kind shows them again; this forgets them (a fresh start, for the tests).
void forget_last_equation_entry();

#endif
