/*
 * Turns points about a pivot: rotate_point works in place on the offset from the centre, and
 * rotated wraps it for callers that want a new point from three coordinates.
 */
#include "view3d/rotation.h"

namespace view3d {

RotationSettings g_rotation;

void rotate_point(const Rotation& r, double p[3]) {
    const double dx = p[0] - r.centre[0], dy = p[1] - r.centre[1], dz = p[2] - r.centre[2];
    switch (r.state) {
        case 'P': {
            const double(&m)[3][3] = r.matrix;
            p[0] = r.centre[0] + m[0][0] * dx + m[0][1] * dy + m[0][2] * dz;
            p[1] = r.centre[1] + m[1][0] * dx + m[1][1] * dy + m[1][2] * dz;
            p[2] = r.centre[2] + m[2][0] * dx + m[2][1] * dy + m[2][2] * dz;
            return;
        }
        case 'Q':
        case 'R':
        case 'q':
        case 'r':
            // At 90 degrees (sa = 1, ca = 0) the offset (1, 0, 0) becomes (0, -1, 0), while the x
            // case takes (0, 1, 0) to (0, 0, 1), so the z turn runs in the opposite sense.
            p[0] = r.centre[0] + dx * r.ca + dy * r.sa;
            p[1] = r.centre[1] + dy * r.ca - dx * r.sa;
            return;
        case 'X':
        case 'x':
            p[1] = r.centre[1] + dy * r.ca - dz * r.sa;
            p[2] = r.centre[2] + dy * r.sa + dz * r.ca;
            return;
        case 'Y':
        case 'y':
            p[0] = r.centre[0] + dx * r.ca - dz * r.sa;
            p[2] = r.centre[2] + dx * r.sa + dz * r.ca;
            return;
        default: return;  // 'a'
    }
}

Point3 rotated(const Rotation& rotation, double x, double y, double z) {
    double p[3] = {x, y, z};
    rotate_point(rotation, p);
    return {p[0], p[1], p[2]};
}

}  // namespace view3d
