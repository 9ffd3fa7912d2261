#ifndef PLATFORM_VECTOR_PAGE_H
#define PLATFORM_VECTOR_PAGE_H

// A vector picture, SVG or PDF, drawn through a Surface and kept in memory until it is
// written. Its units are the picture's pixels at 96 to the inch, the size a bitmap of the
// same picture shows on a screen: an SVG file of width x height pixels, a PDF file of one
// page of width x height pixels' size with no margins. The surface draws its lines
// through the pixel centres (Surface::begin_vector), so a renderer at that size puts them
// where a bitmap has them.

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>

class QBuffer;
class QPaintDevice;
class Surface;

enum class VectorFormat : std::uint8_t { svg, pdf };

class VectorPage {
public:
    // crisp: an SVG file asks its renderer for aliased shapes, so that the many small
    // cells of a 3D surface join without the faint seams of antialiased edges.
    VectorPage(VectorFormat format, int width, int height, std::string title, bool crisp = false);
    ~VectorPage();
    VectorPage(const VectorPage&) = delete;
    VectorPage& operator=(const VectorPage&) = delete;

    // Starts the drawing on `surface`; false when it cannot begin.
    bool begin(Surface& surface);
    // Ends it; the file's bytes are then bytes(). False when nothing was written.
    bool end(Surface& surface);
    const QByteArray& bytes() const { return bytes_; }

private:
    VectorFormat format_;
    int width_, height_;
    std::string title_;
    bool crisp_;
    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPaintDevice> device_;
};

#endif
