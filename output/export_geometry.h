#ifndef OUTPUT_EXPORT_GEOMETRY_H
#define OUTPUT_EXPORT_GEOMETRY_H

// What the Save To File dialog's choices make of the picture: its size in pixels, the size
// of the file, and the geometry of the bitmap view that draws it again.
//
// Sizes (mX, mY the screen view's margins, W x H its client size, W0 x H0 its canvas at
// zoom 1, dx x dy the selection rectangle in canvas pixels; every size truncated):
//
//   source      As Is                     Other (factor s)        Fit to Screen
//   screen      W x H                     -                       W x H times the factor q
//                                                                 that fits the full screen
//   document    (W0 + 2mX) x (H0 + 2mY)   (W0 s + 2mX) x (H0 s + 2mY)   the plot fitted into
//   selection   (dx + 2mX - 1) x          (dx s + 2mX) x          the full screen less the
//               (dy + 2mY - 1)            (dy s + 2mY)            margins, plus the margins
//
// A document is the whole graph at zoom 1, whatever the screen's zoom and scroll.

#include <cstdint>

class GraphView;

enum class ExportSource : std::uint8_t { screen = 1, document = 2, selection = 3 };

struct ExportChoice {
    ExportSource source = ExportSource::screen;
    double scale = 1;  // 1 "As Is", 0 "Fit to Screen", otherwise the chosen factor
    int bits = 24;     // 24 "None (Full Color)" or 8 "8 Bits Per Pixel"
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size of the picture. `full` is the full-screen client size (what a maximized
// window's client area would be), the bound of Fit to Screen.
PictureSize export_size(const GraphView& screen, const ExportChoice& choice, PictureSize full);

// The size of the BMP file that will be written, byte for byte.
std::int64_t estimate_size(const GraphView& screen, const ExportChoice& choice, PictureSize full);

// The bitmap view's geometry for the choice: margins, canvas, scale, zoom, scroll and the
// client size of the picture, the switches of the screen view, the visible ranges, first
// grid lines and fonts of the new geometry. Reads only what the screen view keeps between
// paints (and, for a fitted screen, the visible ranges of its last paint).
void setup_bitmap_view(GraphView& bitmap, const GraphView& screen, const ExportChoice& choice, PictureSize full);

#endif
