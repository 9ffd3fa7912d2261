#include "output/picture_file.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

#include "output/colour_table.h"
#include "platform/surface.h"

PictureType picture_type_of(const std::string& path) {
    if (path.size() < 4) return PictureType::bmp;
    std::string suffix = path.substr(path.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    return suffix == ".png" ? PictureType::png : PictureType::bmp;
}

PictureFile::PictureFile() = default;
PictureFile::~PictureFile() = default;

bool PictureFile::open(const std::string& path, PictureType type, int width, int height, int bits) {
    type_ = type;
    bits_ = bits == 8 ? 8 : 24;
    file_ = std::make_unique<ReplacingFile>(path);
    failed_ = !file_->create();
    if (failed_) return false;
    if (type_ == PictureType::bmp) {
        failed_ = !bmp_.open(file_->stream(), width, height, bits_);
        return !failed_;
    }
    picture_ = QImage(width, height, QImage::Format_RGB32);
    rows_left_ = height;
    failed_ = picture_.isNull();
    if (failed_) file_->fail("Cannot allocate memory");
    return !failed_;
}

std::string PictureFile::reason() const { return file_ ? file_->reason() : std::string(); }

bool PictureFile::write_rows(const Surface& surface, int top, int count) {
    if (failed_) return false;
    if (type_ == PictureType::bmp) {
        failed_ = !bmp_.write_rows(surface, top, count);
        return !failed_;
    }
    const QImage& strip = surface.image();
    if (strip.width() != picture_.width() || count > rows_left_ || top < 0 || top + count > strip.height()) {
        failed_ = true;
        return false;
    }
    rows_left_ -= count;
    for (int i = 0; i < count; ++i)
        std::memcpy(picture_.scanLine(rows_left_ + i), strip.constScanLine(top + i),
                    static_cast<std::size_t>(picture_.width()) * 4);
    return true;
}

namespace {

// The 8-bit form of the picture: its own colours when there are at most 256, else the
// fixed palette's nearest ones, as the BMP file holds them.
QImage indexed(const QImage& picture) {
    QImage out(picture.size(), QImage::Format_Indexed8);
    if (out.isNull()) return out;
    ColourTable table;
    bool fixed = false;
    for (int y = 0; y < picture.height() && !fixed; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int index = table.exact_index(in[x] & 0xFFFFFFu);
            if (index < 0) {
                fixed = true;
                break;
            }
            line[x] = static_cast<uchar>(index);
        }
    }
    QList<QRgb> colours;
    if (fixed) {
        const auto& palette = Surface::palette_8();
        for (int i = 0; i < 256; ++i) colours.append(qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]));
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            uchar* line = out.scanLine(y);
            for (int x = 0; x < picture.width(); ++x) line[x] = Surface::palette_index(in[x] & 0xFFFFFFu);
        }
    } else {
        for (int i = 0; i < table.size(); ++i) {
            const Colour c = table.colour(i);
            colours.append(qRgb(red_of(c), green_of(c), blue_of(c)));
        }
    }
    out.setColorTable(colours);
    return out;
}

}  // namespace

bool PictureFile::close() {
    if (!file_) return false;
    bool ok = !failed_;
    if (type_ == PictureType::bmp) {
        ok = ok && bmp_.finish();
    } else {
        ok = ok && rows_left_ == 0;
        if (ok) {
            // The encoded file in memory first: the writer's own file would hide the
            // errors that show only when it is flushed.
            QBuffer encoded;
            encoded.open(QIODevice::WriteOnly);
            ok = QImageWriter(&encoded, "png").write(bits_ == 8 ? indexed(picture_) : picture_) &&
                 file_->write(encoded.data().constData(), static_cast<std::size_t>(encoded.data().size()));
        }
        picture_ = QImage();
    }
    ok = ok && file_->commit();
    if (!ok) file_->discard();
    return ok;
}
