#ifndef OUTPUT_PICTURE_FILE_H
#define OUTPUT_PICTURE_FILE_H

// The picture file an export writes: a BMP file (output/bmp_file.h) or a PNG file
// (output/png_file.h) of the same pixels, both through a ReplacingFile (platform/
// replacing_file.h), so that the chosen name holds its old content until the whole new
// file is on the disk. Both are written strip by strip as the strips are drawn, so memory
// stays that of a strip: a BMP file from the bottom strip up, a PNG file from the top down
// (rows_top_first), and an 8-bit PNG file after its colours were taken from every strip.

#include <memory>
#include <string>

#include "output/bmp_file.h"
#include "output/png_file.h"
#include "platform/replacing_file.h"

class Surface;

// BMP and PNG files hold the picture's pixels; SVG and PDF files are vector pictures of
// the same drawing (output/export_render.h).
enum class PictureType : std::uint8_t { bmp, png, svg, pdf };

// The type a file name asks for: ".png", ".svg" or ".pdf" (any case), everything else BMP.
PictureType picture_type_of(const std::string& path);
inline bool is_vector(PictureType type) { return type == PictureType::svg || type == PictureType::pdf; }

class PictureFile {
public:
    PictureFile();
    ~PictureFile();  // a file not closed is discarded: the name keeps what it held
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Creates the file's temporary and, for BMP, writes its headers; false when it cannot
    // be created or the picture's memory cannot be had.
    bool open(const std::string& path, PictureType type, int width, int height, int bits);
    // The order the strips come in: the top one first (PNG), else the bottom one first.
    bool rows_top_first() const { return type_ == PictureType::png; }
    // The file's colours must be known before its first row (8-bit PNG): every strip is
    // shown to take_colours, in the order of the rows, before the first write_rows.
    bool wants_colours_first() const { return type_ == PictureType::png && bits_ == 8; }
    void take_colours(const Surface& surface, int top, int count);
    // Rows [top, top + count) of the surface, the strip of the picture next to the rows
    // written so far.
    bool write_rows(const Surface& surface, int top, int count);
    // Finishes the file and puts it under its name; false when any write failed.
    bool close();
    // Why the file could not be written (the system's reason), once a step failed.
    std::string reason() const;

private:
    PictureType type_ = PictureType::bmp;
    std::unique_ptr<ReplacingFile> file_;
    int bits_ = 24;
    int width_ = 0;
    int height_ = 0;
    BmpWriter bmp_;
    PngWriter png_;
    bool png_open_ = false;
    bool failed_ = false;
};

#endif
