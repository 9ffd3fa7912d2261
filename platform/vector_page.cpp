#include "platform/vector_page.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <utility>
#include <vector>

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

// The names of the attributes in an element's text (name="value" pairs).
std::vector<QByteArray> attribute_names(const QByteArray& text) {
    std::vector<QByteArray> names;
    for (qsizetype at = text.indexOf("=\""); at > 0; at = text.indexOf("=\"", at + 2)) {
        qsizetype start = at;
        while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '<') --start;
        names.push_back(text.mid(start, at - start));
        at = text.indexOf('"', at + 2);
        if (at < 0) break;
    }
    return names;
}

// The generator's SVG text made lean. It opens a group for every new pen or brush, each
// restating the painter's whole state (the font too, though every text element names its
// own), so for the thousands of cells of a 3D surface a group per cell is most of the file
// and of a browser's work. Here attributes that restate what a group inherits go, empty
// groups go, and a group of one element becomes that element with the group's attributes.
// The outermost group's caps and joins become the format's defaults (butt, miter) that
// most inner groups name, so those need not; its even-odd fill rule is every element's.
QByteArray compact_svg(const QByteArray& svg) {
    static const char* const kInherited[] = {
        " fill-opacity=\"1\"",        " stroke-opacity=\"1\"", " transform=\"matrix(1,0,0,1,0,0)\"",
        " vector-effect=\"none\"",    " stroke-width=\"1\"",   " stroke-linecap=\"butt\"",
        " stroke-linejoin=\"miter\"", " fill-rule=\"evenodd\""};
    const QList<QByteArray> lines = svg.split('\n');
    auto skipped = [](const QByteArray& line) { return line.trimmed().isEmpty() || line.startsWith("font-family="); };
    auto lean = [&](QByteArray line) {
        for (const char* attribute : kInherited) line.replace(attribute, "");
        return line;
    };
    QByteArray out;
    out.reserve(svg.size() / 2);
    bool outermost = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (skipped(line)) continue;
        if (!line.startsWith("<g ")) {
            out += lean(line) + '\n';
            continue;
        }
        if (outermost) {
            outermost = false;
            line.replace("stroke-linecap=\"square\"", "stroke-linecap=\"butt\"");
            line.replace("stroke-linejoin=\"bevel\"", "stroke-linejoin=\"miter\"");
            out += line + '\n';
            continue;
        }
        // An inner group: its header up to the line ">", its elements up to "</g>".
        QByteArray header = lean(line).trimmed();
        while (++i < lines.size() && lines[i].trimmed() != ">")
            if (!skipped(lines[i])) header += ' ' + lean(lines[i]).trimmed();
        std::vector<QByteArray> children;
        while (++i < lines.size() && lines[i].trimmed() != "</g>")
            if (!skipped(lines[i])) children.push_back(lean(lines[i]));
        if (children.empty()) continue;
        const QByteArray attributes = header.mid(3).trimmed();
        if (children.size() == 1 && children[0].startsWith('<') && children[0].endsWith("/>")) {
            const QByteArray& child = children[0];
            const qsizetype name_end = child.indexOf(' ');
            bool clash = name_end < 0;
            const std::vector<QByteArray> own = attribute_names(child);
            for (const QByteArray& name : attribute_names(attributes))
                clash = clash || std::find(own.begin(), own.end(), name) != own.end();
            if (!clash) {
                out += child.left(name_end) + ' ' + attributes + child.mid(name_end) + '\n';
                continue;
            }
        }
        out += header + ">\n";
        for (const QByteArray& child : children) out += child + '\n';
        out += "</g>\n";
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
