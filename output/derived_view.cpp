#include "output/derived_view.h"

#include "analysis/curve_data.h"
#include "view2d/graph_view.h"

// The whole graph at zoom 1 in a plot of the canvas size already set.
void take_document(GraphView& view, const GraphView& screen) {
    view.zoom_x = view.zoom_y = 1;
    view.scroll_x = view.scroll_y = 0;
    view.base_canvas_width = view.canvas_width;
    view.base_canvas_height = view.canvas_height;
    if (view.three_d_graph) {
        // The 3D canvas at the plot's size: the screen's pixel quantities at that factor.
        const double f = screen.canvas_width > 0 ? view.canvas_width / screen.canvas_width : 1;
        view.scale = screen.scale * f;
        take_three_d_quantities(view, screen, f);
        return;
    }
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
    take_three_d_quantities(view, screen, k);
}

// The visible ranges and first grid lines of the new geometry, and its fonts.
void finish_derived_view(GraphView& view, bool recompute_extents) {
    if (recompute_extents && !view.three_d_graph) view.compute_visible_extents();
    view.update_label_font();
    view.update_title_font();
}
