/*
 * Moves pictures between the program and the clipboard. Outgoing blocks are checked in full before
 * a pixel is read, then offered in two forms within one clipboard entry: a decoded image and the
 * original bytes as a BMP file. Multi-byte fields are read and written byte by byte, lowest first,
 * whatever the machine's own order.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstring>

#include "platform/clipboard.h"

namespace {

std::int32_t read_int32(const std::uint8_t* at) {
    std::uint32_t value = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                          (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
    return static_cast<std::int32_t>(value);
}

std::uint16_t read_int16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

void write_int32(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool put_dib_on_clipboard(const std::uint8_t* block, std::size_t size) {
    if (!block || size < 40 || !QGuiApplication::clipboard()) return false;
    if (read_int32(block) != 40) return false;
    std::int32_t width = read_int32(block + 4);
    std::int32_t height = read_int32(block + 8);
    if (read_int16(block + 14) != 24 || read_int32(block + 16) != 0) return false;
    // The lower bound on the height also makes the negation below free of overflow.
    if (width <= 0 || height == 0 || width > 65535 || height > 65535 || height < -65535) return false;
    bool bottom_up = height > 0;
    int rows = bottom_up ? height : -height;
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes (15 + 3) / 4 * 4 = 16.
    std::size_t row_bytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (size < 40 + row_bytes * static_cast<std::size_t>(rows)) return false;

    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        // For a bottom-up block of 10 rows, image row 0 comes from stored row 9.
        const std::uint8_t* row = block + 40 + row_bytes * static_cast<std::size_t>(bottom_up ? rows - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    // The same block as a BMP file: the 14-byte file header in front of it.
    QByteArray bmp("BM");
    write_int32(bmp, static_cast<std::uint32_t>(14 + size));
    write_int32(bmp, 0);
    // The pixels start at byte 54, behind both headers.
    write_int32(bmp, 14 + 40);
    bmp.append(reinterpret_cast<const char*>(block), static_cast<qsizetype>(size));

    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData("image/bmp", bmp);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

QImage clipboard_image() {
    if (!QGuiApplication::clipboard()) return {};
    return QGuiApplication::clipboard()->image();
}
