#ifndef OUTPUT_PNG_FILE_H
#define OUTPUT_PNG_FILE_H

// A PNG file written row by row as the strips of a picture are drawn (libpng), so that its
// memory stays that of a strip, like the BMP file's. PNG stores the top row first, so the
// strips come top first. The pixels are those of the BMP file of the same picture:
// 8-bit RGB, or for 8 bits per pixel a palette of the picture's own colours when it has
// at most 256 of them, else the fixed palette's nearest colours (output/colour_table.h).
// An 8-bit file's palette precedes its rows, so its colours are gathered first, from a
// drawing of every strip (take_colours) before the one that writes them.

#include <cstdio>
#include <vector>

#include "output/colour_table.h"

class Surface;

class PngWriter {
public:
    PngWriter();
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // 8 bits only: gathers the colours of rows [top, top + count) of the surface, before open.
    void take_colours(const Surface& surface, int top, int count);
    // Writes the header (and the palette) into the stream; false when that fails.
    bool open(std::FILE* stream, int width, int height, int bits);
    // Writes rows [top, top + count) of the surface, the top one first.
    bool write_rows(const Surface& surface, int top, int count);
    // Writes the end of the file; false when any write failed. The stream stays open.
    bool finish();

private:
    struct Png;
    bool failed() const;

    std::FILE* stream_ = nullptr;
    Png* png_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bits_ = 24;
    int rows_written_ = 0;
    ColourTable table_;
    bool fixed_ = false;  // more than 256 colours: the fixed palette
    std::vector<unsigned char> row_;
    bool failed_ = false;
};

#endif
