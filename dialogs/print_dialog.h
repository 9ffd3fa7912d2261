#ifndef DIALOGS_PRINT_DIALOG_H
#define DIALOGS_PRINT_DIALOG_H

// Printing: the program's own print dialog ("Printer Hook Procedure") with the printers
// of the system and "Print to PDF", the three ranges Document, Screen and Selection and a
// Preview button; then the page printed, or the "Document Preview" window opened
// (dialogs/preview_window.h). One page per job, the document named "Graph".

#include <string>

#include "output/print_layout.h"

inline constexpr int kPrintDialog = 128;

namespace PrintControl {
inline constexpr int printer = 1139;
inline constexpr int document = 1056;
inline constexpr int screen = 1057;
inline constexpr int selection = 1058;
inline constexpr int preview = 10000;
}  // namespace PrintControl

// Print (40018), and Print in a selection's context menu (40047, 40116) with
// `selection_only`: the dialog, then the page or its preview.
void print_graph(bool selection_only);

// Prints the graph in the range on the named printer (for "Print to PDF" after asking for
// the file's name). Nothing is printed for a printer that has gone away or when the file
// name is not given; a PDF file that cannot be written is reported.
void print_page(PrintRange range, const std::string& printer_name);

// The desktop's sizes the preview window is fitted to.
PreviewMetrics preview_metrics();

// The warning before a preview of a printer whose settings cannot be read.
inline constexpr const char* kNoPrinterSettings =
    "UNABLE TO FIND PRINER SETTINGS\nWILL CREATE PREVIEW WITH DEFAULT SETTINGS";

#endif
