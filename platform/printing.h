#ifndef PLATFORM_PRINTING_H
#define PLATFORM_PRINTING_H

// Printing one page on the desktop's printers, or into a PDF file.
//
// printer_names lists the system's printers and then kPrintToPdf, which is always there. A
// PrintJob prints on one of them: its page description (platform/printer_page.h) gives
// what the layout needs, and drawing goes through a Surface from begin_document to
// end_document.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer_page.h"

class Surface;

// The file printer: a PDF file of the default page.
inline constexpr const char* kPrintToPdf = "Print to PDF";

// The system's printers, the default one first, then kPrintToPdf.
std::vector<std::string> printer_names();

class PrintJob {
public:
    // The printer of that name; for kPrintToPdf, pdf_path is the file.
    PrintJob(const std::string& printer_name, const std::string& pdf_path);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // False when the printer's settings cannot be read (a printer that has gone away);
    // its page is then the default page and nothing can be printed.
    bool valid() const;
    PrinterPage page() const;

    // Starts the document and its one page on the surface; false when the printer refuses.
    bool begin_document(const std::string& name, Surface& surface);
    // Ends the page and the document; false when it could not be sent or written.
    bool end_document(Surface& surface);
    // Why the PDF file could not be written (the system's reason); empty for a printer.
    std::string file_failure_reason() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Tests: the system's printers as the responder names them (names that are no printer
// give invalid jobs); an empty function removes it.
void set_printer_names_responder(std::function<std::vector<std::string>()> responder);

#endif
