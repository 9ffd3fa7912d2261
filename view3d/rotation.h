#ifndef VIEW3D_ROTATION_H
#define VIEW3D_ROTATION_H

// The rotation of the 3D graph as every projection applies it: the rotation state letter,
// the animation angle's sine and cosine, the static rotation matrix and the pivot (the
// surface's centre). The rotation commands and their animation set these fields; the
// drawing, the colours, the shadows and the box only read them through rotate_point.
//
// Rotation states (the letters within one row turn points alike):
//   'a'                 no rotation
//   'P'                 the static matrix M about the centre
//   'Q', 'R', 'q', 'r'  about the z axis through the centre by the animation angle
//   'X', 'x'            about the x axis
//   'Y', 'y'            about the y axis
// Angle 0 (sa = 0, ca = 1) is the identity in every state.

#include <cstdint>

#include "formula/flag.h"

namespace view3d {

struct Rotation {
    char state = 'a';
    double sa = 0, ca = 1;                                    // sine and cosine of the animation angle
    double matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // M, for the state 'P'
    double centre[3] = {0, 0, 0};                             // the pivot
};

// Everything the rotation commands keep between commands (the rotation dialog and the
// animation set these; a new computation resets the state to 'a').
struct RotationSettings {
    Rotation rotation;
    char direction = 'z';                 // the dialog's last choice: 'X', 'x', 'Y', 'y', 'Z', 'z' or 'P'
    int speed = 5;                        // degrees per animation step, 1..10
    double angle = 0;                     // the animation angle in degrees
    double step = 0;                      // +speed or -speed
    double static_angles[3] = {0, 0, 0};  // degrees about x, y and z
    char show_top = 'n', show_bottom = 'n';
    AtomicFlag animation_running;  // an animated rotation runs on the window
    std::uint8_t remembered_shading = 0;
};
extern RotationSettings g_rotation;

// Turns p (x, y, z) in place as the rotation places it; both new coordinates of a turn
// come from the old ones. Inline: the projection turns every sample of the grid.
inline void rotate_point(const Rotation& r, double p[3]) {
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

// The rotated copy of (x, y, z).
struct Point3 {
    double x, y, z;
};
Point3 rotated(const Rotation& rotation, double x, double y, double z);

}  // namespace view3d

#endif
