/*
 * Turns angles and direction letters into the fields of a Rotation. A static rotation gets a full
 * matrix and the state 'P'; an animated turn gets a state letter with one sine and cosine, written
 * by set_turn_angle. begin_turn settles state, step and start angle but not the sine and cosine,
 * so set_turn_angle has to follow it.
 */
#include "view3d/rotation_turn.h"

#include <cmath>

namespace view3d {

namespace {

double radians(double degrees) { return degrees * kPi / 180; }

bool is_z_state(char state) { return state == 'r' || state == 'R' || state == 'q' || state == 'Q'; }

}  // namespace

// The product of the turns about y, x and z, so that on a column vector the z turn acts first;
// three zero angles give the identity.
void set_static_matrix(double m[3][3], double az, double ax, double ay) {
    const double sa = std::sin(radians(az)), ca = std::cos(radians(az));
    const double sb = std::sin(radians(ax)), cb = std::cos(radians(ax));
    const double sc = std::sin(radians(ay)), cc = std::cos(radians(ay));
    m[0][0] = ca * cc + sa * sb * sc;
    m[0][1] = ca * sb * sc - sa * cc;
    m[0][2] = -cb * sc;
    m[1][0] = sa * cb;
    m[1][1] = ca * cb;
    m[1][2] = sb;
    m[2][0] = ca * sc - sa * sb * cc;
    m[2][1] = -ca * sb * cc - sa * sc;
    m[2][2] = cb * cc;
}

void set_static_rotation(Rotation& rotation, double az, double ax, double ay) {
    set_static_matrix(rotation.matrix, az, ax, ay);
    rotation.state = 'P';
}

char z_letter(char state, double angle) {
    if (!is_z_state(state)) return state;
    char letter = angle < 135 || angle > 315 ? 'r' : 'R';
    if (angle > 290 && angle < 340) letter = 'Q';
    if (angle > 110 && angle < 160) letter = 'q';
    return letter;
}

void set_turn_angle(Rotation& rotation, double angle) {
    rotation.state = z_letter(rotation.state, angle);
    rotation.sa = std::sin(radians(angle));
    rotation.ca = std::cos(radians(angle));
}

bool begin_turn(RotationSettings& s) {
    if (s.angle == 0) s.rotation.state = 'a';
    char state;
    double sign;
    switch (s.direction) {
        case 'X': state = 'x', sign = 1; break;
        case 'x': state = 'x', sign = -1; break;
        case 'Y': state = 'y', sign = -1; break;
        case 'y': state = 'y', sign = 1; break;
        case 'Z': state = 'r', sign = -1; break;
        case 'z': state = 'r', sign = 1; break;
        default: return false;
    }
    // Provisional for the z turns: a turn resumed at 200 degrees also gets 'r' here, and
    // set_turn_angle then makes it 'R'.
    s.rotation.state = state;
    s.step = sign * s.speed;
    if (s.angle == 0) s.angle = s.step > 0 ? 0 : 360;
    return true;
}

void step_one_degree(RotationSettings& s, int sense) {
    const double unit = s.step < 0 ? -1 : 1;
    // In a falling turn (step -5), sense +1 takes 200 to 199 and sense -1 takes it to 201.
    s.angle += sense * unit;
    set_turn_angle(s.rotation, s.angle);
}

StaticAngles preset_angles(double x_beg, double x_end, double y_beg, double y_end, bool top) {
    const double d2 = std::hypot(x_end - x_beg, y_end - y_beg);
    StaticAngles angles;
    angles.z = 0;
    angles.y = 90;
    // Extents of 3 along x and 4 along y give asin(0.6), about 36.9 degrees: x is 126.9 for the
    // top, 306.9 for the bottom.
    angles.x = std::asin((x_end - x_beg) / d2) * 180 / kPi + (top ? 90 : 270);
    return angles;
}

int angle_slider_position(double angle) { return static_cast<int>(angle * 37 / 360 + 1); }

double angle_of_slider(int position) { return std::trunc((position - 1) * 360.0 / 36); }

}  // namespace view3d
