#ifndef OUTPUT_BMP_FILE_H
#define OUTPUT_BMP_FILE_H

// The BMP file layout: an uncompressed Windows bitmap of 24 or 8 bits per pixel, rows
// stored bottom row first, each padded with zeros to a multiple of 4 bytes. All numbers
// are little-endian.
//
//   offset  size  field
//        0     2  "BM"
//        2     4  file size: 54 + palette bytes + image bytes
//        6     4  reserved, 0
//       10     4  offset of the pixels: 54 + palette bytes (54 or 1078)
//       14     4  info header size, 40
//       18     4  width
//       22     4  height, positive (bottom row first)
//       26     2  planes, 1
//       28     2  bits per pixel, 24 or 8
//       30     4  compression, 0
//       34     4  image bytes: row bytes x height
//       38     4  horizontal resolution, 4000 pixels per metre
//       42     4  vertical resolution, 4000 pixels per metre
//       46     4  colours used: 0 for 24 bits, 256 for 8 bits
//       50     4  important colours, 0
//       54  1024  colour table, 8 bits only: 256 entries of blue, green, red, 0
//
// The 24-bit pixels come from the surface's device-independent rows (Surface::dib_row_24).
// An 8-bit file keeps every colour exactly while the picture has at most 256 of them, and
// takes the fixed palette beyond that (output/colour_table.h); the colour table is written
// when the file is closed, since only then is every colour known. A picture may be written
// strip by strip: the header carries the full size, and the strips follow one another
// from the bottom of the picture upward.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "output/colour_table.h"

class Surface;

inline constexpr int kBmpHeaderBytes = 54;
inline constexpr int kBmpPaletteBytes = 1024;

struct BmpLayout {
    int width = 0;
    int height = 0;
    int bits = 24;
    std::int64_t row_bytes = 0;
    std::int64_t palette_bytes = 0;
    std::int64_t image_bytes = 0;
    std::int64_t pixel_offset = 0;
    std::int64_t file_size = 0;
};

// The sizes of a file of that picture; bits is 24 or 8 (anything else counts as 24).
BmpLayout bmp_layout(int width, int height, int bits);

// The file header and the info header (54 bytes) of that layout.
void bmp_headers(const BmpLayout& layout, std::uint8_t* out);

// Writes a BMP file as it goes into a stream that is open for writing and reading (the
// temporary of a ReplacingFile): the headers (and the colour table's place) on open, then
// rows of surfaces, each strip bottom row first, and the colour table at finish.
class BmpWriter {
public:
    // Writes the headers. False when that fails; later writes then do nothing.
    bool open(std::FILE* stream, int width, int height, int bits);
    // Writes rows [top, top + count) of the surface, the bottom one first. The surface
    // must be as wide as the file.
    bool write_rows(const Surface& surface, int top, int count);
    // Writes the colour table (8 bits); false when any write failed. The stream stays open.
    bool finish();

    const BmpLayout& layout() const { return layout_; }
    std::int64_t rows_written() const { return rows_written_; }
    // 8 bits: the picture had more than 256 colours, the pixels index the fixed palette.
    bool fixed_palette() const { return fixed_; }

private:
    void index_row(std::uint8_t* out);
    bool switch_to_fixed_palette();

    std::FILE* file_ = nullptr;
    BmpLayout layout_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> rgb_;  // 8 bits: the row's colours before indexing
    ColourTable table_;
    bool fixed_ = false;
    std::int64_t rows_written_ = 0;
    bool failed_ = false;
};

// The whole surface as one file, written through a ReplacingFile (platform/
// replacing_file.h). False when the file cannot be written; `reason` then says why.
bool write_bmp_file(const char* path, const Surface& surface, int bits, std::string* reason = nullptr);

#endif
