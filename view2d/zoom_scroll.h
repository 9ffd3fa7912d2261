#ifndef VIEW2D_ZOOM_SCROLL_H
#define VIEW2D_ZOOM_SCROLL_H

// Zoom, Restore, Stretch and Undo Stretch, and the scroll bars of the screen view, as the
// main window's commands and scroll messages reach them. Each acts on g_screen_view and
// tells the menus through its host hooks (GraphViewHost).

#include "platform/window.h"

// The zoom limits: a factor may still be zoomed in while below the first and out while
// above the second; with the zoom factor 2 the factors run from 1/256 to 65536.
inline constexpr double kZoomInLimit = 65535;
inline constexpr double kZoomOutLimit = 0.004;

// 40003 to 40008 in the 2D and equation modes.
void graph_zoom_command(int command);
// 40126 in the 2D and equation modes.
void graph_restore_zoom();
// 40046 and 40049: the selection fills the plot area (2D and equation modes).
void graph_stretch_selection();
// 40050.
void graph_undo_stretch();
// A scroll bar moved (the end-of-scroll code and scrolling without a graph do nothing).
void graph_scroll(bool vertical, ScrollCode code, int position);

#endif
