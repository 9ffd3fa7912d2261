#ifndef DIALOGS_SAVE_TO_FILE_DIALOG_H
#define DIALOGS_SAVE_TO_FILE_DIALOG_H

// The "Save To File" dialog ("Save to File Dialog Procedure"): what is saved (the document,
// the current screen or the current selection), at what size (as it is, fitted to the
// screen, or a percentage) and depth (24 or 8 bits), with the size of the file to come;
// OK asks for the file name and writes the file on a worker with the dialog's progress
// bar. A file that cannot be written is reported and the dialog stays open for another
// name; Cancel stops the worker, and whatever stood under the name stays as it was.

#include <cstdint>
#include <string>

#include "platform/post_message.h"

inline constexpr int kSaveToFileDialog = 121;

namespace SaveToFileControl {
inline constexpr int document = 1083;
inline constexpr int current_screen = 1084;
inline constexpr int current_selection = 1105;
inline constexpr int as_is = 1085;
inline constexpr int fit_to_screen = 1086;
inline constexpr int other = 1087;
inline constexpr int factors = 1088;
inline constexpr int progress = 1089;
inline constexpr int estimate = 1090;
inline constexpr int full_color = 1091;
inline constexpr int eight_bits = 1092;
}  // namespace SaveToFileControl

// The worker's end, posted to the dialog (wparam: the ExportOutcome).
inline constexpr int kExportDoneMessage = kUserMessage + 60;

// Runs the dialog over the main window: with `selection_only` (the selection's context
// menu) on Current Selection alone. Returns 1 after a file was written, else 0.
std::intptr_t open_save_to_file_dialog(bool selection_only);

// The name the save-file dialog offers: "Graph.bmp" at first, then the last one chosen.
const std::string& save_to_file_name();

#endif
