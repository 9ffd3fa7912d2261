#ifndef DIALOGS_ROTATION_DIALOG_H
#define DIALOGS_ROTATION_DIALOG_H

// The "ThreeD Rotation" dialog (template 159, "3D Rotation Dialog Procedure"): the
// direction and speed of an animated turn, or the three angles (or "Show Top" / "Show
// Bottom") of a static rotation, previewed on the animated demo figure. OK starts the turn
// or stands the surface at the angles; Cancel changes nothing.

#include <cstdint>

inline constexpr int kRotationDialog = 159;
namespace RotationControl {
// The direction buttons 'x', 'X', 'y', 'Y', 'z', 'Z' and their pictures.
inline constexpr int turn_x_down = 1201;
inline constexpr int turn_x_up = 1202;
inline constexpr int turn_y_up = 1203;
inline constexpr int turn_y_down = 1204;
inline constexpr int turn_z_up = 1205;
inline constexpr int turn_z_down = 1206;
inline constexpr int first_picture = 1221;  // 1221 to 1226, beside 1201 to 1206
inline constexpr int speed = 1207;
inline constexpr int demo = 1208;
inline constexpr int stop = 1209;
inline constexpr int static_rotation = 1211;
inline constexpr int y_angle = 1212;
inline constexpr int x_angle = 1213;
inline constexpr int z_angle = 1214;
inline constexpr int y_label = 1215;
inline constexpr int x_label = 1216;
inline constexpr int z_label = 1217;
inline constexpr int animated_rotation = 1243;
inline constexpr int show_top = 1293;
inline constexpr int show_bottom = 1294;
}  // namespace RotationControl

// The demo figure's timer: one step every 200 ms.
inline constexpr int kDemoTimer = 1;
inline constexpr int kDemoTimerMilliseconds = 200;

// Runs the dialog over the main window and, after OK, applies the rotation chosen.
// Returns 1 after OK, 0 after Cancel.
std::intptr_t run_rotation_dialog();

#endif
