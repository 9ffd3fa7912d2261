/*
 * Writes a picture strip by strip as BMP or PNG, through a file that takes the chosen name only on
 * commit. Calls run open, take_colours for an 8-bit PNG, write_rows, then close. The first failure
 * stays in failed_, so later writes are refused and close discards the file.
 */
#include "output/picture_file.h"

#include <algorithm>

#include "platform/surface.h"

PictureType picture_type_of(const std::string& path) {
    if (path.size() < 4) return PictureType::bmp;
    std::string suffix = path.substr(path.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    if (suffix == ".png") return PictureType::png;
    if (suffix == ".svg") return PictureType::svg;
    if (suffix == ".pdf") return PictureType::pdf;
    return PictureType::bmp;
}

PictureFile::PictureFile() = default;
PictureFile::~PictureFile() = default;

bool PictureFile::open(const std::string& path, PictureType type, int width, int height, int bits) {
    type_ = type;
    // Any depth other than 8 becomes 24: a request for 16 gives 24.
    bits_ = bits == 8 ? 8 : 24;
    width_ = width;
    height_ = height;
    png_open_ = false;
    file_ = std::make_unique<ReplacingFile>(path);
    failed_ = !file_->create();
    if (!failed_ && type_ == PictureType::bmp) failed_ = !bmp_.open(file_->stream(), width, height, bits_);
    return !failed_;
}

std::string PictureFile::reason() const { return file_ ? file_->reason() : std::string(); }

void PictureFile::take_colours(const Surface& surface, int top, int count) {
    if (wants_colours_first() && !png_open_) png_.take_colours(surface, top, count);
}

bool PictureFile::write_rows(const Surface& surface, int top, int count) {
    if (failed_) return false;
    if (type_ == PictureType::bmp) {
        failed_ = !bmp_.write_rows(surface, top, count);
    } else {
        // The PNG writer starts at the first strip, not in open, because an 8-bit file needs its
        // colours gathered before then.
        if (!png_open_) failed_ = !png_.open(file_->stream(), width_, height_, bits_);
        png_open_ = true;
        failed_ = failed_ || !png_.write_rows(surface, top, count);
    }
    return !failed_;
}

bool PictureFile::close() {
    if (!file_) return false;
    // A PNG that received no rows was never started, so it fails here and is discarded.
    bool ok = !failed_ && (type_ == PictureType::bmp ? bmp_.finish() : png_open_ && png_.finish());
    ok = ok && file_->commit();
    if (!ok) file_->discard();
    return ok;
}
