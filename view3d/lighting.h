#ifndef VIEW3D_LIGHTING_H
#define VIEW3D_LIGHTING_H

// The colour of a grid cell: diffuse light along the light vector v (both sides of the
// surface lit alike), ambient light A, depth fog F from the corner nearest the eye to the
// farthest one, an optional shine, and one of eight colour schemes.

#include "platform/surface.h"
#include "view3d/rotation.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_settings.h"

namespace view3d {

struct ViewGeometry;

// What light_setup derives from the settings before a drawing.
struct LightValues {
    double light[3] = {-1, -1, 0};               // v
    double length_squared = 2;                   // |v|^2
    double inverse_length = 0.7071067811865476;  // 1 / |v|
    double fog_plane = 0;                        // c_f: the plane through the nearest top corner, perpendicular to v
    double fog_depth = 1;                        // Fd: the farthest corner's distance from that plane
    int fog_scale = 75;                          // F * 15
    int diffuse_range = 130;                     // D = 255 - A - F * 15
};
// The last light set-up; the static rotation 'P' keeps its fog plane and depth.
extern LightValues g_light;

// |v|^2 and 1/|v| from the settings, and (unless the rotation state is 'P') the fog plane
// and depth for the geometry's box.
void light_setup(LightValues& light, const ThreeDSettings& settings, const ViewGeometry& geometry, char rotation_state);

// Everything cell_color reads.
struct CellLighting {
    const SurfaceGrid* grid;
    const ThreeDSettings* settings;
    const LightValues* light;
    const Rotation* rotation;
    const double* eye;  // the eye point
    // The grid's rotated samples when project_grid has filled them for this rotation;
    // without them each corner is turned here.
    const Point3* turned = nullptr;
};
Colour cell_color(const CellLighting& lighting, int i, int j);

// The colour of a light level 0..255 in a scheme (the custom scheme blends the custom colour).
Colour scheme_color(const ThreeDSettings& settings, int level);
// The custom scheme: a dark colour runs from itself (level 0) towards white, a light one
// from dark grey to itself.
Colour custom_blend(double red, double green, double blue, int level);
// The colour of a fully shadowed cell: the scheme at level A + 60.
Colour shadow_color(const ThreeDSettings& settings);

}  // namespace view3d

#endif
