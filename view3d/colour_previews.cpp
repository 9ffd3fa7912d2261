/*
 * Paints the colour wheel and the scheme strips with the same blending functions as the surface
 * cells. The wheel goes pixel by pixel: contains picks the disc, colour_at gives the raw colour
 * and custom_blend turns it into the shown one. A strip runs scheme_color over rising light
 * levels.
 */
#include "view3d/colour_previews.h"

#include <cmath>

#include "view3d/lighting.h"

namespace view3d {

namespace {

constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kOutline = rgb(0, 0, 0);
constexpr int kBands = 20;
constexpr double kThirtyDegrees = 3.141592653589793 / 6;

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace

bool ColourWheel::contains(int x, int y) const { return distance(x, y, centre(), centre()) < radius(); }

void ColourWheel::colour_at(int x, int y, double out[3]) const {
    const double c = centre(), r = radius();
    const double primaries[3][2] = {{c, c - r},
                                    {c - r * std::cos(kThirtyDegrees), c + r * std::sin(kThirtyDegrees)},
                                    {c + r * std::cos(kThirtyDegrees), c + r * std::sin(kThirtyDegrees)}};
    // The grey share falls from 63 at the centre to 0 at the rim, and a primary adds up to 192, so
    // channels stay within 255 on the disc. At the centre each is 63 + 150.2, truncated to 213.
    const double base = (r - distance(x, y, c, c)) * 63 / r;
    const double span = std::pow(2 * r, 2.2);
    for (int k = 0; k < 3; ++k) {
        double d = distance(x, y, primaries[k][0], primaries[k][1]);
        if (d == 0) d = 0.01;
        out[k] = std::trunc(base + (span - std::pow(d, 2.2)) * 192 / span);
    }
}

void draw_colour_wheel(Surface& bitmap, const ColourWheel& wheel, const std::optional<WheelMarker>& marker) {
    bitmap.fill(kWhite);
    for (int y = 0; y < wheel.size; ++y) {
        for (int x = 0; x < wheel.size; ++x) {
            if (!wheel.contains(x, y)) continue;
            double c[3];
            wheel.colour_at(x, y, c);
            const double sum = c[0] + c[1] + c[2];
            // The test agrees with the one in custom_blend: the channels are whole numbers, so
            // twice their sum cannot equal 765.
            bitmap.set_pixel(x, y, custom_blend(c[0], c[1], c[2], sum < 765 - sum ? 120 : 200));
        }
    }
    const int r = static_cast<int>(wheel.radius()), m = static_cast<int>(wheel.centre());
    bitmap.select_pen(solid_pen(kOutline));
    bitmap.select_brush(SurfaceBrush{true, 0});
    bitmap.ellipse(m - r, m - r, m + r + 1, m + r + 1);
    if (marker) {
        bitmap.select_pen(solid_pen(kOutline));
        bitmap.ellipse(marker->x - 3, marker->y - 3, marker->x + 4, marker->y + 4);
    }
}

void draw_swatch(Surface& bitmap, char scheme, const ThreeDSettings& settings) {
    const int w = bitmap.width(), h = bitmap.height();
    bitmap.fill(kWhite);
    if (scheme == 'o' && settings.scheme != 'o') return;
    ThreeDSettings band = settings;
    band.scheme = scheme;
    for (int k = 0; k < kBands; ++k) {
        // Levels run from 127 to 248 for the custom scheme and from 85 to 247 for the others.
        const int level = scheme == 'o' ? (k + 20) * 255 / 40 : (k + 10) * 256 / 30;
        bitmap.fill_rect(k * w / kBands, 0, (k + 1) * w / kBands, h, scheme_color(band, level));
    }
}

}  // namespace view3d
