#ifndef FORMULA_DISPLAY_SETTINGS_H
#define FORMULA_DISPLAY_SETTINGS_H

// Process-wide display settings that the number display, the grids and the analyses all
// read: the PI units of each axis and the Grid Properties choices. They start at their
// defaults at every start; only the user-interface thread changes them.

// The PI-units setting of each graph axis; read by format_label.
struct PiUnitSettings {
    bool x = false;
    bool y = false;
    bool z = false;
};
extern PiUnitSettings g_pi_units;

struct GridSettings {
    double x_step = -1;  // grid step of each axis in world units; -1 while not yet chosen
    double y_step = -1;
    double z_step = -1;
    char text_shown = 'y';  // 'n': no grid labels
    char bullets = 'y';     // bullets on the 3D box
    char tooltips = 'y';    // coordinate tooltips over grid lines
};
extern GridSettings g_grid;

#endif
