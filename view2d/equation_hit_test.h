#ifndef VIEW2D_EQUATION_HIT_TEST_H
#define VIEW2D_EQUATION_HIT_TEST_H

// The tooltip over the equation graph: the solution point under the pointer, or else a
// grid line.
//
// A solution is looked for only where the window shows the equation colour (the colour
// the paint found at the first equation point drawn, GraphView::equation_colour): at the
// pointer's pixel or one of its four neighbours. Then a binary search over the solutions,
// which ascend in x, finds the pointer's pixel column, and the first solution of the
// column that the paint draws into the pointer's pixel is named: every drawn solution
// pixel has its tooltip.

#include <functional>
#include <string>

#include "platform/surface.h"

class GraphView;

// The colour of a pixel of the window the view is presented in (client coordinates, the
// toolbar included), kNoPixel outside it.
using WindowPixelReader = std::function<Colour(int x, int y)>;

// The hit test of `view` for the pointer at (mx, my) (plot-window pixels, y below the
// toolbar): true with "formula x=%f y=%f" of the solution point, or with a grid line's
// text (GraphView::hit_test_grid).
bool hit_test_equation(const GraphView& view, int mx, int my, const WindowPixelReader& window_pixel, std::string& text);

// Where the screen view's test reads the window. Until one is set it reads the screen
// view's surface where present copies it into the window, which shows the same pixels.
void set_equation_window_pixels(WindowPixelReader reader);

// The screen view's equation tooltip for the main window's mouse moves (x, y: plot-window
// pixels, y below the toolbar): nothing while no equation graph is shown, tooltips are
// off or a computation runs.
bool equation_hit_test(int x, int y, std::string& text);

#endif
