#ifndef OUTPUT_DERIVED_VIEW_H
#define OUTPUT_DERIVED_VIEW_H

// The geometry the bitmap, printer and preview views take from the screen view: the same
// graph drawn again at another size, as the whole document, the screen scaled or the
// selection enlarged.

#include "view2d/scaled_view.h"

class GraphView;

// The whole graph at zoom 1 in a plot of the canvas size already set.
void take_document(GraphView& view, const GraphView& screen);

// The selection at factor k: the screen's canvas and scale times k, scrolled so that the
// selection's top-left corner lands on the plot area's corner.
void take_selection(GraphView& view, const GraphView& screen, double k);

// The visible ranges and first grid lines of the new geometry (unless they were copied),
// and its fonts.
void finish_derived_view(GraphView& view, bool recompute_extents);

#endif
