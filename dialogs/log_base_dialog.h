#ifndef DIALOGS_LOG_BASE_DIALOG_H
#define DIALOGS_LOG_BASE_DIALOG_H

// The "Log Base" dialog ("Log Base Dialog Procedure"): asks for the base of log before a
// formula that uses it is computed. "10" or "Other" with a plain decimal number; the base
// and its factor go into g_formula together. The dialog has no Cancel: closing it with the
// close box keeps the base as it was.

#include <cstdint>

#include "platform/window.h"

inline constexpr int kLogBaseDialog = 113;

// Controls of the dialog.
namespace LogBaseControl {
inline constexpr int ten = 1045;
inline constexpr int other = 1046;
inline constexpr int base = 1047;
}  // namespace LogBaseControl

// Runs the dialog modally over `owner`; returns 1 after OK, 0 after the close box.
std::intptr_t run_log_base_dialog(Window* owner);

#endif
