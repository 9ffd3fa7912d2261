/*
 * Keeps one cached copy of the 3D picture at the window's pixel ratio and redraws it when the key
 * built from the screen's state differs. A redraw copies the screen view's settings into a private
 * view, draws the surface there, and adds the frame and titles last.
 */
#include "view3d/device_picture_3d.h"

#include <cmath>

#include "view2d/graph_view.h"
#include "view2d/scaled_view.h"
#include "view3d/rotation.h"
#include "view3d/rotation_animation.h"
#include "view3d/surface_drawing.h"
#include "view3d/three_d_graph.h"

namespace view3d {

namespace {

// What the picture was drawn from: the screen's canvas as it was, and how it was shown.
struct PictureKey {
    // The image's cache key changes when the image is modified, so a redrawn canvas is noticed
    // without comparing pixels.
    long long canvas = 0;
    double scroll_x = 0, scroll_y = 0, width = 0, height = 0, ratio = 0;
    int grid_on = 0;
    bool operator==(const PictureKey&) const = default;
};

struct DevicePicture {
    GraphView view{ViewKind::bitmap};
    PictureKey key;
    bool drawn = false;
};

// Built on the first call and kept until the program ends. The pointer handed out refers to this
// one surface, so a later redraw changes what it shows.
DevicePicture& picture() {
    static DevicePicture made;
    return made;
}

}  // namespace

const Surface* device_picture_3d(double ratio) {
    GraphView& screen = g_screen_view;
    ThreeDGraph& graph = g_three_d;
    if (!graph.canvas || graph.grid.empty() || graph.grid.defined_count == 0 || graph.drawing_process == 'y' ||
        turn_running() || g_rotation.animation_running)
        return nullptr;
    DevicePicture& p = picture();
    const PictureKey key{graph.canvas->image().cacheKey(),
                         screen.scroll_x,
                         screen.scroll_y,
                         screen.client_width,
                         screen.client_height,
                         ratio,
                         screen.grid_on};
    GraphView& view = p.view;
    if (p.drawn && p.key == key) return &view.surface;

    take_screen_switches(view, screen);
    take_scaled_screen(view, screen, ratio);
    view.y_scale = 1;
    view.origin_x = view.margin_x;
    view.origin_y = view.margin_y;
    view.label_font = screen.label_font.scaled(ratio);
    view.title_font = screen.title_font.scaled(ratio);
    Surface& surface = view.surface;
    // Rounded up so that a partly covered last pixel is kept: 801 at ratio 1.25 is 1001.25 and
    // becomes 1002.
    const int width = static_cast<int>(std::ceil(screen.client_width * ratio));
    const int height = static_cast<int>(std::ceil(screen.client_height * ratio));
    // The bitmap is reused while its size stays the same, so the fill below must wipe the previous
    // picture.
    if (surface.width() != width || surface.height() != height) surface.create_bitmap(width, height);
    surface.set_display_ratio(ratio);
    surface.fill(rgb(255, 255, 255));
    surface.set_text_background(kMarginColour);

    // The drawing writes the grid's projected pixels and holds interaction while it is
    // set up; the screen's own stay as they are.
    SurfaceGrid grid = graph.grid;
    const bool interaction = screen.interaction_enabled != 0;
    const SurfaceDrawing drawing = prepare_drawing(view, grid);
    screen.interaction_enabled = interaction ? 1 : 0;
    render_surface(drawing, surface, {});
    view.draw_frame();
    view.draw_titles();
    // Stored only once the drawing is complete, so the cache test above never matches a half-made
    // picture.
    p.key = key;
    p.drawn = true;
    return &surface;
}

}  // namespace view3d
