#include "output/print_layout.h"

#include <algorithm>
#include <memory>

#include "analysis/curve_data.h"
#include "view2d/graph_view.h"

namespace {

// What a view copies of the screen view whatever the range.
void take_switches(GraphView& view, const GraphView& screen) {
    view.graph_shown = screen.graph_shown;
    view.three_d_graph = screen.three_d_graph;
    view.grid_on = screen.grid_on;
    view.integral_shown = screen.integral_shown;
    view.indefinite_marked = screen.indefinite_marked;
    view.integral_first = screen.integral_first;
    view.integral_last = screen.integral_last;
    std::copy(std::begin(screen.display_order), std::end(screen.display_order), std::begin(view.display_order));
    view.progress_while_drawing = 0;
    view.selection = SelectionRect{};
    view.y_min = screen.y_min;
    view.y_max = screen.y_max;
}

// The screen's geometry scaled by one factor: margins, canvas, scroll and scale; zoom,
// visible ranges and first grid lines as they are.
void take_scaled_screen(GraphView& view, const GraphView& screen, double f) {
    view.margin_x = screen.margin_x * f;
    view.margin_y = screen.margin_y * f;
    view.client_width = screen.client_width * f;
    view.client_height = screen.client_height * f;
    view.canvas_width = screen.canvas_width * f;
    view.canvas_height = screen.canvas_height * f;
    view.base_canvas_width = screen.base_canvas_width * f;
    view.base_canvas_height = screen.base_canvas_height * f;
    view.scroll_x = screen.scroll_x * f;
    view.scroll_y = screen.scroll_y * f;
    view.scale = screen.scale * f;
    view.zoom_x = screen.zoom_x;
    view.zoom_y = screen.zoom_y;
    view.vis_x_min = screen.vis_x_min;
    view.vis_x_max = screen.vis_x_max;
    view.vis_y_min = screen.vis_y_min;
    view.vis_y_max = screen.vis_y_max;
    view.first_grid_x = screen.first_grid_x;
    view.first_grid_y = screen.first_grid_y;
}

// The whole graph at zoom 1 in a plot of the canvas size already set.
void take_document(GraphView& view) {
    view.zoom_x = view.zoom_y = 1;
    view.scroll_x = view.scroll_y = 0;
    view.base_canvas_width = view.canvas_width;
    view.base_canvas_height = view.canvas_height;
    const double x_range = g_curves.x_end - g_curves.x_begin;
    if (x_range > 0) view.scale = view.canvas_width / x_range;
}

// The selection at factor k: the screen's canvas scaled so the selection fills the plot.
void take_selection(GraphView& view, const GraphView& screen, double k) {
    view.canvas_width = screen.canvas_width * k;
    view.canvas_height = screen.canvas_height * k;
    view.base_canvas_width = screen.base_canvas_width * k;
    view.base_canvas_height = screen.base_canvas_height * k;
    view.scale = screen.scale * k;
    view.zoom_x = screen.zoom_x;
    view.zoom_y = screen.zoom_y;
    view.scroll_x = (screen.selection.x1 - screen.margin_x) * k;
    view.scroll_y = (screen.selection.y1 - screen.margin_y) * k;
}

// The visible ranges and first grid lines of the new geometry, and its fonts.
void finish(GraphView& view, bool recompute_extents) {
    if (recompute_extents && !view.three_d_graph) view.compute_visible_extents();
    view.update_label_font();
    view.update_title_font();
}

// The plot size of a range at zoom 1 (document) or on the canvas (selection).
void plot_of(const GraphView& screen, PrintRange range, double& w, double& h) {
    if (range == PrintRange::selection) {
        w = screen.selection.x2 - screen.selection.x1;
        h = screen.selection.y2 - screen.selection.y1;
    } else {
        w = screen.base_canvas_width;
        h = screen.base_canvas_height;
    }
}

}  // namespace

WindowSize layout_preview(GraphView& view, const GraphView& screen, const PrinterPage& page, PrintRange range,
                          const PreviewMetrics& m) {
    // The window: the paper's proportions filling the screen's height or its width.
    const double aspect = (static_cast<double>(page.paper_height) / page.dpi_y) /
                          (static_cast<double>(page.paper_width) / page.dpi_x);
    const double room_h = m.full_height - m.caption - m.menu - 2 * m.edge_y;
    const double room_w = m.full_width - 2 * m.edge_x;
    WindowSize size;
    if (aspect > room_h / room_w) {
        size.height = m.full_height;
        size.width = pixel_int(room_h / aspect + 2 * m.edge_x);
    } else {
        size.width = m.full_width;
        size.height = pixel_int(aspect * room_w + m.caption + m.menu + 2 * m.edge_y);
    }
    // The printable area inside the window's client area.
    const double ch = size.height - m.caption - m.menu - 2 * m.edge_y;
    const double cw = size.width - 2 * m.edge_x;
    const double J = ch * page.printable_height / page.paper_height;
    const double K = cw * page.printable_width / page.paper_width;
    const double left = static_cast<double>(size.width) * page.offset_x / page.paper_width;
    const double top = static_cast<double>(size.height) * page.offset_y / page.paper_height;

    view.y_scale = 1;
    take_switches(view, screen);
    if (range == PrintRange::screen) {
        const double W = screen.client_width, H = screen.client_height;
        const double R = J / K > H / W ? K / W : J / H;
        take_scaled_screen(view, screen, R);
        view.origin_x = view.margin_x + left + (K - view.client_width) / 2;
        view.origin_y = view.margin_y + top + (J - view.client_height) / 2;
        finish(view, false);
        return size;
    }
    // The document or the selection, with margins of 0.6 times the screen's, fitted into
    // the printable area in its own proportions and centred the other way.
    view.margin_x = 0.6 * screen.margin_x;
    view.margin_y = 0.6 * screen.margin_y;
    double w, h;
    plot_of(screen, range, w, h);
    const double mx = view.margin_x, my = view.margin_y;
    if (h / w >= (J - 2 * my) / (K - 2 * mx)) {
        view.client_height = J;
        view.client_width = (J - 2 * my) * w / h + 2 * mx;
    } else {
        view.client_width = K;
        view.client_height = (K - 2 * mx) * h / w + 2 * my;
    }
    view.origin_x = mx + left + (K - view.client_width) / 2;
    view.origin_y = my + top + (J - view.client_height) / 2;
    view.canvas_width = view.client_width - 2 * mx;
    view.canvas_height = view.client_height - 2 * my;
    if (range == PrintRange::document)
        take_document(view);
    else
        take_selection(view, screen, (view.client_width - 2 * mx) / w);
    finish(view, true);
    return size;
}

