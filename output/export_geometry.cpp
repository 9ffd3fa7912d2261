#include "output/export_geometry.h"

#include <algorithm>
#include <cstring>

#include "analysis/curve_data.h"
#include "output/bmp_file.h"
#include "view2d/graph_view.h"

namespace {

struct Extent {
    double width = 0, height = 0;
};

// What the source shows at zoom 1 (document) or on the canvas (selection): its plot size.
Extent source_plot(const GraphView& screen, ExportSource source) {
    if (source == ExportSource::selection)
        return {static_cast<double>(screen.selection.x2 - screen.selection.x1),
                static_cast<double>(screen.selection.y2 - screen.selection.y1)};
    return {screen.base_canvas_width, screen.base_canvas_height};
}

// Fit to Screen of a document or selection: the factor that fits the plot into the full
// screen less the margins.
double plot_fit_factor(const GraphView& screen, Extent plot, PictureSize full) {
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
        const double q = choice.scale == 0 ? screen_fit_factor(screen, full) : 1;
        return {pixel_int(screen.client_width * q), pixel_int(screen.client_height * q)};
    }
    const Extent plot = source_plot(screen, choice.source);
    if (choice.scale == 0) {
        const double room_w = full.width - 2 * mx, room_h = full.height - 2 * my;
        if (plot.width > 0 && plot.height > 0 && plot.height / plot.width > room_h / room_w)
            return {pixel_int(room_h * plot.width / plot.height + 2 * mx), full.height};
        return {full.width, plot.width > 0 ? pixel_int(room_w * plot.height / plot.width + 2 * my) : full.height};
    }
    if (choice.source == ExportSource::selection && choice.scale == 1)
        return {pixel_int(plot.width + 2 * mx - 1), pixel_int(plot.height + 2 * my - 1)};
    return {pixel_int(plot.width * choice.scale + 2 * mx), pixel_int(plot.height * choice.scale + 2 * my)};
}

std::int64_t estimate_size(const GraphView& screen, const ExportChoice& choice, PictureSize full) {
    const PictureSize size = export_size(screen, choice, full);
    return bmp_layout(size.width, size.height, choice.bits).file_size;
}

void setup_bitmap_view(GraphView& view, const GraphView& screen, const ExportChoice& choice, PictureSize full) {
    const PictureSize size = export_size(screen, choice, full);
    view.y_scale = 1;
    view.graph_shown = screen.graph_shown;
    view.three_d_graph = screen.three_d_graph;
    view.grid_on = screen.grid_on;
    view.integral_shown = screen.integral_shown;
    view.indefinite_marked = screen.indefinite_marked;
    view.integral_first = screen.integral_first;
    view.integral_last = screen.integral_last;
    std::memcpy(view.display_order, screen.display_order, sizeof view.display_order);
    view.progress_while_drawing = 0;
    view.selection = SelectionRect{};
    view.y_min = screen.y_min;
    view.y_max = screen.y_max;
    view.margin_x = screen.margin_x;
    view.margin_y = screen.margin_y;
    view.client_width = size.width;
    view.client_height = size.height;
    const double x_range = g_curves.x_end - g_curves.x_begin;

    switch (choice.source) {
        case ExportSource::screen: {
            const double q = choice.scale == 0 ? screen_fit_factor(screen, full) : 1;
            view.margin_x = screen.margin_x * q;
            view.margin_y = screen.margin_y * q;
            view.canvas_width = screen.canvas_width * q;
            view.canvas_height = screen.canvas_height * q;
            view.base_canvas_width = screen.base_canvas_width * q;
            view.base_canvas_height = screen.base_canvas_height * q;
            view.scroll_x = screen.scroll_x * q;
            view.scroll_y = screen.scroll_y * q;
            view.scale = screen.scale * q;
            view.zoom_x = screen.zoom_x;
            view.zoom_y = screen.zoom_y;
            view.vis_x_min = screen.vis_x_min;
            view.vis_x_max = screen.vis_x_max;
            view.vis_y_min = screen.vis_y_min;
            view.vis_y_max = screen.vis_y_max;
            view.first_grid_x = screen.first_grid_x;
            view.first_grid_y = screen.first_grid_y;
            break;
        }
        case ExportSource::document: {
            view.zoom_x = view.zoom_y = 1;
            view.scroll_x = view.scroll_y = 0;
            view.canvas_width = view.client_width - 2 * view.margin_x;
            view.canvas_height = view.client_height - 2 * view.margin_y;
            if (choice.scale != 0) {
                view.canvas_width = screen.base_canvas_width * choice.scale;
                view.canvas_height = screen.base_canvas_height * choice.scale;
            }
            view.base_canvas_width = view.canvas_width;
            view.base_canvas_height = view.canvas_height;
            view.scale = x_range > 0 ? view.canvas_width / x_range : screen.scale;
            break;
        }
        case ExportSource::selection: {
            const Extent plot = source_plot(screen, choice.source);
            const double f = choice.scale == 0 ? plot_fit_factor(screen, plot, full) : choice.scale;
            view.canvas_width = screen.canvas_width * f;
            view.canvas_height = screen.canvas_height * f;
            view.base_canvas_width = screen.base_canvas_width * f;
            view.base_canvas_height = screen.base_canvas_height * f;
            view.scale = screen.scale * f;
            view.zoom_x = screen.zoom_x;
            view.zoom_y = screen.zoom_y;
            view.scroll_x = (screen.selection.x1 - screen.margin_x) * f;
            view.scroll_y = (screen.selection.y1 - screen.margin_y) * f;
            break;
        }
    }
    view.origin_x = view.margin_x;
    view.origin_y = view.margin_y;
    // The visible ranges and first grid lines of the new geometry (a fitted screen keeps
    // the screen's; the paint recomputes them in the same way).
    if (!view.three_d_graph && choice.source != ExportSource::screen) view.compute_visible_extents();
    view.update_label_font();
    view.update_title_font();
}
