#ifndef VIEW2D_DEVICE_PICTURE_H
#define VIEW2D_DEVICE_PICTURE_H

// The screen view's 2D picture in device pixels. On a screen with a device pixel ratio
// above 1 (HiDPI) the paint draws the picture a second time, through a view that takes the
// screen view's geometry at that ratio, as an export at that scale does: curves, grid and
// text get the device's detail, pens stay one logical pixel wide. The screen view keeps
// its own picture in logical pixels, so its hit tests, the pixels read back (the equation
// tooltip) and what goes to files and the clipboard keep their logical sizes.

class GraphView;
class Surface;

// Draws the picture of `screen` (its visible extents already computed) at `ratio` device
// pixels per logical pixel; the surface returned has that display ratio.
const Surface& draw_device_picture(const GraphView& screen, double ratio);

#endif
