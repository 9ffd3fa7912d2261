#ifndef OUTPUT_PICTURE_FILE_H
#define OUTPUT_PICTURE_FILE_H

// The picture file an export writes: a BMP file (output/bmp_file.h), or a PNG file of the
// same pixels through Qt's image writer. A BMP file is written strip by strip as the
// strips come; a PNG file is encoded in one go at close, so its strips are gathered into
// one image of the whole picture first (4 bytes a pixel) - the one case whose memory grows
// with the picture.

#include <QImage>

#include <string>

#include "output/bmp_file.h"

class Surface;

// BMP and PNG files hold the picture's pixels; SVG and PDF files are vector pictures of
// the same drawing (output/export_render.h).
enum class PictureType : std::uint8_t { bmp, png, svg, pdf };

// The type a file name asks for: ".png", ".svg" or ".pdf" (any case), everything else BMP.
PictureType picture_type_of(const std::string& path);
inline bool is_vector(PictureType type) { return type == PictureType::svg || type == PictureType::pdf; }

class PictureFile {
public:
    // Creates the file and, for BMP, writes its headers; false when it cannot be created
    // or the picture's memory cannot be had.
    bool open(const std::string& path, PictureType type, int width, int height, int bits);
    // Rows [top, top + count) of the surface, the strip of the picture just above the
    // rows written so far (the bottom strip first).
    bool write_rows(const Surface& surface, int top, int count);
    // Finishes the file; false when any write failed.
    bool close();

private:
    PictureType type_ = PictureType::bmp;
    std::string path_;
    int bits_ = 24;
    BmpWriter bmp_;
    QImage picture_;
    int rows_left_ = 0;  // PNG: rows of the picture still to come, from the bottom
    bool failed_ = false;
};

#endif
