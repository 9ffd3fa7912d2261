#ifndef VIEW3D_THREE_D_GRAPH_H
#define VIEW3D_THREE_D_GRAPH_H

// The 3D graph on the screen view: the surface grid, the screen view's 3D canvas (a bitmap
// of its own, sized by layout_canvas, which the paint copies into the plot area), the edge
// table of the box tooltips, the shadow records, and what the main window's 3D commands
// do with them: take a new surface, redraw it, zoom it, switch the grid and the shading,
// show the drawing row by row, paint it, and release it.
//
// All of it belongs to the user-interface thread, with two exceptions: a drawing shown row
// by row runs on a worker, from a copy of the grid into a canvas of its own, which the
// user-interface thread takes over when the worker has finished (the paint meanwhile shows
// the copy of the canvas the worker publishes after each row, under a lock); and the
// shadow sweep's cancel flag.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "formula/flag.h"
#include "platform/surface.h"
#include "view3d/box_grid.h"
#include "view3d/shadows.h"
#include "view3d/surface_drawing.h"
#include "view3d/surface_grid.h"

class GraphView;

namespace view3d {

// Window services of the 3D graph, installed by the main window. Every hook may be empty.
struct ThreeDHost {
    // A drawing starts or has ended: the menus, toolbar and 3D buttons follow.
    std::function<void(bool drawing_process)> drawing_started;
    std::function<void()> drawing_finished;
    // The hint window "Tooltips For 3D": open it (grid just switched on) or close it.
    std::function<void()> open_hint;
    std::function<void()> close_hint;
    // The shading button's picture and its availability with the other 3D buttons.
    std::function<void(bool shading_on)> shading_picture;
    std::function<void(bool available)> buttons_available;
    // From the worker of a drawing shown row by row (any thread; they post to the window):
    // repaint the rows drawn so far, move the progress bar, and the drawing is done
    // (end_drawing_process follows on the user-interface thread).
    std::function<void()> worker_repaint;
    std::function<void(int percent)> worker_progress;
    std::function<void()> worker_done;
};

// The rows drawn so far of a drawing shown row by row: the worker publishes a copy of its
// canvas after each row, the paint shows that copy and tells the worker it has been shown.
class PublishedCanvas {
public:
    // Worker: copies `canvas` and returns the copy's serial number.
    std::uint64_t publish(const Surface& canvas);
    // Paint: copies [sx, sx + w) x [sy, sy + h) of the latest copy to (dx, dy) of target;
    // false when nothing has been published.
    bool show(Surface& target, int sx, int sy, int w, int h, int dx, int dy);
    // Worker: waits until the copy `serial` has been shown, at most `milliseconds`.
    void wait_shown(std::uint64_t serial, int milliseconds);
    // Before a drawing: copies are taken again. After it, or when the graph goes while it
    // runs: the copy is freed, and the worker neither copies nor waits any more.
    void open();
    void clear();

private:
    std::mutex mutex_;
    std::condition_variable shown_changed_;
    Surface copy_;
    std::uint64_t published_ = 0;
    std::uint64_t shown_ = 0;
    bool closed_ = true;
};

// One drawing shown row by row: the worker's own copy of the grid, the drawing's set-up
// and the canvas the worker draws into.
struct DrawingRun {
    SurfaceGrid grid;
    SurfaceDrawing drawing;
    std::unique_ptr<Surface> canvas;
};

struct ThreeDGraph {
    SurfaceGrid grid;
    std::unique_ptr<Surface> canvas;  // the screen view's 3D canvas; empty while none
    EdgeTable edges;
    ShadowRecords shadow_records;
    AtomicFlag shadow_cancel;  // the shadow sweep runs while it is set
    // 'y' while a drawing is shown row by row; cleared at the end of every drawing.
    std::atomic<char> drawing_process{'n'};
    std::shared_ptr<DrawingRun> run;  // the drawing shown row by row, while it runs
    PublishedCanvas published;
    char hint_suppressed = 'n';  // the hint window's check box was ticked
    ThreeDHost host;
};
extern ThreeDGraph g_three_d;

// ---- the screen view's 3D graph (user-interface thread) ----

// Takes a computed grid (compute_surface returned done) and shows it: the grid options and
// the rotation, zoom and shading are reset, the view set up, the light vector reset, the
// surface drawn and the 3D flag set. Without `draw` the canvas is laid out and made as the
// drawing leaves it, but its cells wait for the caller's own drawing (the tool, which
// changes the settings first).
void take_new_surface(SurfaceGrid&& grid, bool draw = true);
// Ends the 3D graph: the canvas, the grid and its companions go, the 3D flag is cleared.
void release_surface();

// A redraw of the surface (grid switched with toggle), then a repaint.
void show_surface(bool toggle);
// The 3D grid command: the grid switch, and the hint window when it is on.
void switch_grid();
// The 3D zoom: 40005 zoom in, 40008 zoom out, 40126 restore.
void zoom_3d(int command);
bool can_zoom_in_3d();
bool can_zoom_out_3d();
// The shading button: cast shadows on (the sweep runs here) or off, then a redraw.
void toggle_shading();
// "Show Drawing Process": the surface drawn again on a worker, shown row by row; the
// worker reports through the host's worker_repaint and worker_done.
void start_drawing_process();
// After worker_done: the worker's canvas becomes the screen view's.
void end_drawing_process();

// The main window's paint in the 3D mode: the whole picture, or only its part within `area`
// (client coordinates), which comes out as the whole paint leaves it.
void paint_3d(Surface& window);
void paint_3d(Surface& window, const SurfaceRect& area);
// The part of the window (client coordinates) that changes when the canvas `shown` is
// replaced by `next`: within the plot area, where either has drawn since it was last erased.
SurfaceRect turn_frame_area(const Surface& shown, const Surface& next);
// The tooltip of a box edge under the mouse (client coordinates, y below the toolbar).
std::optional<std::string> edge_tooltip(int mx, int my);

}  // namespace view3d

#endif
