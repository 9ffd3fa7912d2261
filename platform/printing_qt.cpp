/*
 * Lists printer names and runs a print job on either a QPrinter or a PdfPrinter, a choice the
 * constructor makes once by comparing the name with kPrintToPdf. The page and document calls hand
 * over to the file printer when there is one and otherwise use the system printer. A job whose
 * printer could not be opened holds neither: valid() is then false, page() returns a default
 * PrinterPage and begin_document fails. Drawing goes to the surface between begin_document and
 * end_document, and the job must outlive it because the surface paints on the QPrinter the job
 * owns.
 */
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

#include "platform/printing.h"
#include "platform/surface.h"
#include "platform/window_host_qt.h"

namespace {

std::function<std::vector<std::string>()>& responder() {
    static std::function<std::vector<std::string>()> installed;
    return installed;
}

}  // namespace

std::vector<std::string> printer_names() {
    std::vector<std::string> names;
    if (responder()) {
        names = responder()();
    } else {
        const QString preferred = QPrinterInfo::defaultPrinterName();
        // The default goes first and the loop skips it: with printers A, B, C and default B the
        // list is B, A, C, then kPrintToPdf.
        if (!preferred.isEmpty()) names.push_back(from_qt(preferred));
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            if (name != preferred) names.push_back(from_qt(name));
    }
    names.push_back(kPrintToPdf);
    return names;
}

struct PrintJob::Impl {
    std::unique_ptr<QPrinter> printer;  // a system printer
    std::unique_ptr<PdfPrinter> pdf;    // or the file printer
};

PrintJob::PrintJob(const std::string& printer_name, const std::string& pdf_path) : impl_(std::make_unique<Impl>()) {
    if (printer_name == kPrintToPdf) {
        impl_->pdf = std::make_unique<PdfPrinter>(pdf_path);
        return;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(to_qt(printer_name));
    if (info.isNull()) return;
    impl_->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    impl_->printer->setFromTo(1, 1);
    impl_->printer->setCopyCount(1);
    // Dropping an invalid printer lets valid() go by the pointers alone.
    if (!impl_->printer->isValid()) impl_->printer.reset();
}

PrintJob::~PrintJob() = default;

bool PrintJob::valid() const { return impl_->pdf || impl_->printer; }

PrinterPage PrintJob::page() const {
    if (impl_->pdf) return impl_->pdf->page();
    PrinterPage page;
    if (!impl_->printer) return page;
    const QPrinter& printer = *impl_->printer;
    page.dpi_x = printer.logicalDpiX();
    page.dpi_y = printer.logicalDpiY();
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    page.printable_width = printable.width();
    page.printable_height = printable.height();
    page.offset_x = printable.x();
    page.offset_y = printable.y();
    page.paper_width = paper.width();
    page.paper_height = paper.height();
    return page;
}

bool PrintJob::begin_document(const std::string& name, Surface& surface) {
    if (impl_->pdf) return impl_->pdf->begin_document(name, surface);
    if (!impl_->printer) return false;
    impl_->printer->setDocName(to_qt(name));
    return surface.begin_device(impl_->printer.get());
}

bool PrintJob::end_document(Surface& surface) {
    if (impl_->pdf) return impl_->pdf->end_document(surface);
    // Painting ends before the state is read, so an error raised while finishing the job still
    // counts.
    surface.end_device();
    return impl_->printer && impl_->printer->printerState() != QPrinter::Error;
}

std::string PrintJob::file_failure_reason() const { return impl_->pdf ? impl_->pdf->reason() : std::string(); }

void set_printer_names_responder(std::function<std::vector<std::string>()> installed) {
    responder() = std::move(installed);
}
