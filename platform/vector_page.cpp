#include "platform/vector_page.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <utility>

#include "platform/surface.h"

namespace {

constexpr int kPixelsPerInch = 96;

// The value of attribute `name` in the first element of the SVG text (its root) set to
// `value`; nothing when the root has no such attribute.
void set_root_attribute(QByteArray& svg, const QByteArray& name, const QByteArray& value) {
    const qsizetype root = svg.indexOf("<svg ");
    const qsizetype end = root < 0 ? -1 : svg.indexOf('>', root);
    const qsizetype at = root < 0 ? -1 : svg.indexOf(" " + name + "=\"", root);
    if (at < 0 || at > end) return;
    const qsizetype from = at + name.size() + 3;
    const qsizetype to = svg.indexOf('"', from);
    if (to > 0 && to < end) svg.replace(from, to - from, value);
}

// The generator's SVG text without what restates a default: every group it opens for a new
// pen or brush repeats the painter's whole state, font included (each text element names
// its own font), which for the thousands of cells of a 3D surface is most of the file.
QByteArray compact_svg(const QByteArray& svg) {
    static const char* const kDefaults[] = {
        " fill-opacity=\"1\"",       " stroke-opacity=\"1\"", " transform=\"matrix(1,0,0,1,0,0)\"",
        " vector-effect=\"none\"",   " stroke-width=\"1\"",   " stroke-linecap=\"butt\"",
        " stroke-linejoin=\"miter\""};
    QByteArray out;
    out.reserve(svg.size() / 2);
    qsizetype from = 0;
    while (from < svg.size()) {
        qsizetype end = svg.indexOf('\n', from);
        if (end < 0) end = svg.size();
        QByteArray line = svg.mid(from, end - from);
        from = end + 1;
        if (line.trimmed().isEmpty() || line.startsWith("font-family=")) continue;
        for (const char* attribute : kDefaults) line.replace(attribute, "");
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace

VectorPage::VectorPage(VectorFormat format, int width, int height, std::string title, bool crisp)
    : format_(format), width_(width), height_(height), title_(std::move(title)), crisp_(crisp) {}

VectorPage::~VectorPage() = default;

bool VectorPage::begin(Surface& surface) {
    if (width_ < 1 || height_ < 1) return false;
    bytes_.clear();
    buffer_ = std::make_unique<QBuffer>(&bytes_);
    if (!buffer_->open(QIODevice::WriteOnly)) return false;
    const QString title = QString::fromStdString(title_);
    if (format_ == VectorFormat::svg) {
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(buffer_.get());
        svg->setSize(QSize(width_, height_));
        svg->setViewBox(QRect(0, 0, width_, height_));
        svg->setResolution(kPixelsPerInch);
        svg->setTitle(title);
        svg->setDescription(QStringLiteral("Drawn by Quorvane"));
        device_ = std::move(svg);
    } else {
        auto pdf = std::make_unique<QPdfWriter>(buffer_.get());
        pdf->setResolution(kPixelsPerInch);
        pdf->setTitle(title);
        pdf->setCreator(QStringLiteral("Quorvane"));
        const double points = 72.0 / kPixelsPerInch;
        pdf->setPageLayout(QPageLayout(QPageSize(QSizeF(width_ * points, height_ * points), QPageSize::Point),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        device_ = std::move(pdf);
    }
    return surface.begin_vector(device_.get());
}

bool VectorPage::end(Surface& surface) {
    surface.end_device();
    device_.reset();  // the PDF writer finishes its file here
    buffer_.reset();
    if (format_ == VectorFormat::svg) {
        bytes_ = compact_svg(bytes_);
        // The size in pixels rather than the generator's rounded millimetres, so a renderer
        // makes exactly width x height pixels of it.
        set_root_attribute(bytes_, "width", QByteArray::number(width_));
        set_root_attribute(bytes_, "height", QByteArray::number(height_));
        if (crisp_) bytes_.insert(bytes_.indexOf("<svg ") + 5, "shape-rendering=\"crispEdges\" ");
    }
    return !bytes_.isEmpty();
}
