#ifndef VIEW2D_SCALED_VIEW_H
#define VIEW2D_SCALED_VIEW_H

// A graph view that draws the screen view's picture again at another scale: the exports,
// the printed page and the screen's own picture in device pixels.

class GraphView;

// The switches and ranges every derived view copies: the graph shown, grid, painted
// integral, indefinite areas, display order and the y range; no selection of its own.
void take_screen_switches(GraphView& view, const GraphView& screen);

// The screen's geometry scaled by one factor: client size, margins, canvas, scroll and
// scale; zoom, visible ranges and first grid lines as they are.
void take_scaled_screen(GraphView& view, const GraphView& screen, double f);

// The 3D graph's pixel quantities (box origin, content shift and growth) of the screen
// view at factor f.
void take_three_d_quantities(GraphView& view, const GraphView& screen, double f);

#endif
