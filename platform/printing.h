#ifndef PLATFORM_PRINTING_H
#define PLATFORM_PRINTING_H

// Printing one page through the desktop's printers.
//
// A PrintJob holds a printer. choose_printer runs the desktop's print dialog (printer and
// its own settings; no page range, no print to file). The page's description gives what
// the layout needs (dots per inch, printable size, its offset on the paper, the paper).
// Drawing goes through a Surface: begin_document starts the document and its first page
// on the surface, end_document sends it to the printer.

#include <functional>
#include <memory>
#include <string>

#include "platform/window.h"

class Surface;

struct PrinterPage {
    int dpi_x = 300, dpi_y = 300;
    int printable_width = 2400, printable_height = 3130;  // dots
    int offset_x = 75, offset_y = 20;                     // of the printable area on the paper
    int paper_width = 2550, paper_height = 3300;          // dots
};

class PrintJob {
public:
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The print dialog; false when cancelled. Afterwards has_printer tells whether a
    // printer was chosen.
    bool choose_printer(Window* owner);
    bool has_printer() const;
    // Prints into a PDF file instead of a printer (tests, and "print to file" by hand).
    void print_to_file(const std::string& path);
    PrinterPage page() const;

    bool begin_document(const std::string& name, Surface& surface);
    bool new_page();
    void end_document(Surface& surface);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// True when the system knows at least one printer.
bool printer_available();

// Tests: answers the print dialog instead of the user (true: print); an empty function
// removes it.
void set_print_dialog_responder(std::function<bool()> responder);

#endif
