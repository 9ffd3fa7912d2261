#ifndef VIEW3D_DEVICE_PICTURE_3D_H
#define VIEW3D_DEVICE_PICTURE_3D_H

// The 3D graph's picture in device pixels on a HiDPI screen: the part of the surface the
// screen shows, drawn again by a view that takes the screen view's geometry at the
// window's pixel ratio, as an export of the current screen at that scale draws it (its
// own copy of the grid, so the screen's projected pixels and box tooltips stay logical).
// It is drawn anew only when the screen's picture or its scrolling changed.

class Surface;

namespace view3d {

// The picture at `ratio` (its display ratio), or nullptr while it cannot be drawn apart
// from the screen's canvas: no surface, a turn or the drawing shown row by row running.
const Surface* device_picture_3d(double ratio);

}  // namespace view3d

#endif
