/*
 * Computes bitmap layouts and writes surfaces as bitmaps, in strips through BmpWriter or whole
 * through write_bmp_file. A writer needs open first, then write_rows from the lowest strip to the
 * highest, then finish. For 8 bits each row is fetched as 24-bit colours and indexed against a
 * table that grows as colours turn up; when that table is full, the rows already in the file are
 * read back and rewritten. The first failure stays in failed_, which stops later row writes and
 * makes finish return false.
 */
#include "output/bmp_file.h"

#include <cstring>

#include "platform/replacing_file.h"
#include "platform/surface.h"

namespace {

void put16(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void put32(std::uint8_t* out, std::uint32_t value) {
    // Low half first: 1078 is 0x0436 and becomes the bytes 36 04 00 00.
    put16(out, value & 0xFFFF);
    put16(out + 2, value >> 16);
}

}  // namespace

BmpLayout bmp_layout(int width, int height, int bits) {
    BmpLayout layout;
    layout.width = width > 0 ? width : 0;
    layout.height = height > 0 ? height : 0;
    layout.bits = bits == 8 ? 8 : 24;
    // Sizes build on the padded row: 5 x 2 pixels at 24 bits take 16 bytes a row, 32 for the image
    // and 86 for the file; at 8 bits 8, 16 and 1094.
    layout.row_bytes = Surface::dib_row_bytes(layout.width, layout.bits);
    layout.palette_bytes = layout.bits == 8 ? kBmpPaletteBytes : 0;
    layout.image_bytes = layout.row_bytes * layout.height;
    layout.pixel_offset = kBmpHeaderBytes + layout.palette_bytes;
    layout.file_size = layout.pixel_offset + layout.image_bytes;
    return layout;
}

void bmp_headers(const BmpLayout& layout, std::uint8_t* out) {
    // The reserved bytes 6 to 9 get their zeros only here.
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

bool BmpWriter::open(std::FILE* stream, int width, int height, int bits) {
    file_ = stream;
    failed_ = stream == nullptr;
    fixed_ = false;
    table_ = ColourTable();
    rows_written_ = 0;
    layout_ = bmp_layout(width, height, bits);
    // The zeros matter for 8 bits: index_row fills only the first width bytes, so the padding
    // keeps this value.
    row_.assign(static_cast<std::size_t>(layout_.row_bytes), 0);
    rgb_.assign(static_cast<std::size_t>(Surface::dib_row_bytes(layout_.width, 24)), 0);
    if (failed_) return false;
    std::uint8_t header[kBmpHeaderBytes];
    bmp_headers(layout_, header);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
    if (layout_.bits == 8) {
        // The table's place; its colours follow at finish.
        const std::uint8_t zeros[kBmpPaletteBytes] = {};
        if (std::fwrite(zeros, 1, sizeof zeros, file_) != sizeof zeros) failed_ = true;
    }
    return !failed_;
}

// The 8-bit indices of the row in rgb_: exact entries while there is room, else the
// nearest colours of the fixed palette.
void BmpWriter::index_row(std::uint8_t* out) {
    const int width = layout_.width;
    // The row holds blue, green, red for each pixel, so red is at 3 * x + 2.
    auto colour_at = [this](int x) { return rgb(rgb_[3 * x + 2], rgb_[3 * x + 1], rgb_[3 * x]); };
    if (!fixed_) {
        int x = 0;
        for (; x < width; ++x) {
            const int index = table_.exact_index(colour_at(x));
            if (index < 0) break;
            out[x] = static_cast<std::uint8_t>(index);
        }
        if (x == width) return;
        // The indices already put into out refer to the exact table, so after the switch the loop
        // below redoes the whole row from x = 0.
        if (!switch_to_fixed_palette()) return;
    }
    Colour last = kNoPixel;
    std::uint8_t index = 0;
    for (int x = 0; x < width; ++x) {
        const Colour c = colour_at(x);
        // A run of equal pixels costs one palette search.
        if (c != last) {
            last = c;
            index = Surface::palette_index(c);
        }
        out[x] = index;
    }
}

// The 257th colour: the rows written so far are read back and their exact entries
// replaced by the fixed palette's nearest colours.
bool BmpWriter::switch_to_fixed_palette() {
    fixed_ = true;
    std::uint8_t remap[256] = {};
    for (int i = 0; i < table_.size(); ++i) remap[i] = Surface::palette_index(table_.colour(i));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(layout_.row_bytes));
    for (std::int64_t r = 0; r < rows_written_ && !failed_; ++r) {
        // Row r in file order, counted from the bottom: at width 5, row 2 starts at 1078 + 2 * 8 =
        // 1094.
        const long at = static_cast<long>(layout_.pixel_offset + r * layout_.row_bytes);
        if (std::fseek(file_, at, SEEK_SET) != 0 || std::fread(row.data(), 1, row.size(), file_) != row.size()) {
            failed_ = true;
            break;
        }
        // Only the pixels are remapped; the padding must stay zero, and remap[0] may be another
        // index.
        for (int x = 0; x < layout_.width; ++x) row[x] = remap[row[x]];
        // The read moved the position past the row, and a stream open for both needs a seek
        // between reading and writing.
        if (std::fseek(file_, at, SEEK_SET) != 0 || std::fwrite(row.data(), 1, row.size(), file_) != row.size())
            failed_ = true;
    }
    // The row being indexed is not in the file yet, so write_rows must find the position at the
    // end again to append it.
    if (std::fseek(file_, 0, SEEK_END) != 0) failed_ = true;
    return !failed_;
}

bool BmpWriter::write_rows(const Surface& surface, int top, int count) {
    if (file_ == nullptr || failed_) return false;
    // A wrong width fails the writer for good, not just this call, since the header and row size
    // are already fixed.
    if (surface.width() != layout_.width) {
        failed_ = true;
        return false;
    }
    for (int y = top + count - 1; y >= top; --y) {
        if (layout_.bits == 8) {
            surface.dib_row_24(y, rgb_.data());
            index_row(row_.data());
            if (failed_) return false;
        } else {
            surface.dib_row_24(y, row_.data());
        }
        if (std::fwrite(row_.data(), 1, row_.size(), file_) != row_.size()) {
            failed_ = true;
            return false;
        }
        ++rows_written_;
    }
    return true;
}

bool BmpWriter::finish() {
    if (file_ == nullptr) return false;
    if (layout_.bits == 8 && !failed_) {
        std::uint8_t table[kBmpPaletteBytes];
        if (fixed_) ColourTable::fixed_bytes(table);
        else ColourTable::exact_bytes(table_, table);
        // Overwrites the zeros that open put between the headers and the pixels.
        if (std::fseek(file_, kBmpHeaderBytes, SEEK_SET) != 0 ||
            std::fwrite(table, 1, sizeof table, file_) != sizeof table)
            failed_ = true;
    }
    // Forgetting the stream makes a further write_rows or finish return false until open is called
    // again.
    file_ = nullptr;
    return !failed_;
}

bool write_bmp_file(const char* path, const Surface& surface, int bits, std::string* reason) {
    ReplacingFile file(path);
    BmpWriter writer;
    // The order of this chain matters: commit comes last, so it is reached only after every row
    // and the colour table were written without a failure.
    const bool written = surface.has_pixels() && surface.width() > 0 && surface.height() > 0 && file.create() &&
                         writer.open(file.stream(), surface.width(), surface.height(), bits) &&
                         writer.write_rows(surface, 0, surface.height()) && writer.finish() && file.commit();
    if (!written && reason != nullptr) *reason = file.reason();
    return written;
}
