// Zoom steps, Restore, Stretch with its history, and scrolling by scroll bar, drag and
// wheel. The canvas is the whole graph at the current zoom; the scroll offsets say which
// part of it the plot area shows.

#include "view2d/zoom_scroll.h"

#include "analysis/curve_data.h"
#include "view2d/graph_view.h"

namespace {

// The zoom commands of the main window.
constexpr int kZoomInX = 40003;
constexpr int kZoomInY = 40004;
constexpr int kZoomInBoth = 40005;
constexpr int kZoomOutX = 40006;
constexpr int kZoomOutY = 40007;
constexpr int kZoomOutBoth = 40008;

// One line of a scroll bar, in canvas pixels.
constexpr double kLineStep = 2;

// Zoom, Stretch and Restore belong to the 2D graph and the equation graph.
bool two_d_or_equation(const GraphView& view) {
    return view.graph_shown && !view.three_d_graph && (function_shown() || equation_shown());
}

}  // namespace

// ---- zoom ----

void GraphView::notify_zoom() {
    if (host.zoom_changed) host.zoom_changed();
}

// One zoom step of an axis. The centre of the visible part stays in place: zooming in by
// f moves the offset to offset * f + visible * (f - 1) / 2, zooming out undoes that.
void GraphView::zoom_axis(bool vertical, bool in) {
    if (has_selection()) {
        clear_selection();
        invalidate_plot(false);
    }
    double& zoom = vertical ? zoom_y : zoom_x;
    if (in ? zoom < kZoomInLimit : zoom > kZoomOutLimit) {
        double& offset = vertical ? scroll_y : scroll_x;
        double& canvas = vertical ? canvas_height : canvas_width;
        const double visible = vertical ? client_height - 2 * margin_y : client_width - 2 * margin_x;
        const double f = zoom_factor;
        zoom = in ? zoom * f : zoom / f;
        refresh_grid(false);  // the grid step and the label font follow the zoom
        offset = in ? offset * f + visible * (f - 1) / 2 : (2 * offset + visible * (1 - f)) / (2 * f);
        canvas = in ? canvas * f : canvas / f;
        apply_scroll_bars();
        invalidate_plot(false);
    }
    notify_zoom();
}

void GraphView::zoom_in_x() { zoom_axis(false, true); }
void GraphView::zoom_in_y() { zoom_axis(true, true); }
void GraphView::zoom_out_x() { zoom_axis(false, false); }
void GraphView::zoom_out_y() { zoom_axis(true, false); }

void GraphView::zoom_command(int command) {
    switch (command) {
        case kZoomInX: zoom_in_x(); break;
        case kZoomInY: zoom_in_y(); break;
        case kZoomInBoth:
            zoom_in_x();
            zoom_in_y();
            break;
        case kZoomOutX: zoom_out_x(); break;
        case kZoomOutY: zoom_out_y(); break;
        case kZoomOutBoth:
            zoom_out_x();
            zoom_out_y();
            break;
        default: break;
    }
}

void GraphView::restore() {
    if (has_selection()) clear_selection();
    scroll_x = scroll_y = 0;
    zoom_x = zoom_y = 1;
    canvas_width = base_canvas_width;
    canvas_height = base_canvas_height;
    refresh_grid(false);
    apply_scroll_bars();
    invalidate_plot(false);
    notify_zoom();
}

// ---- stretch ----

