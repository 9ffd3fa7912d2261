/*
 * Defines the shared rotation settings and a copying wrapper around the in-place rotate_point.
 */
#include "view3d/rotation.h"

namespace view3d {

RotationSettings g_rotation;

Point3 rotated(const Rotation& rotation, double x, double y, double z) {
    double p[3] = {x, y, z};
    rotate_point(rotation, p);
    return {p[0], p[1], p[2]};
}

}  // namespace view3d
