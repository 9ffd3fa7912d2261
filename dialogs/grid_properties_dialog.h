#ifndef DIALOGS_GRID_PROPERTIES_DIALOG_H
#define DIALOGS_GRID_PROPERTIES_DIALOG_H

// The "Grid Properties" dialog ("ThreeD Grid Procedure"): the grid step of each axis, chosen
// from the nice steps the grid computed for the current zoom, whether each axis counts in
// multiples of pi, and the grid labels, the 3D box's bullets and the grid tooltips. The 2D
// and equation graphs have x and y; the 3D graph adds z and the bullets. Nothing changes
// before OK.

#include <cstdint>

inline constexpr int kGridPropertiesDialog = 227;

// Controls of the dialog.
namespace GridControl {
inline constexpr int x_pi = 1073;  // "Display in PI Units"
inline constexpr int y_pi = 1074;
inline constexpr int z_pi = 1154;
inline constexpr int x_step = 1283;
inline constexpr int y_step = 1284;
inline constexpr int z_step = 1285;
inline constexpr int z_group = 1288;
inline constexpr int z_step_label = 1291;
inline constexpr int grid_text = 1282;
inline constexpr int grid_bullets = 1281;
inline constexpr int tooltips = 1101;
}  // namespace GridControl

// Runs the dialog modally over the main window; ends with 0.
std::intptr_t run_grid_properties();

#endif
