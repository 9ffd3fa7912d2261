#include "view2d/device_picture.h"

#include <cmath>

#include "view2d/graph_view.h"
#include "view2d/scaled_view.h"

namespace {

// The view that draws in device pixels; it has no window of its own.
GraphView& device_view() {
    static GraphView view(ViewKind::bitmap);
    return view;
}

// A corner of the selection as the screen shows it, on the device view's canvas.
int device_corner(int corner, double screen_scroll, double device_scroll, double ratio) {
    return static_cast<int>(std::lround((corner - pixel_int(screen_scroll)) * ratio)) + pixel_int(device_scroll);
}

}  // namespace

const Surface& draw_device_picture(const GraphView& screen, double ratio) {
    GraphView& view = device_view();
    take_screen_switches(view, screen);
    take_scaled_screen(view, screen, ratio);
    view.origin_x = screen.origin_x * ratio;
    view.origin_y = screen.origin_y * ratio;
    view.y_scale = 1;
    view.mark_xy = screen.mark_xy;
    view.mark_x = screen.mark_x;
    view.marker_x = screen.marker_x;
    view.marker_y = screen.marker_y;
    view.left_button_held = screen.left_button_held;
    if (screen.has_selection()) {
        const SelectionRect& s = screen.selection;
        view.selection = {device_corner(s.x1, screen.scroll_x, view.scroll_x, ratio),
                          device_corner(s.x2, screen.scroll_x, view.scroll_x, ratio),
                          device_corner(s.y1, screen.scroll_y, view.scroll_y, ratio),
                          device_corner(s.y2, screen.scroll_y, view.scroll_y, ratio)};
    }
    // The screen's own fonts at the device's resolution.
    view.label_font = screen.label_font.scaled(ratio);
    view.title_font = screen.title_font.scaled(ratio);

    Surface& surface = view.surface;
    const int width = static_cast<int>(std::ceil(screen.client_width * ratio));
    const int height = static_cast<int>(std::ceil(screen.client_height * ratio));
    if (surface.width() != width || surface.height() != height || surface.display_ratio() != ratio) {
        surface.create_bitmap(width, height);
        surface.set_text_background(kMarginColour);
    }
    surface.set_display_ratio(ratio);
    surface.set_pen_scale(ratio);
    // Equation points as squares one logical pixel wide once that is two device pixels.
    const int point_size = static_cast<int>(std::lround(ratio));
    view.draw_picture_2d(point_size > 1 ? point_size : -1);
    return surface;
}
