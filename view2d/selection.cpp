// The selection rectangle and the mouse handlers of the main window. The selection is
// kept in canvas pixels (a window pixel plus the truncated scroll offset), so it stays on
// the same part of the graph while it is being dragged.

#include "view2d/selection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/curve_data.h"
#include "view2d/graph_view.h"

namespace {

// Popups of the selection menu table.
constexpr int kSelectionPopup = 0;
constexpr int kSelectionWithoutStretchPopup = 1;
constexpr int kThreeDSelectionPopup = 2;

// A 2D function, an equation or a 3D graph is shown.
bool graph_present(const GraphView& view) {
    return view.graph_shown && (function_shown() || equation_shown() || view.three_d_graph);
}

bool two_d_mode(const GraphView& view) {
    return view.graph_shown && !view.three_d_graph && !equation_shown() && function_shown();
}

bool coordinate_information_open(const GraphView& view) {
    return view.host.coordinate_information_open && view.host.coordinate_information_open();
}

}  // namespace

void GraphView::order_selection() {
    if (selection.x1 > selection.x2) std::swap(selection.x1, selection.x2);
    if (selection.y1 > selection.y2) std::swap(selection.y1, selection.y2);
}

void GraphView::select_all() {
    if (mouse_mode != 1 || !graph_present(*this)) return;
    const int sx = pixel_int(scroll_x), sy = pixel_int(scroll_y);
    selection.x1 = pixel_int(margin_x) + sx;
    selection.x2 = pixel_int(client_width) - pixel_int(margin_x) - 1 + sx;
    selection.y1 = pixel_int(margin_y) + sy;
    selection.y2 = pixel_int(client_height) - pixel_int(margin_y) - 1 + sy;
    selection_whole_view = 1;
    invalidate_window();
    if (host.selection_made) host.selection_made(true);
}

// The rubber band goes straight onto the window over the picture of the last paint: the
// surface is copied over the previous band and the new outline drawn on top, so the
// surface itself never holds the band.
void GraphView::draw_rubber_band() {
    if (!host.draw_on_window) return;
    host.draw_on_window([this](Surface& window) {
        const int top = toolbar_height;
        const int width = pixel_int(client_width);
        const int clip_top = pixel_int(margin_y) + top;
        const int clip_bottom = pixel_int(margin_y + client_height);
        window.set_clip_rect(0, clip_top, width, clip_bottom);
        // Only the rows inside the clip are copied back from the picture shown.
        const int rows = std::min(clip_bottom, pixel_int(client_height) + top) - clip_top;
        if (shown_picture != nullptr && shown_picture->display_ratio() == window.ratio()) {
            const double r = window.ratio();
            window.copy_from(*shown_picture, 0, pixel_int((clip_top - top) * r), pixel_int(std::ceil(width * r)),
                             pixel_int(std::ceil(rows * r)), 0, clip_top);
        } else {
            window.copy_from(surface, 0, clip_top - top, width, rows, 0, clip_top);
        }
        window.select_pen(kMarkerPen);
        const int sx = pixel_int(scroll_x), sy = pixel_int(scroll_y) - top;
        const SelectionRect& r = selection;
        const SurfacePoint outline[5] = {{r.x1 - sx, r.y1 - sy},
                                         {r.x1 - sx, r.y2 - sy},
                                         {r.x2 - sx, r.y2 - sy},
                                         {r.x2 - sx, r.y1 - sy},
                                         {r.x1 - sx, r.y1 - sy}};
        window.polyline(outline, 5);
        window.clear_clip();
    });
}

void GraphView::on_mouse(const Event& event) {
    const int x = event.x;
    const int y = event.y - toolbar_height;
    switch (event.kind) {
        case EventKind::mouse_move: on_mouse_move(x, y); break;
        case EventKind::left_down: on_left_down(x, y); break;
        case EventKind::left_up: on_left_up(); break;
        case EventKind::right_up: on_right_up(x, y); break;
        case EventKind::wheel: on_wheel(event.wheel_delta, event.wheel_delta_x); break;
        default: break;
    }
}

