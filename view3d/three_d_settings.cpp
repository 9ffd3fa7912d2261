/*
 * Keeps the live 3D settings and snapshots them, with the current view and rotation, into a
 * separate global.
 */
#include "view3d/three_d_settings.h"

#include <algorithm>

#include "view3d/projection.h"
#include "view3d/rotation.h"

namespace view3d {

ThreeDSettings g_three_d_settings;
ThreeDWorkingCopy g_three_d_working;

void reset_light_vector(ThreeDSettings& settings, double x_beg, double x_end, double y_beg, double y_end) {
    settings.light[0] = -1;
    // Parallel to the x-y range's diagonal: x 0..10 and y 0..5 give (-1, -0.5, 0). x_end must
    // differ from x_beg, since their difference divides.
    settings.light[1] = -(y_end - y_beg) / (x_end - x_beg);
    settings.light[2] = 0;
}

void take_working_copy() {
    ThreeDWorkingCopy& copy = g_three_d_working;
    const ViewGeometry& geometry = g_view_geometry;
    copy.settings = g_three_d_settings;
    std::copy(geometry.eye, geometry.eye + 3, copy.eye);
    std::copy(geometry.normal, geometry.normal + 3, copy.normal);
    copy.plane_d = geometry.plane_d;
    copy.k = geometry.k;
    // In state 'a' whatever g_rotation.direction still holds is ignored.
    copy.rotation_direction = g_rotation.rotation.state == 'a' ? 'z' : g_rotation.direction;
}

}  // namespace view3d
