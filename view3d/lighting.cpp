/*
 * Turns a grid cell's orientation and depth into a colour. light_setup must run first, since
 * cell_color reads the light's length, fog plane and ranges from it. cell_color then adds diffuse
 * light, optional shine, fog and ambient light into one level, level_of bounds it, and
 * scheme_color maps it to a colour, through custom_blend for scheme 'o'.
 */
#include "view3d/lighting.h"

#include <algorithm>
#include <cmath>

#include "view3d/projection.h"

namespace view3d {

LightValues g_light;

namespace {

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A level truncated toward zero and held to 0..255; a level that is not a number (a cell
// without area) is dark.
int level_of(double value) {
    // Written as a negation so that NaN, which fails every comparison, also ends here before the
    // cast.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<int>(value);
}

int channel(double value) { return static_cast<int>(value); }

}  // namespace

void light_setup(LightValues& light, const ThreeDSettings& settings, const ViewGeometry& g, char rotation_state) {
    for (int c = 0; c < 3; ++c) light.light[c] = settings.light[c];
    light.length_squared = dot(light.light, light.light);
    light.inverse_length = 1 / std::sqrt(light.length_squared);
    light.fog_scale = settings.fog * 15;
    light.diffuse_range = 255 - settings.ambient - settings.fog * 15;
    if (rotation_state == 'P') return;
    const double near_corner[3] = {g.x_end, g.y_end, g.z_max};
    const double far_corner[3] = {g.x_beg, g.y_beg, g.z_min};
    // Makes v.p + fog_plane zero at the near corner. For v = (-1,-1,0) and a box from 0 to 1 in x
    // and y, the plane is 2 and the depth 2 * 0.7071 = 1.414.
    light.fog_plane = -dot(light.light, near_corner);
    light.fog_depth = (dot(light.light, far_corner) + light.fog_plane) * light.inverse_length;
}

Colour custom_blend(double red, double green, double blue, int level) {
    const double sum = red + green + blue;
    const double base[3] = {red, green, blue};
    int out[3];
    for (int c = 0; c < 3; ++c) {
        // A dark (100,0,0) at level 51 gives (130,50,50), and level 255 brings each channel to
        // 250. A light colour starts from 50 and reaches itself at 255.
        out[c] = sum <= 765 - sum ? channel(base[c] + level * (250 - base[c]) / 255)
                                  : channel(50 + level * (base[c] - 50) / 255);
    }
    return rgb(out[0], out[1], out[2]);
}

Colour scheme_color(const ThreeDSettings& settings, int level) {
    // In 'r', 'g' and 'b' one channel stays at 255, so level 0 is the pure primary; the other
    // schemes here darken to black, except 'o'.
    const int scaled8 = channel(0.8 * level), scaled6 = channel(0.6 * level);
    switch (settings.scheme) {
        case 'r': return rgb(255, scaled8, scaled8);
        case 'g': return rgb(scaled8, 255, scaled8);
        case 'b': return rgb(scaled8, scaled8, 255);
        case 'y': return rgb(level, level, scaled6);
        case 'c': return rgb(scaled6, level, level);
        case 'm': return rgb(level, scaled6, level);
        case 'o':
            return custom_blend(settings.custom_colour[0], settings.custom_colour[1], settings.custom_colour[2], level);
        default: return rgb(level, level, level);  // '1'
    }
}

Colour shadow_color(const ThreeDSettings& settings) { return scheme_color(settings, settings.ambient + 60); }

Colour cell_color(const CellLighting& lighting, int i, int j) {
    const SurfaceGrid& grid = *lighting.grid;
    const ThreeDSettings& settings = *lighting.settings;
    const LightValues& light = *lighting.light;
    auto corner = [&](int a, int b) {
        if (lighting.turned != nullptr)
            return lighting.turned[static_cast<std::size_t>(a) * static_cast<std::size_t>(grid.ny + 1) +
                                   static_cast<std::size_t>(b)];
        const SurfacePoint& p = grid.at(a, b);
        return rotated(*lighting.rotation, p.x, p.y, p.z_shown);
    };
    // Reads the neighbours at i - 1 and j - 1, so i and j start at 1.
    const Point3 p0 = corner(i, j), p1 = corner(i - 1, j), p2 = corner(i, j - 1);
    const double* v = light.light;

    // Depth fog: 1 at the plane through the nearest corner, 0 at the far corner.
    double depth = (v[0] * p0.x + v[1] * p0.y + v[2] * p0.z + light.fog_plane) * light.inverse_length;
    if (depth < 0) depth = 0;
    const double fog = (light.fog_depth - std::min(depth, light.fog_depth)) / light.fog_depth;

    const double a[3] = {p0.x - p1.x, p0.y - p1.y, p0.z - p1.z};
    const double b[3] = {p0.x - p2.x, p0.y - p2.y, p0.z - p2.z};
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double o = dot(n, n);
    // The absolute value lights both sides alike. A cell without area gives 0 / 0 here, which
    // skips the shine and ends as level 0.
    const double c = std::fabs(dot(v, n)) / std::sqrt(light.length_squared * o);

    const int d = light.diffuse_range;
    double level;
    if (settings.shiny && c > 0) {
        const double h[3] = {((p0.x - lighting.eye[0]) + v[0]) * 0.5, ((p0.y - lighting.eye[1]) + v[1]) * 0.5,
                             ((p0.z - lighting.eye[2]) + v[2]) * 0.5};
        // The even power drops the sign of n.h, so the shine too ignores which way the normal
        // points.
        const double spec = std::pow(dot(n, h) / std::sqrt(o * dot(h, h)), 10);
        const int s = static_cast<int>(d * settings.shininess);
        // The shine takes its share s out of the diffuse range instead of adding to it: with d =
        // 130, shininess 0.5 and c = 1 the sum runs from 65 at spec 0 to 130 at spec 1, the matte
        // value.
        level = c * (d - s) + spec * c * s + light.fog_scale * fog + settings.ambient;
    } else {
        level = c * d + light.fog_scale * fog + settings.ambient;
    }
    return scheme_color(settings, level_of(level));
}

}  // namespace view3d