void GraphView::stretch() {
    if (!has_selection()) return;
    order_selection();
    const int width = selection.x2 - selection.x1;
    const int height = selection.y2 - selection.y1;
    // A selection without width or height has nothing to fill the plot area with.
    if (width <= 0 || height <= 0) return;
    // The whole client area of the main window, scroll bars and toolbar included.
    const double window_width = client_width + scroll_bar_thickness;
    const double window_height = client_height + scroll_bar_thickness + toolbar_height;
    const double fx = (window_width - 2 * margin_x) / width;
    const double fy = (window_height - 2 * margin_y) / height;
    if (!(fx > 0) || !(fy > 0)) return;
    // Like a zoom step, a stretch waits below the zoom-in limit, so that repeated
    // stretches cannot grow the canvas until its size and the mapping overflow.
    if (zoom_x >= kZoomInLimit || zoom_y >= kZoomInLimit) return;

    StretchHistory& history = g_stretch_history;
    if (history.count < 5) {
        ++history.count;
    } else {
        for (int i = 0; i < 4; ++i) {
            history.fx[i] = history.fx[i + 1];
            history.fy[i] = history.fy[i + 1];
        }
    }
    history.fx[history.count - 1] = fx;
    history.fy[history.count - 1] = fy;

    zoom_x *= fx;
    zoom_y *= fy;
    canvas_width *= fx;
    canvas_height *= fy;
    // The selected rectangle starts at the plot area's top-left corner.
    const double corner_x = selection.x1 - pixel_int(scroll_x) - pixel_int(margin_x);
    const double corner_y = selection.y1 - pixel_int(scroll_y) - pixel_int(margin_y);
    scroll_x = (scroll_x + corner_x) * fx;
    scroll_y = (scroll_y + corner_y) * fy;

    refresh_grid(false);
    apply_scroll_bars();
    clear_selection();
    invalidate_window();
    notify_zoom();
    if (history.count == 1 && host.undo_stretch_available) host.undo_stretch_available();
}

void GraphView::undo_stretch() {
    StretchHistory& history = g_stretch_history;
    if (history.count <= 0) return;
    --history.count;
    const double fx = history.fx[history.count];
    const double fy = history.fy[history.count];
    zoom_x /= fx;
    canvas_width /= fx;
    zoom_y /= fy;
    canvas_height /= fy;
    refresh_grid(false);
    apply_scroll_bars();
    clear_selection();  // the host grays Undo Stretch once the history is empty
    invalidate_window();
    notify_zoom();
}

// ---- scrolling ----

void GraphView::scroll_axis(bool vertical, ScrollCode code, int track_position) {
    if (!interaction_enabled) return;
    double& offset = vertical ? scroll_y : scroll_x;
    const double visible = vertical ? client_height - 2 * margin_y : client_width - 2 * margin_x;
    switch (code) {
        case ScrollCode::line_up: offset -= kLineStep; break;
        case ScrollCode::line_down: offset += kLineStep; break;
        case ScrollCode::page_up: offset -= visible; break;
        case ScrollCode::page_down: offset += visible; break;
        case ScrollCode::thumb_track: offset = track_position; break;
        default: break;
    }
    clamp_scroll();
    invalidate_plot(false);
}

void GraphView::scroll_vertical(ScrollCode code, int track_position) { scroll_axis(true, code, track_position); }

void GraphView::scroll_horizontal(ScrollCode code, int track_position) { scroll_axis(false, code, track_position); }

void GraphView::pan(bool vertical_only) {
    const double dx = vertical_only ? 0 : mouse_x - previous_mouse_x;
    const double dy = mouse_y - previous_mouse_y;
    // The canvas follows the mouse.
    scroll_y -= dy;
    scroll_x -= dx;
    clamp_scroll();
    invalidate_plot(false);
}

// ---- the main window's commands ----

void graph_zoom_command(int command) {
    if (two_d_or_equation(g_screen_view)) g_screen_view.zoom_command(command);
}

void graph_restore_zoom() {
    if (two_d_or_equation(g_screen_view)) g_screen_view.restore();
}

void graph_stretch_selection() {
    if (two_d_or_equation(g_screen_view)) g_screen_view.stretch();
}

void graph_undo_stretch() {
    if (two_d_or_equation(g_screen_view)) g_screen_view.undo_stretch();
}

void graph_scroll(bool vertical, ScrollCode code, int position) {
    GraphView& view = g_screen_view;
    if (code == ScrollCode::end_scroll || (!function_shown() && !equation_shown() && !view.three_d_graph)) return;
    if (vertical) view.scroll_vertical(code, position);
    else view.scroll_horizontal(code, position);
}
