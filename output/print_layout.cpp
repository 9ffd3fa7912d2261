/*
 * Computes where a graph lies on a sheet of paper, and draws it there, for a preview window and
 * for the printer. Each layout copies the screen's switches, fits the chosen range into the
 * printable area, centres it, and calls finish_derived_view last, once the geometry is set. For a
 * document or selection, the printer layout first runs layout_preview on a temporary view and
 * enlarges its proportions, so the two agree. Both drawing functions end in draw_view_picture and
 * expect a view already laid out.
 */
#include "output/print_layout.h"

#include <algorithm>
#include <memory>

#include "output/derived_view.h"
#include "view2d/graph_view.h"
#include "view3d/surface_drawing.h"
#include "view3d/three_d_graph.h"

namespace {

// The view's picture: the 2D picture (the equation points as squares of point_size), or
// the 3D surface, drawn from a copy of the grid, with the frame and the title around it.
void draw_view_picture(GraphView& view, int point_size) {
    if (!view.three_d_graph) {
        view.draw_picture_2d(point_size);
        return;
    }
    // Drawing writes projected pixels into the grid it is given, so the shared one in g_three_d
    // must not be passed itself.
    view3d::SurfaceGrid grid = view3d::g_three_d.grid;
    view3d::draw_surface(view, grid);
    // Frame and titles come after the surface so that they lie on top of it.
    view.draw_frame();
    view.draw_titles();
}

// The plot size of a range at zoom 1 (document) or on the canvas (selection).
void plot_of(const GraphView& screen, PrintRange range, double& w, double& h) {
    // For a document only the ratio h / w matters to the caller; a selection's width also sets the
    // scale handed to take_selection.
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
    const double aspect =
        (static_cast<double>(page.paper_height) / page.dpi_y) / (static_cast<double>(page.paper_width) / page.dpi_x);
    const double room_h = m.full_height - m.caption - m.menu - 2 * m.edge_y;
    const double room_w = m.full_width - 2 * m.edge_x;
    WindowSize size;
    // The aspect is taken in inches, so unequal resolutions do not distort it: 4800 x 3000 dots at
    // 600 by 300 dpi is 8 x 10 inches, 1.25. In a room of 1600 x 900 (0.5625) the height binds,
    // and the client area becomes 900 / 1.25 = 720 wide.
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
    // J and K are the printable height and width in window pixels, the same share of the client
    // area as on the paper.
    const double J = ch * page.printable_height / page.paper_height;
    const double K = cw * page.printable_width / page.paper_width;
    const double left = static_cast<double>(size.width) * page.offset_x / page.paper_width;
    const double top = static_cast<double>(size.height) * page.offset_y / page.paper_height;

    view.y_scale = 1;
    take_screen_switches(view, screen);
    if (range == PrintRange::screen) {
        const double W = screen.client_width, H = screen.client_height;
        // R is the smaller of K / W and J / H, so the whole screen picture fits. With W x H = 800
        // x 600 and K x J = 400 x 500, 1.25 > 0.75 picks 400 / 800 = 0.5, and the height needs
        // only 300 of the 500.
        const double R = J / K > H / W ? K / W : J / H;
        take_scaled_screen(view, screen, R);
        // The origin is the plot's corner, not the picture's, hence the margin on top of the
        // centring offset. It needs the client size that take_scaled_screen has just set.
        view.origin_x = view.margin_x + left + (K - view.client_width) / 2;
        view.origin_y = view.margin_y + top + (J - view.client_height) / 2;
        finish_derived_view(view, false);
        return size;
    }
    // The document or the selection, with margins of 0.6 times the screen's, fitted into
    // the printable area in its own proportions and centred the other way.
    view.margin_x = 0.6 * screen.margin_x;
    view.margin_y = 0.6 * screen.margin_y;
    double w, h;
    plot_of(screen, range, w, h);
    const double mx = view.margin_x, my = view.margin_y;
    // Margins keep their size while the plot scales, so the proportions are compared without them.
    // With K x J = 400 x 500, margins of 20 and a 600 x 300 plot, 0.5 < 460 / 360, so the width
    // binds: the client area is 400 wide and 360 * 0.5 + 40 = 220 high.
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
    if (range == PrintRange::document) take_document(view, screen);
    else take_selection(view, screen, (view.client_width - 2 * mx) / w);
    finish_derived_view(view, true);
    return size;
}

void layout_printer_page(GraphView& view, const GraphView& screen, const PrinterPage& page, PrintRange range,
                         const PreviewMetrics& metrics) {
    // At 600 by 300 dpi y_scale is 0.5, and a printable height of 3000 vertical dots counts as
    // 6000 horizontal ones. All fitting below can then treat the dots as square.
    view.y_scale = static_cast<double>(page.dpi_y) / page.dpi_x;
    const double page_w = page.printable_width;
    const double page_h = page.printable_height / view.y_scale;  // in horizontal dots
    take_screen_switches(view, screen);

    if (range == PrintRange::screen) {
        const double W = screen.client_width, H = screen.client_height;
        const double f = H / W >= page_h / page_w ? page_h / H : page_w / W;
        take_scaled_screen(view, screen, f);
        view.origin_x = view.margin_x + (page_w - view.client_width) / 2;
        view.origin_y = view.margin_y + (page_h - view.client_height) / 2;
        finish_derived_view(view, false);
        return;
    }

    // The preview's layout for this page, scaled up to the page.
    auto preview = std::make_unique<GraphView>(ViewKind::preview);
    // Only sizes, scale, scroll and zoom are taken from this layout; its origin is worked out anew
    // below for the page.
    layout_preview(*preview, screen, page, range, metrics);
    const double mxp = preview->margin_x, myp = preview->margin_y;
    const double cwp = preview->canvas_width, chp = preview->canvas_height;
    if (range == PrintRange::document) {
        const double w0 = screen.base_canvas_width, h0 = screen.base_canvas_height;
        if ((2 * myp + chp) / (2 * mxp + cwp) >= page_h / page_w) {
            // Solves canvas + 2 * margin = page_h with the preview's ratio of margin to canvas.
            // For a margin of 20 on a canvas of 460 and a page of 5000, the canvas is 4600 and
            // each margin 200.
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
        take_document(view, screen);
    } else {
        // Here h is a magnification, not a height: the smaller of the two page-to-preview ratios,
        // applied to every length of the preview.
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
        // The zoom factors are not lengths, so they carry over without h.
        view.zoom_x = preview->zoom_x;
        view.zoom_y = preview->zoom_y;
    }
    // No paper offset is added, unlike in the preview: positions count from the corner of the
    // printable area.
    view.origin_x = view.margin_x + (page_w - view.client_width) / 2;
    view.origin_y = view.margin_y + (page_h - view.client_height) / 2;
    preview->destroy_surface();
    finish_derived_view(view, true);
}

void draw_printed_page(GraphView& printer, const PrinterPage& page) {
    // The printer's own fixed font: the screen's fixed font at the printer's resolution.
    const SurfaceFont fixed = SurfaceFont::system_fixed();
    // The screen font is taken as made for 96 dpi: 16 pixels become 16 * 600 / 96 = 100 dots.
    // Multiplying first keeps the integer division from losing the fraction early, and the floor
    // of 1 avoids a zero size.
    const int char_height = std::max(1, fixed.char_height() * page.dpi_y / 96);
    const int char_width = std::max(1, fixed.char_width() * page.dpi_x / 96);
    printer.oem_font = SurfaceFont::courier_new(char_height, char_width, 500);
    // The cell size is read back from the font obtained, which need not match the size asked for.
    printer.oem_char_width = printer.oem_font.char_width();
    printer.oem_char_height = printer.oem_font.char_height();
    printer.update_title_font();
    Surface& surface = printer.surface;
    surface.select_font(printer.oem_font);
    surface.set_text_background_mode(TextBackground::transparent);
    // 600 dpi gives points of 6 dots; below 300 dpi the floor of 2 applies.
    draw_view_picture(printer, std::max(2, page.dpi_x / 100));
}

void draw_preview(GraphView& preview, Surface& window) {
    // Drawn into a bitmap of the window's size and copied over, so a paint never shows a
    // half-drawn page.
    Surface& surface = preview.surface;
    // The bitmap is kept between paints and remade only when the window's size changes; if that
    // fails, the window is left untouched.
    if (surface.width() != window.width() || surface.height() != window.height()) {
        if (!surface.create_bitmap(window.width(), window.height())) return;
    }
    // A kept bitmap still holds the last paint, so it is cleared first.
    surface.fill(kPlotColour);
    surface.set_text_background_mode(TextBackground::transparent);
    draw_view_picture(preview, -1);
    window.copy_from(surface, 0, 0, surface.width(), surface.height(), 0, 0);
}
