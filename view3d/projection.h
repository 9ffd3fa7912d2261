#ifndef VIEW3D_PROJECTION_H
#define VIEW3D_PROJECTION_H

// The viewer of the 3D graph and the projection of a point of the surface's world onto a
// view's canvas.
//
// The eye lies beyond the corner (x_end, y_end) of the x-y range, H thirds of the box
// diagonal away horizontally and V thirds above Zmax. Points are projected centrally onto
// a vertical plane half way between that corner and the eye, facing the eye: u runs along
// (y_end - y_beg, -(x_end - x_beg)) of the x-y plane and grows to the right on the canvas,
// v is the height on the plane and the pixel y axis points down. So in the unrotated view
// the corner (x_end, y_beg) lies at the right of the picture and (x_beg, y_end) at the left.
//
// The eye, the plane and the fit of the box are one process-wide ViewGeometry (setup_view);
// each view places the projected picture on its canvas with its own ProjectionFrame.

#include <atomic>

#include "view3d/rotation.h"
#include "view3d/surface_grid.h"

class GraphView;

namespace view3d {

struct ViewGeometry {
    // The box: the x-y range and the Z range shown.
    double x_beg = 0, x_end = 1, y_beg = 0, y_end = 1, z_min = 0, z_max = 1;
    double d3 = 1;  // diagonal of the box
    double d2 = 1;  // diagonal of the x-y range
    double eye[3] = {0, 0, 0};
    double normal[3] = {1, 0, 0};  // N = (x_end - x_beg, y_end - y_beg, 0)
    double plane_point[3] = {0, 0, 0};
    double plane_d = 0;            // -(N . Q)
    double k = 0;                  // -(N . E + d)
    double cos_d = 1, sin_d = 0;   // direction of the x-y diagonal
    double cos_from_sin = 1;       // sqrt(1 - sin_d^2), for the preview figure
    double u_off = 0, v_off = 0;   // make the box's smallest u and v 0
    double width = 1, height = 1;  // extent of the projected box in plane units
    double z_scale = 1;            // drawn z per true z about z_min ("Fit Z To The Box")
};
extern ViewGeometry g_view_geometry;

// How the screen view's canvas is sized at the next drawing: 's' to the window, 'e' to the
// rotated and zoomed content, 'n' keep it; 'E' asks a running animation to stop. Written on
// the user-interface thread, read by the drawing threads.
extern std::atomic<char> g_canvas_sizing;

// A view's placement of the projected picture on its canvas.
struct ProjectionFrame {
    double scale = 1;  // pixels per plane unit at zoom 1
    double zoom = 1;
    double origin_x = 0, origin_y = 0, scroll_x = 0, scroll_y = 0;
    int box_origin_x = 0, box_origin_y = 0;  // the projected box's left and bottom edge
    int shift_x = 0, shift_y = 0;            // content shift of a canvas sized to the content
    int extra_x = 0, extra_y = 0;            // further offsets of the view (see GraphView)
};
ProjectionFrame projection_frame(const GraphView& view);

// Corner 0..7 of the box: 0 (x_beg, y_beg, Zmin), 1 (x_end, y_beg, Zmin), 2 (x_end, y_end,
// Zmin), 3 (x_beg, y_end, Zmin), and 4 to 7 the same at Zmax.
Point3 box_corner(const ViewGeometry& geometry, int corner);

struct PlanePixel {
    double x, y;
};

// The pixel of (x, y, z): rotated (unless the state is 'a'), projected and placed.
PlanePixel project_point(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& frame, double x,
                         double y, double z);
// The same truncated toward zero (the mode 'n'), held within the surface's +-32767.
ProjectedPixel project_pixel(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& frame,
                             double x, double y, double z);
// A pixel coordinate truncated toward zero and held within +-32767 (0 for no number).
int held_pixel(double value);
// The screen-side shorthands with the process-wide geometry and rotation.
PlanePixel project_point(const GraphView& view, double x, double y, double z);
ProjectedPixel project_pixel(const GraphView& view, double x, double y, double z);

// The eye and plane for the grid's range and Z range and the settings' H and V, and the
// fit of the box into the screen view's plot area minus a 10-pixel allowance:
// sets the screen view's scale, the sizing mode 's' and zoom 1.
void setup_view(const SurfaceGrid& grid);
// The geometry alone, for the view of a given drawable width and height (no margins).
void setup_geometry(ViewGeometry& geometry, const SurfaceGrid& grid, int horizontal, int vertical);
double fit_scale(const ViewGeometry& geometry, double drawable_width, double drawable_height);

// Fills the grid's projected pixels and rotated points from every point's (x, y, z_shown),
// the rows shared out across `threads` threads.
void project_grid(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& frame,
                  SurfaceGrid& grid, int threads = 1);

// The screen view only: the canvas size for the sizing mode, the box origin and the
// content shift and growth; then the scroll bars follow the canvas.
void layout_canvas(GraphView& view);

}  // namespace view3d

#endif
