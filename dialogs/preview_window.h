#ifndef DIALOGS_PREVIEW_WINDOW_H
#define DIALOGS_PREVIEW_WINDOW_H

// The "Document Preview" window ("Preview Window Procedure"): the page at screen size with
// the graph laid out as it will be printed (the preview view, output/print_layout.h), and
// its one menu command "Print" (40020), which prints the page and closes the window. While
// it is open the main window is disabled; closing it enables the main window again.

#include <string>

#include "output/print_layout.h"
#include "platform/window.h"

inline constexpr int kPreviewMenu = 112;
inline constexpr int kPreviewPrintCommand = 40020;

// Opens the window at (0, 0) with the outer size `size` for the range laid out in the
// preview view; its Print prints on `printer_name`, or nothing when that is empty (no
// printer). Returns the window.
Window* open_preview_window(PrintRange range, const std::string& printer_name, WindowSize size);

// The preview window while it is open, else nullptr.
Window* preview_window();

#endif
