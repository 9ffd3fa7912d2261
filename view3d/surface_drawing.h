#ifndef VIEW3D_SURFACE_DRAWING_H
#define VIEW3D_SURFACE_DRAWING_H

// The drawing of the 3D graph into a view's canvas: a painter's algorithm over the grid's
// cells, from the far side of the surface to the near side, each cell in the colour of
// its light, as filled polygons, lines or pixels; then the box and its grid on top.
//
// A drawing has three steps. prepare_drawing (user-interface thread) lays out the screen
// view's canvas and takes a SurfaceDrawing: a copy of everything the cells and the box
// depend on. render_surface draws that into a canvas and may run on any thread: it reads
// only the SurfaceDrawing and the grid (which nobody changes while it runs) and writes the
// grid's projected pixels and colour row and the canvas it is given. finish_drawing (user-
// interface thread) ends it on the view. draw_surface runs all three at once.
//
// On several threads the cells are drawn in bands of the canvas's rows, one band at a
// time per thread: every band draws, in the one drawing order, the cells that reach into
// its rows, clipped to them. So each pixel sees the cells that cover it in the same order
// as on one thread, and the picture is the same pixel for pixel. The box is drawn after
// the bands, on the calling thread, as its hidden edges read the finished cells.

#include <functional>

#include "view3d/box_grid.h"
#include "view3d/lighting.h"
#include "view3d/projection.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_settings.h"

class GraphView;

namespace view3d {

struct SurfaceDrawing {
    SurfaceGrid* grid = nullptr;
    ThreeDSettings settings;
    ViewGeometry geometry;
    Rotation rotation;
    LightValues light;
    ProjectionFrame frame;
    ClipRect clip;         // of the cells
    char clip_mode = 'n';  // 'n' shapes as they are (screen view), 'b' clipped to `clip`
    int point_size = 3;    // the pixel mode's dot
    bool box = false;      // the grid is on: draw the box, bullets and labels
    BoxStyle box_style;
    bool progress_rows = true;  // the rows move the progress bar
    // The threads that draw the cells: 0 one per core (one for a small grid), 1 the
    // calling thread alone. A drawing shown row by row and a canvas without pixels (a
    // printer page) are drawn on the calling thread alone.
    int threads = 0;
};

// What a drawing reports while it runs, on the thread that called render_surface. Both
// may be empty.
struct DrawingObserver {
    std::function<void(int percent)> progress;        // multiples of 5, each once
    std::function<void(int rows_done)> row_starting;  // before each row of cells
};

// The set-up of a drawing into `view` (the screen view: its 3D canvas).
SurfaceDrawing prepare_drawing(GraphView& view, SurfaceGrid& grid);
// The cells, then the box; `canvas` is the view's surface or the screen view's 3D canvas.
void render_surface(const SurfaceDrawing& drawing, Surface& canvas, const DrawingObserver& observer);
// The end of a drawing: the progress bar goes, interaction is enabled again, the canvas
// keeps its content shift in view.
void finish_drawing(GraphView& view, const SurfaceDrawing& drawing);

// A whole drawing of the grid on the calling thread (the user-interface thread for the
// screen view).
void draw_surface(GraphView& view, SurfaceGrid& grid);

// Draws cell (i, j) in the drawing mode: Polygons fills the polygon of its defined corners
// (clipped in the clip mode 'b'; in the shadow colour when all four corners are shadowed
// and shading is on), Lines draws the edges from (i, j) to (i - 1, j) and (i, j - 1), Pixels
// a dot at (i, j) of the point size.
struct CellPainter;
void draw_cell(const SurfaceDrawing& drawing, SurfaceGrid& grid, CellPainter& painter, int i, int j, Colour colour);

// The colours of one row of cells: along x (axis 'x': cells (1..nx, k)) or along y (axis
// 'y': cells (k, 1..ny)), into the grid's colour row.
void color_row(const CellLighting& lighting, SurfaceGrid& grid, int k, char axis);

}  // namespace view3d

#endif
