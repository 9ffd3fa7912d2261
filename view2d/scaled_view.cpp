/*
 * Fills a second graph view from the screen view so that it draws the same picture at another
 * scale. Switches, display order and world ranges are copied unchanged, while pixel lengths are
 * multiplied by a factor f. Taking the scaled geometry also takes the 3D pixel quantities, but not
 * the switches, which need their own call.
 */
#include "view2d/scaled_view.h"

#include <algorithm>

#include "view2d/graph_view.h"

// What a view copies of the screen view whatever the range.
void take_screen_switches(GraphView& view, const GraphView& screen) {
    view.graph_shown = screen.graph_shown;
    view.three_d_graph = screen.three_d_graph;
    view.grid_on = screen.grid_on;
    view.integral_shown = screen.integral_shown;
    view.indefinite_marked = screen.indefinite_marked;
    view.integral_first = screen.integral_first;
    view.integral_last = screen.integral_last;
    std::copy(std::begin(screen.display_order), std::end(screen.display_order), std::begin(view.display_order));
    view.progress_while_drawing = 0;
    // A selection is held in the screen's canvas pixels, so its corners would not fit a canvas of
    // another size.
    view.selection = SelectionRect{};
    view.y_min = screen.y_min;
    view.y_max = screen.y_max;
}

// The screen's geometry scaled by one factor: margins, canvas, scroll and scale; zoom,
// visible ranges and first grid lines as they are.
void take_scaled_screen(GraphView& view, const GraphView& screen, double f) {
    // Margins and client size must share f so the plot area keeps its proportions: 800 wide with
    // margins of 50 leaves 700, and f = 2 gives 1600 - 200 = 1400.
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
    // Zoom relates the canvas to the base canvas; both grew by f, so their ratio is unchanged.
    view.zoom_x = screen.zoom_x;
    view.zoom_y = screen.zoom_y;
    view.vis_x_min = screen.vis_x_min;
    view.vis_x_max = screen.vis_x_max;
    view.vis_y_min = screen.vis_y_min;
    view.vis_y_max = screen.vis_y_max;
    view.first_grid_x = screen.first_grid_x;
    view.first_grid_y = screen.first_grid_y;
    take_three_d_quantities(view, screen, f);
}

void take_three_d_quantities(GraphView& view, const GraphView& screen, double f) {
    // Truncation comes after the multiplication: 101 at f = 1.5 gives 151.5, stored as 151.
    view.box_origin_x = pixel_int(screen.box_origin_x * f);
    view.box_origin_y = pixel_int(screen.box_origin_y * f);
    view.shift_x = pixel_int(screen.shift_x * f);
    view.shift_y = pixel_int(screen.shift_y * f);
    view.grow_x = pixel_int(screen.grow_x * f);
    view.grow_y = pixel_int(screen.grow_y * f);
    // Zeroed whatever the screen holds, so a caller wanting other values must set them afterwards.
    view.extra_x = view.extra_y = 0;
}
