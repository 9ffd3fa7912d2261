/*
 * Works out how large an exported picture is and sets up a view that draws the graph at that size.
 * export_size is the common base: the size estimate and the view setup both start from it, so they
 * agree on the pixels. A scale of 0 means Fit to Screen; the view setup then derives its factor
 * from the same margins and full-screen size as export_size.
 */
#include "output/export_geometry.h"

#include <algorithm>

#include "output/bmp_file.h"
#include "output/derived_view.h"
#include "view2d/graph_view.h"

namespace {

struct Extent {
    double width = 0, height = 0;
};

// What the source shows at zoom 1 (document) or on the canvas (selection): its plot size.
Extent source_plot(const GraphView& screen, ExportSource source) {
    // The selection is measured between its corners in canvas pixels, so the current zoom is
    // already in it.
    if (source == ExportSource::selection)
        return {static_cast<double>(screen.selection.x2 - screen.selection.x1),
                static_cast<double>(screen.selection.y2 - screen.selection.y1)};
    return {screen.base_canvas_width, screen.base_canvas_height};
}

// Fit to Screen of a document or selection: the factor that fits the plot into the full
// screen less the margins.
double plot_fit_factor(const GraphView& screen, Extent plot, PictureSize full) {
    // The margins are not scaled, so they come off before the factor is taken. With margins of 50
    // and a full screen of 1100 x 900 the room is 1000 x 800; a 200 x 100 plot is limited by its
    // width and gets 1000 / 200 = 5.
    const double room_w = full.width - 2 * screen.margin_x;
    const double room_h = full.height - 2 * screen.margin_y;
    if (plot.width <= 0 || plot.height <= 0) return 1;
    if (plot.height / plot.width > room_h / room_w) return room_h / plot.height;
    return room_w / plot.width;
}

// Fit to Screen of the screen: the larger factor that keeps W x H inside the full screen.
double screen_fit_factor(const GraphView& screen, PictureSize full) {
    if (screen.client_width <= 0 || screen.client_height <= 0) return 1;
    return std::min(full.width / screen.client_width, full.height / screen.client_height);
}

}  // namespace

PictureSize export_size(const GraphView& screen, const ExportChoice& choice, PictureSize full) {
    const double mx = screen.margin_x, my = screen.margin_y;
    if (choice.source == ExportSource::screen) {
        // Any scale other than 0 leaves the screen at its own size.
        const double q = choice.scale == 0 ? screen_fit_factor(screen, full) : 1;
        return {pixel_int(screen.client_width * q), pixel_int(screen.client_height * q)};
    }
    const Extent plot = source_plot(screen, choice.source);
    if (choice.scale == 0) {
        const double room_w = full.width - 2 * mx, room_h = full.height - 2 * my;
        if (plot.width > 0 && plot.height > 0 && plot.height / plot.width > room_h / room_w)
            return {pixel_int(room_h * plot.width / plot.height + 2 * mx), full.height};
        // The plot is limited by its width here: 200 x 100 with margins of 50 in 1100 x 900 gives
        // a height of 1000 * 100 / 200 + 100 = 600.
        return {full.width, plot.width > 0 ? pixel_int(room_w * plot.height / plot.width + 2 * my) : full.height};
    }
    // One pixel less each way than the general formula: a 200 x 100 selection with margins of 50
    // gives 299 x 199.
    if (choice.source == ExportSource::selection && choice.scale == 1)
        return {pixel_int(plot.width + 2 * mx - 1), pixel_int(plot.height + 2 * my - 1)};
    return {pixel_int(plot.width * choice.scale + 2 * mx), pixel_int(plot.height * choice.scale + 2 * my)};
}

std::int64_t estimate_size(const GraphView& screen, const ExportChoice& choice, PictureSize full) {
    const PictureSize size = export_size(screen, choice, full);
    // The same layout function serves BmpWriter::open, so the padding and the colour table are
    // counted too.
    return bmp_layout(size.width, size.height, choice.bits).file_size;
}

void setup_bitmap_view(GraphView& view, const GraphView& screen, const ExportChoice& choice, PictureSize full) {
    const PictureSize size = export_size(screen, choice, full);
    view.y_scale = 1;
    // Must precede take_document, which reads view.three_d_graph to choose how it scales.
    take_screen_switches(view, screen);
    switch (choice.source) {
        case ExportSource::screen:
            take_scaled_screen(view, screen, choice.scale == 0 ? screen_fit_factor(screen, full) : 1);
            break;
        case ExportSource::document:
            view.margin_x = screen.margin_x;
            view.margin_y = screen.margin_y;
            view.canvas_width = size.width - 2 * view.margin_x;
            view.canvas_height = size.height - 2 * view.margin_y;
            // The size was cut to whole pixels, so a chosen scale sets the canvas afresh to keep
            // the fraction: a base width of 100.4 at scale 2 gives 200.8, not 200.
            if (choice.scale != 0) {
                view.canvas_width = screen.base_canvas_width * choice.scale;
                view.canvas_height = screen.base_canvas_height * choice.scale;
            }
            take_document(view, screen);
            break;
        case ExportSource::selection: {
            view.margin_x = screen.margin_x;
            view.margin_y = screen.margin_y;
            const Extent plot = source_plot(screen, choice.source);
            take_selection(view, screen, choice.scale == 0 ? plot_fit_factor(screen, plot, full) : choice.scale);
            break;
        }
    }
    // The picture's own size, truncated to whole pixels.
    view.client_width = size.width;
    // Set after the switch because take_scaled_screen stores unrounded client sizes.
    view.client_height = size.height;
    view.origin_x = view.margin_x;
    view.origin_y = view.margin_y;
    // A fitted screen keeps the screen's visible ranges; the paint recomputes them alike.
    finish_derived_view(view, choice.source != ExportSource::screen);
}
