#ifndef VIEW2D_SELECTION_H
#define VIEW2D_SELECTION_H

// The selection and the mouse over the graph: Select All, the rubber band of Select Area,
// dragging the canvas in Move Screen, the wheel, and the right click (the selection's
// context menu, or the coordinate information of the clicked point). Each acts on
// g_screen_view and reaches the window through its host hooks (GraphViewHost).

#include "platform/window.h"

// 40113 (Ctrl+A): the whole visible plot area, in Select Area mode.
void graph_select_all();
// The main window's mouse move, left button down and up, right button up and wheel.
void graph_mouse_event(const Event& event);

#endif
