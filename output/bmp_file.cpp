#include "output/bmp_file.h"

#include <cstring>

#include "platform/surface.h"

namespace {

void put16(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void put32(std::uint8_t* out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out + 2, value >> 16);
}

}  // namespace

BmpLayout bmp_layout(int width, int height, int bits) {
    BmpLayout layout;
    layout.width = width > 0 ? width : 0;
    layout.height = height > 0 ? height : 0;
    layout.bits = bits == 8 ? 8 : 24;
    layout.row_bytes = Surface::dib_row_bytes(layout.width, layout.bits);
    layout.palette_bytes = layout.bits == 8 ? kBmpPaletteBytes : 0;
    layout.image_bytes = layout.row_bytes * layout.height;
    layout.pixel_offset = kBmpHeaderBytes + layout.palette_bytes;
    layout.file_size = layout.pixel_offset + layout.image_bytes;
    return layout;
}

void bmp_headers(const BmpLayout& layout, std::uint8_t* out) {
    std::memset(out, 0, kBmpHeaderBytes);
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, static_cast<std::uint32_t>(layout.file_size));
    put32(out + 10, static_cast<std::uint32_t>(layout.pixel_offset));
    put32(out + 14, 40);
    put32(out + 18, static_cast<std::uint32_t>(layout.width));
    put32(out + 22, static_cast<std::uint32_t>(layout.height));
    put16(out + 26, 1);
    put16(out + 28, static_cast<std::uint32_t>(layout.bits));
    put32(out + 30, 0);
    put32(out + 34, static_cast<std::uint32_t>(layout.image_bytes));
    put32(out + 38, 4000);
    put32(out + 42, 4000);
    put32(out + 46, layout.bits == 8 ? 256 : 0);
    put32(out + 50, 0);
}

BmpWriter::~BmpWriter() { close(); }

bool BmpWriter::open(const char* path, int width, int height, int bits) {
    close();
    failed_ = false;
    rows_written_ = 0;
    layout_ = bmp_layout(width, height, bits);
    row_.assign(static_cast<std::size_t>(layout_.row_bytes), 0);
    file_ = std::fopen(path, "wb");
    if (file_ == nullptr) {
        failed_ = true;
        return false;
    }
    std::uint8_t header[kBmpHeaderBytes];
    bmp_headers(layout_, header);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
    if (layout_.bits == 8) {
        const auto& palette = Surface::palette_8();
        if (std::fwrite(palette.data(), 1, palette.size(), file_) != palette.size()) failed_ = true;
    }
    return !failed_;
}

bool BmpWriter::write_rows(const Surface& surface, int top, int count) {
    if (file_ == nullptr || failed_) return false;
    if (surface.width() != layout_.width) {
        failed_ = true;
        return false;
    }
    for (int y = top + count - 1; y >= top; --y) {
        if (layout_.bits == 8)
            surface.dib_row_8(y, row_.data());
        else
            surface.dib_row_24(y, row_.data());
        if (std::fwrite(row_.data(), 1, row_.size(), file_) != row_.size()) {
            failed_ = true;
            return false;
        }
        ++rows_written_;
    }
    return true;
}

bool BmpWriter::close() {
    if (file_ == nullptr) return !failed_;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

bool write_bmp_file(const char* path, const Surface& surface, int bits) {
    if (!surface.has_pixels() || surface.width() < 1 || surface.height() < 1) return false;
    BmpWriter writer;
    if (!writer.open(path, surface.width(), surface.height(), bits)) return false;
    writer.write_rows(surface, 0, surface.height());
    return writer.close();
}
