#ifndef PLATFORM_PRINTER_PAGE_H
#define PLATFORM_PRINTER_PAGE_H

// A printer's page as the print layout reads it, and a PDF file that stands in for a
// printer (QtGui only, so the command-line tool prints too).

#include <memory>
#include <string>

class QBuffer;
class QPdfWriter;
class ReplacingFile;
class Surface;

// Dots per inch, the printable size in dots, the printable area's offset on the paper and
// the paper's size in dots. The defaults are the default page: Letter at 300 dots per inch.
struct PrinterPage {
    int dpi_x = 300, dpi_y = 300;
    int printable_width = 2400, printable_height = 3130;
    int offset_x = 75, offset_y = 20;
    int paper_width = 2550, paper_height = 3300;
};

// A PDF file of one page: Letter at 300 dots per inch with the default page's printable
// area. Drawing goes through a Surface from begin_document to end_document, its (0, 0) at
// the printable area's top-left corner, as on a printer. The document is made in memory
// and written at its end through a ReplacingFile (platform/replacing_file.h).
class PdfPrinter {
public:
    explicit PdfPrinter(std::string path);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    PrinterPage page() const { return PrinterPage{}; }
    // Starts the document (its title `name`) and its page; false when the file cannot be
    // created.
    bool begin_document(const std::string& name, Surface& surface);
    // Ends the page and the document; false when the file could not be written.
    bool end_document(Surface& surface);
    // Why the file could not be written, after a failure.
    std::string reason() const;

private:
    std::string path_;
    std::unique_ptr<ReplacingFile> file_;
    std::unique_ptr<QBuffer> document_;
    std::unique_ptr<QPdfWriter> writer_;
};

#endif
