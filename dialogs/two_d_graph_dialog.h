#ifndef DIALOGS_TWO_D_GRAPH_DIALOG_H
#define DIALOGS_TWO_D_GRAPH_DIALOG_H

// The "Function" dialog ("Two D Graph Dialog Procedure"): the 2D function y = f(x) with its
// x range and number of points, or, as "Second Function", a second curve over the same
// range. OK checks the boxes, remembers the entry in the history, compiles the formula
// (asking for the log base when it uses log) and samples it on a worker thread while the
// progress bar moves; Stop ends the sampling at its next sample and keeps the dialog open
// with the user's input. The dialog closes by itself when the sampling is done.
//
// The worker samples into a curve-data object of its own, which takes the function's
// array for the run and gives it back when the dialog hears of the run's end; until then
// the user-interface thread never sees an array that is being written.

#include <cstdint>
#include <string>

#include "formula/flag.h"
#include "platform/post_message.h"
#include "platform/window.h"

inline constexpr int kTwoDGraphDialog = 101;
// The creation parameter of the second-function variant; any other value is the first function.
inline constexpr std::intptr_t kSecondFunctionParameter = 1000;

// Controls of the dialog.
namespace TwoDControl {
inline constexpr int x_begin = 1000;
inline constexpr int x_end = 1002;
inline constexpr int formula = 1003;
inline constexpr int points_box = 1025;   // the up-down's read-only box: points / 10000
inline constexpr int points = 1027;       // the up-down, 1 to 40
inline constexpr int points_text = 1031;  // "%d Points"
inline constexpr int progress = 1012;
inline constexpr int stop = 1014;
inline constexpr int use_prompts = 1049;
inline constexpr int history = 1063;
inline constexpr int x_begin_label = 1191;
inline constexpr int x_end_label = 1192;
inline constexpr int formula_label = 1193;
}  // namespace TwoDControl

// What the sampling worker tells the dialog.
inline constexpr int kSamplingStoppedMessage = kUserMessage + 1;
inline constexpr int kSamplingDoneMessage = kUserMessage + 2;

// What the dialog keeps from one opening to the next.
struct TwoDEntryState {
    std::string x_begin_text;  // the typed texts of the last accepted entry
    std::string x_end_text;
    bool ranges_never_filled = true;
    bool use_prompts = true;
    int last_error_box = 0;  // the box the last error box was about (its help topic follows it)
};
extern TwoDEntryState g_two_d_entry;

// Set from OK until the sampling has ended (or Stop was pressed).
extern AtomicFlag g_sampling_running;

// Runs the dialog modally over the main window: parameter kSecondFunctionParameter for the
// second function, anything else for the first. Returns 1 when a function was computed,
// 0 when the dialog was cancelled.
std::intptr_t open_two_d_dialog(std::intptr_t parameter);

#endif
