#ifndef VIEW3D_ROTATION_ANIMATION_H
#define VIEW3D_ROTATION_ANIMATION_H

// The rotations of the 3D graph on the screen view: the animated turn about x, y or z with
// stop, resume, single-degree steps and return, and the static rotation of the rotation
// dialog.
//
// An animated turn draws on a worker. The worker draws each step into a canvas of its own
// and hands it over: the user-interface thread swaps it with the screen view's canvas and
// paints what changed in the graph area, while the worker draws the next step into the
// canvas it gave back, which is no longer shown; the next step waits until this one has
// been taken. So the paint never reads a canvas that is being drawn, and the worker
// never touches the grid's owner's state: everything it reads is its own copy of the
// drawing's set-up, and the grid, which nothing else touches while a turn runs. The stop
// request (the sizing mode 'E') is read by the worker after each step.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/surface.h"
#include "view3d/rotation.h"
#include "view3d/rotation_turn.h"
#include "view3d/shadows.h"
#include "view3d/surface_drawing.h"

namespace view3d {

// What the window shows of the rotation: the 3D buttons, the menus and the toolbar.
enum class RotationControls : std::uint8_t {
    running,    // a turn runs: Stop, and nothing else of the window can be used
    stopped,    // a turn stopped: Resume, Return and the single-degree steps
    unrotated,  // the 3D graph's normal controls
    still,      // a static rotation stands: the normal controls and Return
};

// Window services of the rotation, installed by the main window. Every hook may be empty.
struct RotationHost {
    std::function<void()> maximise;  // the main window maximised
    std::function<void(RotationControls)> controls;
    // Repaints the graph area (below the toolbar to the bottom of the client area) at once.
    std::function<void()> repaint_graph_area;
    // Repaints a part of the graph area (client coordinates) at once. When it is installed,
    // a step of a turn repaints only what changed from the step before.
    std::function<void(const SurfaceRect& area)> repaint_area;
    std::function<void()> repaint_window;
    // From the turn's worker (any thread; they post to the window): a step is drawn
    // (take_turn_frame follows on the user-interface thread), and the turn has ended
    // (end_turn follows).
    std::function<void()> frame_ready;
    std::function<void()> turn_ended;
    // Closes the hint window "Tooltips For 3D" before a turn starts.
    std::function<void()> close_hint;
};
extern RotationHost g_rotation_host;

// ---- the turn's worker ----

// One step as drawn: the rotation of that angle.
struct TurnFrame {
    Rotation rotation;
    double angle = 0;
};

enum class TurnEnd : std::uint8_t { completed, stopped, abandoned };

// One animated turn, shared by the user-interface thread and the worker.
struct TurnRun {
    SurfaceDrawing drawing;           // the worker's own copy of the drawing's set-up
    std::unique_ptr<Surface> canvas;  // the canvas the worker draws into
    double angle = 0, step = 5;
    std::uint8_t restore_shading = 0;  // shadows are computed once the turn completes
    // Where those shadows go: the grid drawn (the drawing's), its records and the sweep's
    // cancel flag, given by the user-interface thread.
    ShadowRecords* shadow_records = nullptr;
    AtomicFlag* shadow_cancel = nullptr;

    // The hand-over: `frame_pending` while `canvas` holds a drawn step for the
    // user-interface thread; `abandoned` when the window is gone.
    std::mutex mutex;
    std::condition_variable taken;
    bool frame_pending = false;
    bool abandoned = false;
    TurnFrame frame;
    TurnEnd end = TurnEnd::completed;
    // User-interface thread: a step has been shown (the first one repaints the whole graph
    // area, for the window may not have been painted since the turn's start).
    bool shown_once = false;
};

// The body of the animation: every step from the run's angle while 0 <= angle <= 360,
// drawn into the run's canvas and given to `present`, which returns false when the window
// is gone. Between steps the stop request (`sizing` 'E') ends the turn, keeping the angle
// of the last step drawn.
TurnEnd rotation_loop(TurnRun& run, const std::function<bool(TurnRun&)>& present, const std::atomic<char>& sizing);

// ---- the window's rotation commands (user-interface thread) ----

// 40101 (direction 'Z') and 40102 ('z'): a new turn about z.
void rotate_command(char direction);
// The rotation dialog's OK in the animated mode: a new turn in the dialog's direction.
void start_animated_rotation();
// 114, 115, 116, 182 (sense -1) and 183 (+1).
void stop_rotation();
void resume_rotation();
void return_rotation();
void step_rotation(int sense);
// The rotation dialog's OK in the static mode.
void apply_static_rotation(const StaticAngles& angles);

// A turn's worker is drawing (from its start until end_turn).
bool turn_running();
// The worker's messages, delivered on the user-interface thread.
void take_turn_frame();
void end_turn();
// The window is going away: a waiting worker ends.
void abandon_turn();

// The pace of a turn: a step is shown for this long at least, so that a turn takes the same
// time on every machine and every step reaches the screen.
inline constexpr int kTurnStepMilliseconds = 20;

}  // namespace view3d

#endif
