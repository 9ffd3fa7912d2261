#ifndef VIEW3D_CLIPPING_H
#define VIEW3D_CLIPPING_H

// Clipping of the 3D picture's shapes to a view's clip rectangle: polygons with
// Sutherland-Hodgman against the four sides, segments with outcodes (left 8, top 4,
// right 2, bottom 1; both ends outside on one side drop the segment, a crossing segment
// is cut at the rectangle).

#include "view3d/surface_grid.h"

namespace view3d {

struct ClipRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The outcode of a point.
int outcode(const ClipRect& clip, double x, double y);

// Clips the polygon `in` (count vertices) into `out`, which needs room for count + 4
// vertices; returns the new count (0 when nothing is left). Crossings are truncated toward
// zero to pixels.
int clip_polygon(const PixelPoint* in, int count, PixelPoint* out, const ClipRect& clip);

// Clips the segment in place; false when nothing of it lies inside.
bool clip_segment(const ClipRect& clip, int& x1, int& y1, int& x2, int& y2);

}  // namespace view3d

#endif
