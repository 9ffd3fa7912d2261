#ifndef OUTPUT_PICTURE_FILE_H
#define OUTPUT_PICTURE_FILE_H

// The picture file an export writes: a BMP file (output/bmp_file.h), or a PNG file of the
// same pixels through Qt's image writer, both through a ReplacingFile (platform/
// replacing_file.h), so that the chosen name holds its old content until the whole new
// file is on the disk. A BMP file is written strip by strip as the strips come; a PNG
// file is encoded in one go at close, so its strips are gathered into one image of the
// whole picture first (4 bytes a pixel) - the one case whose memory grows with the picture.

#include <QImage>

#include <memory>
#include <string>

#include "output/bmp_file.h"
#include "platform/replacing_file.h"

class Surface;

enum class PictureType : std::uint8_t { bmp, png };

// The type a file name asks for: ".png" (any case) is PNG, everything else BMP.
PictureType picture_type_of(const std::string& path);

class PictureFile {
public:
    PictureFile();
    ~PictureFile();  // a file not closed is discarded: the name keeps what it held
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Creates the file's temporary and, for BMP, writes its headers; false when it cannot
    // be created or the picture's memory cannot be had.
    bool open(const std::string& path, PictureType type, int width, int height, int bits);
    // Rows [top, top + count) of the surface, the strip of the picture just above the
    // rows written so far (the bottom strip first).
    bool write_rows(const Surface& surface, int top, int count);
    // Finishes the file and puts it under its name; false when any write failed.
    bool close();
    // Why the file could not be written (the system's reason), once a step failed.
    std::string reason() const;

private:
    PictureType type_ = PictureType::bmp;
    std::unique_ptr<ReplacingFile> file_;
    int bits_ = 24;
    BmpWriter bmp_;
    QImage picture_;
    int rows_left_ = 0;  // PNG: rows of the picture still to come, from the bottom
    bool failed_ = false;
};

#endif
