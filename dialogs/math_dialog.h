#ifndef DIALOGS_MATH_DIALOG_H
#define DIALOGS_MATH_DIALOG_H

// The "Math" dialog ("Math Dialog Procedure") over the drawn 2D function: the definite
// integral between two limits (a quick pass over the samples, and a precise adaptive pass
// on a worker thread when the quick one is not good enough or the user asks for it), shown
// as the label "S(a, b) = value" with the integral curve or the painted area; the
// derivative curve on a worker thread; the marking of the undefined stretches; and the
// list of the extreme values found while sampling, each of which can be shown on the graph.

#include <cstdint>

#include "platform/post_message.h"

inline constexpr int kMathDialog = 107;

// Controls of the dialog.
namespace MathControl {
inline constexpr int lower_limit = 1029;
inline constexpr int upper_limit = 1030;
inline constexpr int lower_label = 1194;
inline constexpr int upper_label = 1195;
inline constexpr int calculate = 1069;
inline constexpr int precisely = 1039;
inline constexpr int integral_curve = 1098;
inline constexpr int paint_area = 1099;
inline constexpr int progress = 1038;
inline constexpr int find_values = 1070;
inline constexpr int derivative = 1093;
inline constexpr int mark_indefinite = 1100;
inline constexpr int find_extremes = 1071;
inline constexpr int both = 1197;
inline constexpr int maxima = 1198;
inline constexpr int minima = 1199;
inline constexpr int x_in_pi = 1073;
inline constexpr int y_in_pi = 1074;
inline constexpr int extremes = 1072;
inline constexpr int show = 1033;
}  // namespace MathControl

// What the dialog's workers tell it; wparam 1 when the work was finished, 0 when cancelled.
inline constexpr int kPreciseIntegralMessage = kUserMessage + 10;
inline constexpr int kDerivativeMessage = kUserMessage + 11;

// The closing results.
inline constexpr std::intptr_t kMathIntegral = 1;       // the caller enables "Erase Integral"
inline constexpr std::intptr_t kMathFindValues = 1070;  // the caller opens the Coordinate Information
inline constexpr std::intptr_t kMathDerivative = 0;
inline constexpr std::intptr_t kMathNothing = -1;  // Mark Indefinite Areas, Cancel

// Kept from one opening to the next.
struct MathDialogState {
    bool x_in_pi_units = false;  // the number formats of the extreme-value list
    bool y_in_pi_units = false;
    double integral_value = 0;  // S of the last integral; 0 after a cancelled one
};
extern MathDialogState g_math_dialog;

// Runs the dialog modally over the main window while a 2D function is drawn; returns one
// of the closing results above (kMathNothing at once without a function).
std::intptr_t open_math_dialog();

#endif
