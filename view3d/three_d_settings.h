#ifndef VIEW3D_THREE_D_SETTINGS_H
#define VIEW3D_THREE_D_SETTINGS_H

// The appearance settings of the 3D graph, with their defaults and ranges, and the working
// copy that the 3D customization and rotation dialogs edit before OK.

#include <cstdint>

namespace view3d {

struct ThreeDSettings {
    // 'r', 'g', 'b', 'c', 'm', 'y', '1' (grey) or 'o' (the custom colour).
    char scheme = 'r';
    double custom_colour[3] = {191, 65, 41};  // R, G, B
    // 'a' Polygons, 'l' Lines, 'p' Pixels.
    char drawing_mode = 'a';
    int ambient = 50;  // A: 0..100 in steps of 10
    int fog = 5;       // F: 0..10
    // v: no component is ever positive, never all three 0; reset_light_vector sets the
    // default (-1, -(y_end - y_beg) / (x_end - x_beg), 0).
    double light[3] = {-1, -1, 0};
    std::uint8_t shiny = 0;    // Polygons only
    float shininess = 0.5f;    // s: 0.1..0.9
    std::uint8_t shading = 0;  // cast shadows, Polygons only
    int horizontal = 5;        // H: 2..10, thirds of the box diagonal beyond the near corner
    int vertical = 3;          // V: 0..5, thirds of the box diagonal above Zmax
    double zoom = 1.0;         // magnification after the fit scale
    // "Fit Z To The Box": the shown Z range drawn as tall as the x-y diagonal (the box
    // about as tall as wide) instead of in its true proportion; labels and tooltips keep
    // the true z.
    std::uint8_t fit_z = 0;
};
extern ThreeDSettings g_three_d_settings;

// The default light vector for the x-y range.
void reset_light_vector(ThreeDSettings& settings, double x_beg, double x_end, double y_beg, double y_end);

// The copy the dialogs edit: the settings, the viewer's eye point and projection plane
// (view3d/projection.h) and the rotation direction ('z' while the graph is unrotated).
struct ThreeDWorkingCopy {
    ThreeDSettings settings;
    double eye[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
    double plane_d = 0;
    double k = 0;
    char rotation_direction = 'z';
};
extern ThreeDWorkingCopy g_three_d_working;

// Fills the working copy from the settings, the view geometry and the rotation.
void take_working_copy();

}  // namespace view3d

#endif
