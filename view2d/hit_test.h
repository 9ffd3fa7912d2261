#ifndef VIEW2D_HIT_TEST_H
#define VIEW2D_HIT_TEST_H

// The curve and grid tooltips of the 2D graph (GraphView::hit_test_2d, hit_test_grid).
//
// The tooltips evaluate the functions on the user-interface thread while a worker of the
// coordinate information may evaluate the application's formula store, so they keep a
// copy of their own: the two function slots and the log factor, taken whenever a view
// takes a new or changed 2D graph (fit_y_range (0)), which happens after every worker
// that compiles or swaps a formula has ended.

#include <string>

// Copies the first and second function slots and the log base of g_formula into the
// tooltips' own store.
void take_tooltip_formulas();

// The screen view's 2D tooltip for the main window's mouse moves (x, y: plot-window
// pixels, y below the toolbar); true with the text when something is under the pointer.
bool graph_hit_test_2d(int x, int y, std::string& text);

#endif