void layout_printer_page(GraphView& view, const GraphView& screen, const PrinterPage& page, PrintRange range,
                         const PreviewMetrics& metrics) {
    view.y_scale = static_cast<double>(page.dpi_y) / page.dpi_x;
    const double page_w = page.printable_width;
    const double page_h = page.printable_height / view.y_scale;  // in horizontal dots
    take_switches(view, screen);

    if (range == PrintRange::screen) {
        const double W = screen.client_width, H = screen.client_height;
        const double f = H / W >= page_h / page_w ? page_h / H : page_w / W;
        take_scaled_screen(view, screen, f);
        view.origin_x = view.margin_x + (page_w - view.client_width) / 2;
        view.origin_y = view.margin_y + (page_h - view.client_height) / 2;
        finish(view, false);
        return;
    }

    // The preview's layout for this page, scaled up to the page.
    auto preview = std::make_unique<GraphView>(ViewKind::preview);
    layout_preview(*preview, screen, page, range, metrics);
    const double mxp = preview->margin_x, myp = preview->margin_y;
    const double cwp = preview->canvas_width, chp = preview->canvas_height;
    if (range == PrintRange::document) {
        const double w0 = screen.base_canvas_width, h0 = screen.base_canvas_height;
        if ((2 * myp + chp) / (2 * mxp + cwp) >= page_h / page_w) {
            view.canvas_height = page_h / (2 * myp / chp + 1);
            view.margin_y = myp / chp * view.canvas_height;
            view.margin_x = screen.margin_x * view.margin_y / screen.margin_y;
            view.canvas_width = view.canvas_height * w0 / h0;
        } else {
            view.canvas_width = page_w / (2 * mxp / cwp + 1);
            view.margin_x = mxp / cwp * view.canvas_width;
            view.margin_y = screen.margin_y * view.margin_x / screen.margin_x;
            view.canvas_height = view.canvas_width * h0 / w0;
        }
        view.client_width = view.canvas_width + 2 * view.margin_x;
        view.client_height = view.canvas_height + 2 * view.margin_y;
        take_document(view);
    } else {
        const double h = preview->client_height / preview->client_width >= page_h / page_w
                             ? page_h / preview->client_height
                             : page_w / preview->client_width;
        view.margin_x = mxp * h;
        view.margin_y = myp * h;
        view.client_width = preview->client_width * h;
        view.client_height = preview->client_height * h;
        view.canvas_width = preview->canvas_width * h;
        view.canvas_height = preview->canvas_height * h;
        view.base_canvas_width = preview->base_canvas_width * h;
        view.base_canvas_height = preview->base_canvas_height * h;
        view.scale = preview->scale * h;
        view.scroll_x = preview->scroll_x * h;
        view.scroll_y = preview->scroll_y * h;
        view.zoom_x = preview->zoom_x;
        view.zoom_y = preview->zoom_y;
    }
    view.origin_x = view.margin_x + (page_w - view.client_width) / 2;
    view.origin_y = view.margin_y + (page_h - view.client_height) / 2;
    preview->destroy_surface();
    finish(view, true);
}

void draw_printed_page(GraphView& printer, const PrinterPage& page) {
    // The printer's own fixed font: the screen's fixed font at the printer's resolution.
    const SurfaceFont fixed = SurfaceFont::system_fixed();
    const int char_height = std::max(1, fixed.char_height() * page.dpi_y / 96);
    const int char_width = std::max(1, fixed.char_width() * page.dpi_x / 96);
    printer.oem_font = SurfaceFont::courier_new(char_height, char_width, 500);
    printer.oem_char_width = printer.oem_font.char_width();
    printer.oem_char_height = printer.oem_font.char_height();
    printer.update_title_font();
    Surface& surface = printer.surface;
    surface.select_font(printer.oem_font);
    surface.set_text_background_mode(TextBackground::transparent);
    printer.draw_picture_2d(std::max(2, page.dpi_x / 100));
}

void draw_preview(GraphView& preview, Surface& window) {
    // Drawn into a bitmap of the window's size and copied over, so a paint never shows a
    // half-drawn page.
    Surface& surface = preview.surface;
    if (surface.width() != window.width() || surface.height() != window.height()) {
        if (!surface.create_bitmap(window.width(), window.height())) return;
    }
    surface.fill(kPlotColour);
    surface.set_text_background_mode(TextBackground::transparent);
    preview.draw_picture_2d();
    window.copy_from(surface, 0, 0, surface.width(), surface.height(), 0, 0);
}