void GraphView::on_left_down(int x, int y) {
    left_button_held = 1;
    selection_moved = 0;
    if (graph_present(*this) && mouse_mode == 1 && !coordinate_information_open(*this) && point_in_plot(x, y)) {
        if (!has_selection()) {
            // Until the drag moves the far corner, the selection has no size.
            selection.x1 = selection.x2 = x + pixel_int(scroll_x);
            selection.y1 = selection.y2 = y + pixel_int(scroll_y);
            selection_whole_view = 0;
        } else {
            clear_selection();
            invalidate_window();
        }
        return;
    }
    mouse_x = x;
    mouse_y = y;
}

void GraphView::on_mouse_move(int x, int y) {
    if (!interaction_enabled) return;
    if (host.three_d_full_screen && host.three_d_full_screen()) return;
    if (mouse_mode == 1 && !coordinate_information_open(*this)) {
        selection_moved = 1;
        if (point_in_plot(x, y) && left_button_held && has_selection()) {
            selection.x2 = x + pixel_int(scroll_x);
            selection.y2 = y + pixel_int(scroll_y);
            draw_rubber_band();
        }
        return;
    }
    if (left_button_held && graph_shown) {
        previous_mouse_x = mouse_x;
        previous_mouse_y = mouse_y;
        mouse_x = x;
        mouse_y = y;
        if (point_in_plot(x, y)) {
            if (host.set_hand_cursor) host.set_hand_cursor(true);
            pan(false);
        }
    }
}

void GraphView::on_left_up() {
    if (host.set_hand_cursor) host.set_hand_cursor(false);
    left_button_held = 0;
    if (!has_selection()) return;
    order_selection();
    // A click without a drag leaves a selection without width or height: nothing was
    // selected, and nothing could be stretched or copied.
    if (selection.x1 == selection.x2 || selection.y1 == selection.y2) {
        clear_selection();
        invalidate_plot(false);  // a band of one pixel may have been drawn
        return;
    }
    if (selection_moved && host.selection_made) host.selection_made(false);
}

void GraphView::on_right_up(int x, int y) {
    if (coordinate_point_busy || !graph_present(*this)) return;
    if (!point_in_plot(x, y)) return;
    // Within the selection as it is drawn (borders included): it was recorded with the
    // truncated offsets, so the whole offsets would put its right and bottom border a
    // fraction of a pixel outside.
    const SelectionRect& r = selection;
    const int sx = pixel_int(scroll_x), sy = pixel_int(scroll_y);
    if (has_selection() && r.x1 - sx <= x && x <= r.x2 - sx && r.y1 - sy <= y && y <= r.y2 - sy) {
        const int popup = three_d_graph          ? kThreeDSelectionPopup
                          : selection_whole_view ? kSelectionWithoutStretchPopup
                                                 : kSelectionPopup;
        if (host.show_selection_menu) host.show_selection_menu(x, y + toolbar_height, popup);
        return;
    }
    if (!two_d_mode(*this)) return;
    if (has_selection()) {
        clear_selection();
        invalidate_window();
    }
    if (host.open_coordinate_information_at) host.open_coordinate_information_at(x, y);
}

void GraphView::on_wheel(int delta, int delta_x) {
    if (!graph_shown || !interaction_enabled) return;
    // One notch of 120 moves the view 5 pixels. A touchpad or a smooth-scrolling wheel
    // sends parts of a notch: what they add up to below a whole pixel waits for the next
    // step, so any steps move the view as far as notches of the same sum would.
    auto pixels = [](long long& rest, int step) {
        rest += 5LL * step;
        const long long moved = rest / 120;
        rest -= moved * 120;
        return static_cast<double>(moved);
    };
    const double dy = pixels(wheel_rest_y, delta);
    const double dx = pixels(wheel_rest_x, delta_x);
    if (dx == 0 && dy == 0) return;
    previous_mouse_x = mouse_x;
    previous_mouse_y = mouse_y;
    mouse_x += dx;
    mouse_y += dy;
    pan(dx == 0);
}

// ---- the main window's commands ----

void graph_select_all() { g_screen_view.select_all(); }

void graph_mouse_event(const Event& event) { g_screen_view.on_mouse(event); }
