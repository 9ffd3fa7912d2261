#ifndef PLATFORM_CURSOR_H
#define PLATFORM_CURSOR_H

// The mouse cursor. set_cursor changes the cursor over all of the program's windows until
// the next call; the arrow gives each window its own again.

enum class CursorShape {
    arrow,
    hand,  // the program's own hand (cursor resource 188), while the graph is dragged
    move,  // the four-way arrow
    wait,
};

void set_cursor(CursorShape shape);
CursorShape current_cursor();

#endif
