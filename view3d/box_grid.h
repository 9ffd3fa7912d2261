#ifndef VIEW3D_BOX_GRID_H
#define VIEW3D_BOX_GRID_H

// The 3D box with its grid: the twelve edges of the surface's bounding box (solid, and
// dotted where an edge at a hidden corner runs behind the surface), bullets and value
// labels at the grid steps along the three edges that meet at corner 0, and the edge
// table the coordinate tooltips over the edges are found in.
//
// Box corners: 0 (x_beg, y_beg, Zmin), 1 (x_end, y_beg, Zmin), 2 (x_end, y_end, Zmin),
// 3 (x_beg, y_end, Zmin), 4 to 7 the same at Zmax. Edges 0-1, 1-2, 2-3, 3-0 (bottom),
// 0-4, 1-5, 2-6, 3-7 (vertical), 4-5, 5-6, 6-7, 7-4 (top).

#include <optional>
#include <string>

#include "formula/display_settings.h"
#include "platform/surface.h"
#include "view3d/clipping.h"
#include "view3d/projection.h"

namespace view3d {

inline constexpr Colour kBoxColour = rgb(120, 0, 50);
inline constexpr Colour kBoxLabelColour = rgb(0, 0, 120);

// The pens of the ten parts of each edge at a hidden corner, decided beforehand: dotted
// where the picture under the part's midpoint is not white.
struct EdgePartPens {
    bool dotted[12][10] = {};
};

// What the box drawing reads, taken from the view and the grid settings.
struct BoxStyle {
    ClipRect clip;
    int bullet_radius = 2;
    GridSettings grid;  // steps, text and bullets
    PiUnitSettings pi;
    SurfaceFont label_font;
    // Without a table each part at a hidden corner reads the canvas under its midpoint. A
    // picture drawn in bands cannot: the midpoint may lie in another band than the part.
    const EdgePartPens* part_pens = nullptr;
    bool edges = true;  // false: the bullets and labels alone
};

// The box, bullets and labels onto the canvas, over the cells already drawn.
void draw_box_and_grid(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& frame,
                       const BoxStyle& style, Surface& canvas);

// The box's edges as drawn, in drawing order: an edge at no hidden corner whole (part -1),
// an edge at a hidden corner in ten parts, each with the midpoint whose colour picks its pen.
struct EdgeSegment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int edge = 0;
    int part = -1;
    PixelPoint midpoint() const { return {(x1 + x2) / 2, (y1 + y2) / 2}; }
};
struct BoxEdgeSegments {
    EdgeSegment segments[120];
    int count = 0;
};
BoxEdgeSegments box_edge_segments(const ViewGeometry& geometry, const Rotation& rotation, const ProjectionFrame& frame);

// The pens a drawing in one pass gives the parts, from the colours `under` their midpoints
// once the cells, bullets and labels are drawn (kNoPixel off the picture): dotted where
// that colour is not white or where an edge drawn before covers the midpoint.
EdgePartPens part_pens_under(const BoxEdgeSegments& segments, const ClipRect& clip, const Colour under[12][10]);

// Which of the eight rotated corners are hidden: the farthest from the eye, and the
// second farthest when the line of sight to it passes through a face that does not hold it.
void hidden_corners(const ViewGeometry& geometry, const Rotation& rotation, bool hidden[8]);

// One box edge on the canvas, its first end at the low end of its axis.
struct EdgeRecord {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double slope = 0, intercept = 0;  // of the pixel line, where x1 != x2
    char axis = 'x';
    double fixed[3] = {0, 0, 0};  // the edge's world coordinates (the running one unused)
};
struct EdgeTable {
    EdgeRecord edges[12];
};

// Records 0 to 3 the vertical edges at (x_beg, y_beg), (x_end, y_beg), (x_end, y_end),
// (x_beg, y_end); 4 to 7 the x edges at (y_beg, Zmin), (y_beg, Zmax), (y_end, Zmin),
// (y_end, Zmax); 8 to 11 the y edges at (x_beg, Zmin), (x_beg, Zmax), (x_end, Zmin),
// (x_end, Zmax).
void fill_edge_table(EdgeTable& table, const ViewGeometry& geometry, const Rotation& rotation,
                     const ProjectionFrame& frame);

// The tooltip of the box edge under a canvas point (a, b): "x=%10.5f  y=%10.5f  z=%10.5f",
// each "x=pi*%10.5f" of x / pi in PI units; nothing when no edge lies within a pixel.
std::optional<std::string> edge_tooltip_at(const EdgeTable& table, const ViewGeometry& geometry,
                                           const PiUnitSettings& pi, int a, int b);

}  // namespace view3d

#endif
