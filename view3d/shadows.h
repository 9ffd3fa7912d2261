#ifndef VIEW3D_SHADOWS_H
#define VIEW3D_SHADOWS_H

// Cast shadows ("Shading"): a point is in shadow when some cell lies between it and the
// light, seen along the light vector v, and the point lies deeper along v than that cell's
// corner (i, j) by at least a twentieth of the surface's depth range.
//
// The sweep puts every point in a record with its depth a along v and its position (b, c)
// across the light, sorts the records by b, and compares each cell only with the records
// whose b lies within the cell's own extent.

#include <vector>

#include "analysis/progress.h"
#include "formula/flag.h"
#include "view3d/rotation.h"
#include "view3d/surface_grid.h"

namespace view3d {

struct ShadowRecord {
    double a = 0, b = 0, c = 0;                 // depth along the light, position across it
    double corner_b[4] = {}, corner_c[4] = {};  // the cell's corners (i, j), (i, j-1), (i-1, j-1), (i-1, j)
    SurfacePoint* point = nullptr;
    int i = 0, j = 0;
    bool has_cell = false;
};

// The shadow records of a surface, allocated at its first sweep and kept with it.
using ShadowRecords = std::vector<ShadowRecord>;

// Sets the shadowed flag of every point of the grid for the light vector `light`; with
// `rotated` 'y' the points are taken as the rotation places them. The sweep runs only
// while `cancel` is set (callers set it before and clear it after; another thread clears
// it to stop the sweep). The sweep runs on `threads` threads (0: one per core), with the
// same flags on any number; progress in percent of the records goes to `sink` from the
// calling thread alone. True when the sweep ran to its end.
bool compute_shadows(SurfaceGrid& grid, ShadowRecords& records, const double light[3], const Rotation& rotation,
                     char rotated, const AtomicFlag& cancel, const ProgressSink& sink, int threads = 0);

}  // namespace view3d

#endif
