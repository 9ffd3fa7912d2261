#ifndef VIEW3D_ROTATION_TURN_H
#define VIEW3D_ROTATION_TURN_H

// How the rotation commands set the rotation that rotate_point applies: the static matrix
// of three angles, the z letter that follows the animation angle, the start of an animated
// turn from the chosen direction, the single-degree steps, the "Show Top" / "Show Bottom"
// presets and the rotation dialog's angle sliders.
//
// Directions (the rotation dialog's buttons and the two rotate commands):
//   'X' about x, angle up      'x' about x, angle down
//   'Y' about y, angle down    'y' about y, angle up
//   'Z' about z, angle down    'z' about z, angle up
//   'P' the static rotation

#include "view3d/rotation.h"

namespace view3d {

inline constexpr double kPi = 3.141592653589793;

// M for the angles about z, x and y (degrees), in that order of the arguments.
void set_static_matrix(double matrix[3][3], double az, double ax, double ay);
// The static rotation of `rotation`: its matrix and the state 'P'.
void set_static_rotation(Rotation& rotation, double az, double ax, double ay);

// The z letter for the angle: 'r' below 135 or above 315 degrees, else 'R'; 'Q' between
// 290 and 340, 'q' between 110 and 160. The x and y states stay as they are.
char z_letter(char state, double angle);

// The rotation at an animation angle: its sine, cosine and z letter.
void set_turn_angle(Rotation& rotation, double angle);

// The start of an animated turn (the window's animation, a rotate command, resume or the
// rotation dialog's OK): an angle of 0 starts afresh from the state 'a'; the direction
// gives the state and the step (+speed or -speed); the start angle, 0 for a rising and 360
// for a falling angle, replaces only an angle of 0, so a resumed turn goes on where it
// stopped. Returns false for a direction that is not animated.
bool begin_turn(RotationSettings& settings);

// One degree against (sense -1, the button 182) or along (+1, 183) the running direction.
void step_one_degree(RotationSettings& settings, int sense);

// The angles of the static rotation, degrees about each axis.
struct StaticAngles {
    double x = 0, y = 0, z = 0;
};
// "Show Top" (top) or "Show Bottom": z 0, y 90, and x the angle that lays the x-y diagonal
// flat, + 90 for the top view, + 270 for the bottom view.
StaticAngles preset_angles(double x_beg, double x_end, double y_beg, double y_end, bool top);

// The rotation dialog's angle sliders, positions 1 to 37 for 0 to 360 degrees.
inline constexpr int kAngleSliderLow = 1;
inline constexpr int kAngleSliderHigh = 37;
int angle_slider_position(double angle);
double angle_of_slider(int position);

}  // namespace view3d

#endif
