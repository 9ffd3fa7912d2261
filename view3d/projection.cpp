/*
 * Turns points of the surface's box into canvas pixels: the line from the eye through a point is
 * cut with a plane, and the hit is scaled and shifted onto the canvas. setup_view stores the
 * geometry and the fitted scale in process-wide state, and layout_canvas derives the canvas size,
 * box origin and content shift from them. New ranges therefore need setup_view, then
 * layout_canvas, before pixels are taken. Points are rotated before they are projected, while the
 * fit is measured on the unrotated box.
 */
#include "view3d/projection.h"

#include <algorithm>
#include <cmath>

#include "analysis/parallel_rows.h"
#include "view2d/graph_view.h"
#include "view3d/three_d_settings.h"

namespace view3d {

ViewGeometry g_view_geometry;
std::atomic<char> g_canvas_sizing{'s'};

namespace {

constexpr double kPixelLimit = 32767;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// u and v of a (rotated) point on the projection plane.
void plane_coordinates(const ViewGeometry& g, const double p[3], double& u, double& v) {
    const double d[3] = {p[0] - g.eye[0], p[1] - g.eye[1], p[2] - g.eye[2]};
    // The line eye + t * d meets the plane where t = k / (N . d). For the corner (x_end, y_end) t
    // is 1/2, because the plane stands half way to the eye. N . d nears 0 for a point level with
    // the eye along N, so u and v can become huge or not finite; held_pixel bounds them later.
    const double t = g.k / dot(g.normal, d);
    const double rx = g.eye[0] + d[0] * t, ry = g.eye[1] + d[1] * t, rz = g.eye[2] + d[2] * t;
    u = (g.y_end - ry) * g.cos_d + (rx - g.x_beg) * g.sin_d - g.u_off;
    v = rz - g.z_min - g.v_off;
}

// The pixel of a rotated point as a view places it.
PlanePixel placed(const ViewGeometry& g, const ProjectionFrame& f, const double p[3]) {
    double u, v;
    plane_coordinates(g, p, u, v);
    const double s = f.scale * f.zoom;
    // v is subtracted because pixel y grows downwards. With s = 150, box origin (50, 400) and the
    // other offsets 0, u = 2 and v = 1 land on (350, 250).
    return {u * s + f.box_origin_x + f.origin_x + f.extra_x - f.shift_x - f.scroll_x,
            f.box_origin_y - v * s + f.origin_y + f.extra_y - f.shift_y - f.scroll_y};
}

}  // namespace

int held_pixel(double value) {
    // Must come before the clamp, which would pass a NaN on to the cast, where the conversion is
    // undefined. Infinities need no test: the clamp turns them into the limits.
    if (!(value == value)) return 0;  // not a number
    return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

Point3 box_corner(const ViewGeometry& g, int corner) {
    // The remainder picks the corner of the base and the quotient the height: corner 6 has base 2,
    // hence (x_end, y_end, z_max).
    const int base = corner % 4;
    return {base == 1 || base == 2 ? g.x_end : g.x_beg, base >= 2 ? g.y_end : g.y_beg, corner < 4 ? g.z_min : g.z_max};
}

// A snapshot by value: later changes to the view or the zoom don't reach a frame already taken, so
// worker threads can share one.
ProjectionFrame projection_frame(const GraphView& view) {
    ProjectionFrame frame;
    frame.scale = view.scale;
    frame.zoom = g_three_d_settings.zoom;
    frame.origin_x = view.origin_x;
    frame.origin_y = view.origin_y;
    frame.scroll_x = view.scroll_x;
    frame.scroll_y = view.scroll_y;
    frame.box_origin_x = view.box_origin_x;
    frame.box_origin_y = view.box_origin_y;
    frame.shift_x = view.shift_x;
    frame.shift_y = view.shift_y;
    frame.extra_x = view.extra_x;
    frame.extra_y = view.extra_y;
    return frame;
}

PlanePixel project_point(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& f, double x,
                         double y, double z) {
    double p[3] = {x, y, z};
    if (rotation.state != 'a') rotate_point(rotation, p);
    return placed(geometry, f, p);
}

ProjectedPixel project_pixel(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& frame,
                             double x, double y, double z) {
    const PlanePixel p = project_point(geometry, rotation, frame, x, y, z);
    return {held_pixel(p.x), held_pixel(p.y)};
}

PlanePixel project_point(const GraphView& view, double x, double y, double z) {
    return project_point(g_view_geometry, g_rotation.rotation, projection_frame(view), x, y, z);
}

ProjectedPixel project_pixel(const GraphView& view, double x, double y, double z) {
    return project_pixel(g_view_geometry, g_rotation.rotation, projection_frame(view), x, y, z);
}

void setup_geometry(ViewGeometry& g, const SurfaceGrid& grid, int horizontal, int vertical) {
    g.x_beg = grid.x_beg;
    g.x_end = grid.x_end;
    g.y_beg = grid.y_beg;
    g.y_end = grid.y_end;
    g.z_min = grid.z_min;
    g.z_max = grid.z_max;
    g.z_scale = grid.z_scale;
    const double dx = g.x_end - g.x_beg, dy = g.y_end - g.y_beg, dz = g.z_max - g.z_min;
    g.d3 = std::sqrt(dx * dx + dy * dy + dz * dz);
    g.d2 = std::sqrt(dx * dx + dy * dy);
    // plane_coordinates subtracts these offsets, so they must be 0 while the corners are measured
    // below.
    g.u_off = g.v_off = 0;

    // (dx, dy) / d2 is the unit diagonal, so the eye moves horizontal * d3 / 3 along it. For a 3 x
    // 4 x 12 box, d2 = 5 and d3 = 13; horizontal = 3 puts the eye 13 beyond the corner, by 7.8 in
    // x and 10.4 in y. The x-y range must not be a single point, as d2 divides.
    g.eye[0] = g.x_end + horizontal * g.d3 * dx / (3 * g.d2);
    g.eye[1] = g.y_end + horizontal * g.d3 * dy / (3 * g.d2);
    g.eye[2] = g.z_max + vertical * g.d3 / 3;
    g.normal[0] = dx;
    g.normal[1] = dy;
    g.normal[2] = 0;
    g.plane_point[0] = (g.x_end + g.eye[0]) / 2;
    g.plane_point[1] = (g.y_end + g.eye[1]) / 2;
    g.plane_point[2] = 0;
    g.plane_d = -dot(g.normal, g.plane_point);
    // Equals N . (plane_point - eye), the numerator of t in plane_coordinates; it needs both the
    // eye and plane_d set above.
    g.k = -(dot(g.normal, g.eye) + g.plane_d);
    g.cos_d = dx / g.d2;
    g.sin_d = dy / g.d2;
    // The magnitude of cos_d without its sign.
    g.cos_from_sin = std::sqrt(1 - g.sin_d * g.sin_d);

    // The eight corners of the box, unrotated.
    double umin = 1e10, umax = -1e10, vmin = 1e10, vmax = -1e10;
    for (int corner = 0; corner < 8; ++corner) {
        const Point3 c = box_corner(g, corner);
        const double p[3] = {c.x, c.y, c.z};
        double u, v;
        plane_coordinates(g, p, u, v);
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    g.width = umax - umin;
    g.height = vmax - vmin;
    g.u_off = umin;
    g.v_off = vmin;
}

double fit_scale(const ViewGeometry& g, double drawable_width, double drawable_height) {
    // The smaller ratio lets both directions fit: 810 x 410 pixels for a 4 x 4 extent gives
    // min(200, 100) = 100.
    return std::min((drawable_width - 10) / g.width, (drawable_height - 10) / g.height);
}

void setup_view(const SurfaceGrid& grid) {
    ThreeDSettings& settings = g_three_d_settings;
    setup_geometry(g_view_geometry, grid, settings.horizontal, settings.vertical);
    GraphView& view = g_screen_view;
    view.scale =
        fit_scale(g_view_geometry, view.client_width - 2 * view.margin_x, view.client_height - 2 * view.margin_y);
    view.z_step_scale = grid.z_scale;
    g_canvas_sizing = 's';
    // The scale was fitted for zoom 1, and placed multiplies the two.
    settings.zoom = 1.0;
}

void project_grid(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& frame,
                  SurfaceGrid& grid, int threads) {
    const auto columns = static_cast<std::size_t>(grid.ny + 1);
    // One flat array with ny + 1 points per row, sized before any thread takes a pointer into it.
    // The grid's rows and projected must already have their full sizes.
    grid.turned.resize(static_cast<std::size_t>(grid.nx + 1) * columns);
    // Each row of samples writes only its own pixels and rotated points.
    auto project_row = [&](int i) {
        const std::vector<SurfacePoint>& row = grid.rows[static_cast<std::size_t>(i)];
        std::vector<ProjectedPixel>& pixels = grid.projected[static_cast<std::size_t>(i)];
        Point3* turned = grid.turned.data() + static_cast<std::size_t>(i) * columns;
        for (std::size_t j = 0; j < columns; ++j) {
            const SurfacePoint& s = row[j];
            double p[3] = {s.x, s.y, s.z_shown};
            rotate_point(rotation, p);
            turned[j] = {p[0], p[1], p[2]};
            // placed is called directly because p is already rotated; project_point would turn it
            // a second time.
            const PlanePixel pixel = placed(geometry, frame, p);
            pixels[j] = {held_pixel(pixel.x), held_pixel(pixel.y)};
        }
    };
    if (threads <= 1) {
        for (int i = 0; i <= grid.nx; ++i) project_row(i);
        return;
    }
    // project_row needs no scratch data, so each thread's context is just an unused char.
    std::vector<char> contexts(static_cast<std::size_t>(threads));
    const AtomicFlag running(1);
    run_rows(
        grid.nx + 1, contexts,
        [&](char&, int i) {
            project_row(i);
            return true;
        },
        running);
}

void layout_canvas(GraphView& view) {
    const ViewGeometry& g = g_view_geometry;
    const double zoom = g_three_d_settings.zoom;
    // The plot area the paint shows now: the window may have changed its size, or the
    // toolbar its height, since the first size of the window was taken.
    const double window_width = view.client_width - 2 * view.margin_x;
    const double window_height = view.client_height - 2 * view.margin_y;
    // Read once, so that both tests below see the same mode even if the atomic changes meanwhile.
    const char sizing = g_canvas_sizing;
    const double content_width = g.width * view.scale * zoom;
    const double content_height = g.height * view.scale * zoom;
    if (sizing == 's' || sizing == 'n') {
        view.canvas_width = window_width;
        view.canvas_height = window_height;
    } else {
        view.canvas_width = std::max(content_width + 10, window_width);
        view.canvas_height = std::max(content_height + 10, window_height);
    }
    view.scroll_x = view.scroll_y = 0;
    // Centres the content: a canvas of 800 and a content of 601 leave trunc(99.5) = 99 pixels at
    // the left. The y origin is counted up from the canvas's bottom edge, since v grows upwards.
    view.box_origin_x = held_pixel(std::trunc((view.canvas_width - content_width) / 2) + view.origin_x);
    view.box_origin_y =
        held_pixel(view.canvas_height - std::trunc((view.canvas_height - content_height) / 2) - view.origin_y);
    // Cleared before the corners are projected, because project_pixel takes its frame from the
    // view and would otherwise include the previous layout's shift.
    view.shift_x = view.shift_y = view.grow_x = view.grow_y = 0;
    if (sizing == 'e') {
        int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
        bool first = true;
        for (int corner = 0; corner < 8; ++corner) {
            const Point3 c = box_corner(g, corner);
            const ProjectedPixel p = project_pixel(view, c.x, c.y, c.z);
            if (first || p.x < min_x) min_x = p.x;
            if (first || p.y < min_y) min_y = p.y;
            if (first || p.x > max_x) max_x = p.x;
            if (first || p.y > max_y) max_y = p.y;
            first = false;
        }
        // Corners from -40 to 850 on a canvas 800 wide give shift_x = -40 and grow_x = 50.
        // Subtracting the shift moves the picture 40 to the right, and the canvas becomes 800 + 50
        // + 40 = 890. Content that fits leaves all four at 0.
        view.shift_x = std::min(0, min_x);
        view.shift_y = std::min(0, min_y);
        view.grow_x = std::max(0, max_x - static_cast<int>(view.canvas_width));
        view.grow_y = std::max(0, max_y - static_cast<int>(view.canvas_height));
    }
    view.canvas_width += view.grow_x - view.shift_x;
    view.canvas_height += view.grow_y - view.shift_y;
    // Taken after the growth, so the base size includes it.
    view.base_canvas_width = view.canvas_width;
    view.base_canvas_height = view.canvas_height;
    view.apply_scroll_bars();
}

}  // namespace view3d
