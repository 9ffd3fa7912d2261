#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

#include "platform/printing.h"
#include "platform/surface.h"
#include "platform/window_host_qt.h"

namespace {

std::function<bool()>& responder() {
    static std::function<bool()> installed;
    return installed;
}

}  // namespace

struct PrintJob::Impl {
    QPrinter printer{QPrinter::HighResolution};
    bool chosen = false;
};

PrintJob::PrintJob() : impl_(std::make_unique<Impl>()) {}
PrintJob::~PrintJob() = default;

bool PrintJob::choose_printer(Window* owner) {
    QPrinter& printer = impl_->printer;
    printer.setFromTo(1, 1);
    printer.setCopyCount(1);
    if (responder()) {
        bool answer = responder()();
        impl_->chosen = answer && (printer.outputFormat() == QPrinter::PdfFormat || printer_available());
        return answer;
    }
    QWidget* parent = owner ? static_cast<QWidget*>(owner->native_widget()) : nullptr;
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    bool accepted = dialog.exec() == QDialog::Accepted;
    impl_->chosen = accepted && printer.isValid();
    return accepted;
}

bool PrintJob::has_printer() const { return impl_->chosen; }

void PrintJob::print_to_file(const std::string& path) {
    impl_->printer.setOutputFormat(QPrinter::PdfFormat);
    impl_->printer.setOutputFileName(to_qt(path));
    impl_->chosen = true;
}

PrinterPage PrintJob::page() const {
    const QPrinter& printer = impl_->printer;
    PrinterPage page;
    page.dpi_x = printer.logicalDpiX();
    page.dpi_y = printer.logicalDpiY();
    QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    page.printable_width = printable.width();
    page.printable_height = printable.height();
    page.offset_x = printable.x();
    page.offset_y = printable.y();
    page.paper_width = paper.width();
    page.paper_height = paper.height();
    return page;
}

bool PrintJob::begin_document(const std::string& name, Surface& surface) {
    if (!impl_->chosen) return false;
    impl_->printer.setDocName(to_qt(name));
    return surface.begin_device(&impl_->printer);
}

bool PrintJob::new_page() { return impl_->printer.newPage(); }

void PrintJob::end_document(Surface& surface) { surface.end_device(); }

bool printer_available() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

void set_print_dialog_responder(std::function<bool()> installed) { responder() = std::move(installed); }
