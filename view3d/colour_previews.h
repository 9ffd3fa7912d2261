#ifndef VIEW3D_COLOUR_PREVIEWS_H
#define VIEW3D_COLOUR_PREVIEWS_H

// The colour previews of the "Colors" tab: the colour wheel on which the custom colour is
// picked, and the strip of 20 bands beside each scheme's button.
//
// The wheel is a disc with red at the top of its rim, green at the lower left and blue at
// the lower right; a point's colour falls off with its distance from each primary and
// rises towards grey at the centre. It is shown through the custom scheme's blend, so the
// wheel looks as the surface will.

#include <optional>

#include "platform/surface.h"
#include "view3d/three_d_settings.h"

namespace view3d {

// A wheel in a square bitmap of `size` pixels.
struct ColourWheel {
    int size = 0;
    double centre() const { return size / 2.0; }
    double radius() const { return 0.8 * size / 2.0; }
    // A click counts when it lies inside the disc.
    bool contains(int x, int y) const;
    // The colour the wheel gives a point of the disc (R, G, B).
    void colour_at(int x, int y, double rgb_out[3]) const;
};

// The point of the wheel whose colour is the custom colour, if any.
struct WheelMarker {
    int x = 0, y = 0;
};

// Paints the wheel into `bitmap` (size x size): the disc pixel by pixel, its outline, and
// the marker when given.
void draw_colour_wheel(Surface& bitmap, const ColourWheel& wheel, const std::optional<WheelMarker>& marker);

// The swatch of a scheme: 20 bands across `bitmap`. The custom scheme's strip blends the
// custom colour and is white while another scheme is selected.
void draw_swatch(Surface& bitmap, char scheme, const ThreeDSettings& settings);

}  // namespace view3d

#endif
