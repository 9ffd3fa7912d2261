#include "platform/printer_page.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <utility>

#include "platform/surface.h"

PdfPrinter::PdfPrinter(std::string path) : path_(std::move(path)) {}
PdfPrinter::~PdfPrinter() = default;

bool PdfPrinter::begin_document(const std::string& name, Surface& surface) {
    // The writer opens its file only when painting begins; a file that cannot be created
    // is found out here.
    {
        QFile probe(QString::fromLocal8Bit(path_.c_str()));
        if (!probe.open(QIODevice::WriteOnly)) return false;
    }
    writer_ = std::make_unique<QPdfWriter>(QString::fromLocal8Bit(path_.c_str()));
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
    writer_.reset();
    return QFile(QString::fromLocal8Bit(path_.c_str())).size() > 0;
}
