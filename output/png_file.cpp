/*
 * Writes one picture to a caller's stream as a PNG through libpng, a row at a time. For 8 bits per
 * pixel take_colours first fills the colour table, and open then settles the palette, because it
 * goes into the header; write_rows must use the same choice when it turns pixels into indices.
 * After open come the strips and then finish, which accepts only a complete picture. An error
 * recorded in failed_ makes the later write_rows and finish calls return false.
 */
#include "output/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "platform/surface.h"

// libpng reports an error by a long jump back to the setjmp of the call that failed: every
// function here that calls libpng sets it first and holds nothing that needs destroying.
struct PngWriter::Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
};

namespace {

void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Without this handler libpng would print its warnings to stderr; a warning does not stop the
// writing.
void on_warning(png_structp, png_const_charp) {}

// A write that fails (a full disk) ends the file; the stream keeps the system's reason.
void write_data(png_structp png, png_bytep data, std::size_t size) {
    if (std::fwrite(data, 1, size, static_cast<std::FILE*>(png_get_io_ptr(png))) != size) png_error(png, "write");
}
void flush_data(png_structp) {}  // the stream is flushed when the file is committed

// A null palette selects RGB. The palette must be set before png_write_info, which writes it out
// with the header.
bool start_file(png_structp png, png_infop info, std::FILE* stream, int width, int height, const png_color* palette,
                int colours) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, stream, write_data, flush_data);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, colours);
    png_set_pHYs(png, info, 4000, 4000, PNG_RESOLUTION_METER);  // the BMP file's resolution
    png_write_info(png, info);
    if (!palette) png_set_bgr(png);  // the rows come as the BMP file's blue, green, red
    return true;
}

bool write_row(png_structp png, unsigned char* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_row(png, row);
    return true;
}

bool end_file(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, info);
    return true;
}

Colour colour_at(const std::vector<unsigned char>& bgr, int x) {
    return rgb(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
}

}  // namespace

PngWriter::PngWriter() = default;

PngWriter::~PngWriter() {
    // Frees both libpng structures, also after a failed open that made only one of them; the
    // stream stays the caller's.
    if (png_ != nullptr) png_destroy_write_struct(&png_->png, &png_->info);
    delete png_;
}

bool PngWriter::failed() const { return failed_ || png_ == nullptr; }

// The first colour that has no index sets fixed_, which ends both loops and makes later strips
// return at once.
void PngWriter::take_colours(const Surface& surface, int top, int count) {
    std::vector<unsigned char> bgr(static_cast<std::size_t>(Surface::dib_row_bytes(surface.width(), 24)));
    for (int y = top; y < top + count && !fixed_; ++y) {
        surface.dib_row_24(y, bgr.data());
        for (int x = 0; x < surface.width() && !fixed_; ++x) fixed_ = table_.exact_index(colour_at(bgr, x)) < 0;
    }
}

bool PngWriter::open(std::FILE* stream, int width, int height, int bits) {
    stream_ = stream;
    width_ = width;
    height_ = height;
    bits_ = bits == 8 ? 8 : 24;
    rows_written_ = 0;
    row_.assign(static_cast<std::size_t>(Surface::dib_row_bytes(width, 24)), 0);
    png_ = new Png;
    png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (png_->png != nullptr) png_->info = png_create_info_struct(png_->png);
    // The assignment inside the return records the failure and yields false in one step.
    if (stream == nullptr || png_->png == nullptr || png_->info == nullptr || width < 1 || height < 1)
        return !(failed_ = true);

    png_color palette[256] = {};
    int colours = 0;
    if (bits_ == 8 && fixed_) {
        const auto& fixed = Surface::palette_8();
        // The fixed palette has four bytes an entry, blue first, so entry 2 takes its red from
        // byte 10 and its blue from byte 8.
        for (colours = 0; colours < 256; ++colours)
            palette[colours] = {fixed[4 * colours + 2], fixed[4 * colours + 1], fixed[4 * colours]};
    } else if (bits_ == 8) {
        for (colours = 0; colours < table_.size(); ++colours) {
            const Colour c = table_.colour(colours);
            palette[colours] = {static_cast<png_byte>(red_of(c)), static_cast<png_byte>(green_of(c)),
                                static_cast<png_byte>(blue_of(c))};
        }
        // A palette image needs at least one entry, so an empty table still gives one, black from
        // the initialiser.
        colours = std::max(colours, 1);
    }
    failed_ = !start_file(png_->png, png_->info, stream, width, height, bits_ == 8 ? palette : nullptr, colours);
    return !failed_;
}

bool PngWriter::write_rows(const Surface& surface, int top, int count) {
    if (failed()) return false;
    // With 90 of 100 rows written, a strip of 20 is refused before any of its rows is written, and
    // the writer stays failed.
    if (surface.width() != width_ || count < 0 || rows_written_ + count > height_) return !(failed_ = true);
    for (int y = top; y < top + count; ++y) {
        surface.dib_row_24(y, row_.data());
        if (bits_ == 8) {
            // In place: the index of pixel x goes where its blue byte was read.
            for (int x = 0; x < width_; ++x) {
                // Reading before writing keeps this correct: pixel 1 is read from bytes 3 to 5 and
                // its index goes to byte 1, behind all bytes still to be read.
                const Colour c = colour_at(row_, x);
                row_[x] = fixed_ ? Surface::palette_index(c) : static_cast<unsigned char>(table_.exact_index(c));
            }
        }
        if (!write_row(png_->png, row_.data())) return !(failed_ = true);
        ++rows_written_;
    }
    return true;
}

bool PngWriter::finish() {
    // Missing rows give false without ending the PNG, so a short picture is not reported as
    // complete.
    if (failed() || rows_written_ != height_) return false;
    failed_ = !end_file(png_->png, png_->info);
    return !failed_;
}
