#ifndef PLATFORM_SCREEN_H
#define PLATFORM_SCREEN_H

// Sizes the platform decides: the screen, scroll bars, window frames.

#include "platform/window.h"

int screen_width();
int screen_height();
// The free part of the screen (without panels), where a maximized window goes.
Rect work_area();
// The thickness of a scroll bar (the width of a vertical one, the height of a horizontal one).
int scroll_bar_width();
// A top-level window's caption height, menu bar height and frame thickness.
int caption_height();
int menu_height();
int frame_thickness();

#endif
