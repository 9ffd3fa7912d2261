/*
 * Draws a one-page PDF in memory and puts it on disk only when the document ends. begin_document
 * creates the output file, then the buffer, the writer and the page layout, and lends the writer
 * to the surface as its device. end_document takes them down in reverse and writes the bytes out,
 * so it needs the same surface.
 */
#include "platform/printer_page.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <utility>

#include "platform/replacing_file.h"
#include "platform/surface.h"

PdfPrinter::PdfPrinter(std::string path) : path_(std::move(path)) {}
PdfPrinter::~PdfPrinter() = default;

bool PdfPrinter::begin_document(const std::string& name, Surface& surface) {
    // The file's temporary first: a name that cannot be written is found out before any
    // drawing.
    file_ = std::make_unique<ReplacingFile>(path_);
    if (!file_->create()) return false;
    document_ = std::make_unique<QBuffer>();
    document_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(document_.get());
    const PrinterPage page;
    writer_->setResolution(page.dpi_x);
    writer_->setTitle(QString::fromStdString(name));
    writer_->setCreator(QStringLiteral("Quorvane"));
    // The margins of the default page's printable area, in points.
    const double points = 72.0 / page.dpi_x;
    const QMarginsF margins(page.offset_x * points, page.offset_y * points,
                            (page.paper_width - page.printable_width - page.offset_x) * points,
                            (page.paper_height - page.printable_height - page.offset_y) * points);
    writer_->setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, margins, QPageLayout::Point));
    return surface.begin_device(writer_.get());
}

bool PdfPrinter::end_document(Surface& surface) {
    surface.end_device();
    // Destroying the writer completes the PDF, so this must precede reading the buffer.
    writer_.reset();
    if (!file_ || !document_) return false;
    const QByteArray& bytes = document_->data();
    const bool written =
        !bytes.isEmpty() && file_->write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && file_->commit();
    document_.reset();
    return written;
}

std::string PdfPrinter::reason() const { return file_ ? file_->reason() : std::string(); }
