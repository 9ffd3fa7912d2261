#ifndef OUTPUT_PRINT_LAYOUT_H
#define OUTPUT_PRINT_LAYOUT_H

// The printed page and its preview: the geometry of the preview view (the "Document
// Preview" window shows the page at screen size) and of the printer view (the page
// itself), for the three print ranges, and the drawing of either.
//
// The printer view measures everything in horizontal dots: its y_scale (vertical over
// horizontal dots per inch) turns y into vertical dots as it is drawn, so a square grid
// stays square on a printer of 600 by 300 dots per inch.

#include <cstdint>

#include "platform/printer_page.h"

class GraphView;
class Surface;

enum class PrintRange : std::uint8_t { screen = 1, document = 2, selection = 3 };

// The desktop's sizes the preview window is fitted to: the full-screen client size, the
// caption and menu bar heights and the frame's thickness on each side.
struct PreviewMetrics {
    int full_width = 1600, full_height = 1000;
    int caption = 0, menu = 0;
    int edge_x = 0, edge_y = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The preview window's size for the page (the paper's proportions filling the screen's
// height or width), and the preview view's geometry for the range inside it: the graph
// laid out on the page's printable area as it will be printed.
WindowSize layout_preview(GraphView& preview, const GraphView& screen, const PrinterPage& page, PrintRange range,
                          const PreviewMetrics& metrics);

// The printer view's geometry for the range on that page (y_scale included), derived from
// the preview's proportions as the page will show them.
void layout_printer_page(GraphView& printer, const GraphView& screen, const PrinterPage& page, PrintRange range,
                         const PreviewMetrics& metrics);

// Draws the printer view's picture onto its surface, begun on the printer's page: the
// printer's own fixed font, a transparent text background, the equation points as squares
// of dpi_x / 100 dots.
void draw_printed_page(GraphView& printer, const PrinterPage& page);

// The preview window's paint: the preview view's picture onto the window's surface.
void draw_preview(GraphView& preview, Surface& window);

#endif
