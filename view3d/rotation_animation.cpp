#include "view3d/rotation_animation.h"

#include <chrono>
#include <thread>

#include "platform/thread.h"
#include "view2d/graph_view.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace view3d {

RotationHost g_rotation_host;

namespace {

constexpr Colour kWhite = rgb(255, 255, 255);

// The turn that runs, from its start until end_turn (user-interface thread).
std::shared_ptr<TurnRun> g_turn;

GraphView& screen() { return g_screen_view; }

void show_controls(RotationControls controls) {
    if (g_rotation_host.controls) g_rotation_host.controls(controls);
}

void call(const std::function<void()>& hook) {
    if (hook) hook();
}

bool surface_shown() { return !g_three_d.grid.empty() && g_three_d.grid.defined_count > 0; }

void redraw() { draw_surface(screen(), g_three_d.grid); }

// The shadows of the unrotated surface (the shading that was on before a rotation).
void compute_unrotated_shadows(SurfaceGrid& grid, ShadowRecords& records, AtomicFlag& cancel, const double light[3]) {
    cancel = 1;
    compute_shadows(grid, records, light, Rotation{}, 'n', cancel, ProgressSink{});
    cancel = 0;
}
void compute_unrotated_shadows(const double light[3]) {
    ThreeDGraph& graph = g_three_d;
    compute_unrotated_shadows(graph.grid, graph.shadow_records, graph.shadow_cancel, light);
}

// What the dialog's OK and the rotate commands do before a new rotation: a rotated view
// goes back to the unrotated one with the default light, and the user's shading is kept.
void prepare_new_rotation() {
    RotationSettings& r = g_rotation;
    ThreeDSettings& settings = g_three_d_settings;
    r.remembered_shading = settings.shading;
    if (r.rotation.state != 'a') {
        r.rotation.state = 'a';
        const SurfaceGrid& grid = g_three_d.grid;
        reset_light_vector(settings, grid.x_beg, grid.x_end, grid.y_beg, grid.y_end);
    }
    r.angle = 0;
}

// The worker's hand-over of a drawn step: once the user-interface thread has taken the
// canvas (and given back the one it showed before), the worker may draw the next step
// while the window paints this one; each step is shown for the turn's pace.
struct WindowPresenter {
    std::function<void()> frame_ready;
    std::chrono::steady_clock::time_point last_shown = std::chrono::steady_clock::now();

    bool operator()(TurnRun& run) {
        std::unique_lock<std::mutex> lock(run.mutex);
        run.frame_pending = true;
        lock.unlock();
        if (frame_ready) frame_ready();
        lock.lock();
        run.taken.wait(lock, [&] { return !run.frame_pending || run.abandoned; });
        if (run.abandoned) return false;
        lock.unlock();
        std::this_thread::sleep_until(last_shown + std::chrono::milliseconds(kTurnStepMilliseconds));
        last_shown = std::chrono::steady_clock::now();
        return true;
    }
};

void turn_worker(TurnRun& run, const std::function<void()>& frame_ready, const std::function<void()>& turn_ended) {
    WindowPresenter present{frame_ready};
    const TurnEnd end = rotation_loop(run, std::ref(present), g_canvas_sizing);
    // The shadows come back with the completed turn; the grid is still the worker's.
    if (end == TurnEnd::completed && run.restore_shading && run.shadow_records && run.shadow_cancel)
        compute_unrotated_shadows(*run.drawing.grid, *run.shadow_records, *run.shadow_cancel,
                                  run.drawing.settings.light);
    // The end and the shadows go to the user-interface thread under the hand-over's lock,
    // which end_turn takes before it reads them.
    {
        std::lock_guard<std::mutex> lock(run.mutex);
        run.end = end;
    }
    if (turn_ended) turn_ended();
}

// Starts the turn of the rotation settings' direction from their angle.
void start_rotation() {
    ThreeDGraph& graph = g_three_d;
    RotationSettings& r = g_rotation;
    if (!surface_shown() || g_turn || graph.run || !graph.canvas) return;
    call(g_rotation_host.close_hint);
    call(g_rotation_host.maximise);
    r.animation_running = 1;
    g_three_d_settings.shading = 0;
    if (!begin_turn(r)) {
        r.animation_running = 0;
        return;
    }
    show_controls(RotationControls::running);

    auto run = std::make_shared<TurnRun>();
    // The set-up of every step; the paint waits for the first one (interaction is off).
    run->drawing = prepare_drawing(screen(), graph.grid);
    run->canvas = std::make_unique<Surface>();
    run->canvas->create_bitmap(graph.canvas->width(), graph.canvas->height());
    run->angle = r.angle;
    run->step = r.step;
    run->restore_shading = r.remembered_shading;
    run->shadow_records = &graph.shadow_records;
    run->shadow_cancel = &graph.shadow_cancel;
    g_turn = run;
    start_worker([run, frame_ready = g_rotation_host.frame_ready, turn_ended = g_rotation_host.turn_ended] {
        turn_worker(*run, frame_ready, turn_ended);
    });
}

}  // namespace

TurnEnd rotation_loop(TurnRun& run, const std::function<bool(TurnRun&)>& present, const std::atomic<char>& sizing) {
    Rotation& rotation = run.drawing.rotation;
    while (run.angle >= 0 && run.angle <= 360) {
        set_turn_angle(rotation, run.angle);
        // Only what the canvas's last step drew is not white.
        run.canvas->erase_drawn_area(kWhite);
        render_surface(run.drawing, *run.canvas, DrawingObserver{});
        run.frame.rotation = rotation;
        run.frame.angle = run.angle;
        if (!present(run)) return TurnEnd::abandoned;
        if (sizing == 'E') return TurnEnd::stopped;
        run.angle += run.step;
    }
    return TurnEnd::completed;
}

bool turn_running() { return g_turn != nullptr; }

void take_turn_frame() {
    TurnRun* run = g_turn.get();
    if (!run) return;
    SurfaceRect changed;
    {
        std::lock_guard<std::mutex> lock(run->mutex);
        if (!run->frame_pending) return;
        changed = turn_frame_area(*g_three_d.canvas, *run->canvas);
        std::swap(g_three_d.canvas, run->canvas);
        g_rotation.rotation = run->frame.rotation;
        g_rotation.angle = run->frame.angle;
        // The canvas given back is no longer shown: the worker may draw into it at once.
        run->frame_pending = false;
    }
    run->taken.notify_all();
    screen().interaction_enabled = 1;
    if (!run->shown_once || !g_rotation_host.repaint_area) call(g_rotation_host.repaint_graph_area);
    else if (!changed.empty()) g_rotation_host.repaint_area(changed);
    run->shown_once = true;
}

void end_turn() {
    std::shared_ptr<TurnRun> run = std::move(g_turn);
    if (!run) return;
    RotationSettings& r = g_rotation;
    r.animation_running = 0;
    TurnEnd end;
    {
        std::lock_guard<std::mutex> lock(run->mutex);
        end = run->end;
    }
    if (end == TurnEnd::completed) {
        r.rotation.state = 'a';
        r.angle = run->angle;
        if (g_canvas_sizing == 'E') g_canvas_sizing = 'n';  // a stop that came too late
        if (run->restore_shading) g_three_d_settings.shading = 1;
        redraw();
        show_controls(RotationControls::unrotated);
        call(g_rotation_host.repaint_window);
        return;
    }
    // Stopped (or the window went away): the last step is drawn once more, the canvas
    // sized to the turned content.
    g_canvas_sizing = 'e';
    redraw();
    show_controls(RotationControls::stopped);
    call(g_rotation_host.repaint_window);
}

void abandon_turn() {
    if (!g_turn) return;
    g_canvas_sizing = 'E';
    {
        std::lock_guard<std::mutex> lock(g_turn->mutex);
        g_turn->abandoned = true;
    }
    g_turn->taken.notify_all();
}

void rotate_command(char direction) {
    if (turn_running() || !surface_shown()) return;
    prepare_new_rotation();
    g_rotation.direction = direction;
    start_rotation();
}

void start_animated_rotation() {
    if (turn_running() || !surface_shown()) return;
    prepare_new_rotation();
    start_rotation();
}

void stop_rotation() {
    if (!turn_running()) return;
    g_canvas_sizing = 'E';
    g_rotation.animation_running = 0;
}

void resume_rotation() {
    if (turn_running() || !surface_shown()) return;
    g_canvas_sizing = 's';
    start_rotation();
}

void step_rotation(int sense) {
    if (turn_running() || !surface_shown()) return;
    g_canvas_sizing = 'e';
    step_one_degree(g_rotation, sense);
    g_three_d_settings.shading = 0;
    redraw();
    call(g_rotation_host.repaint_graph_area);
    show_controls(RotationControls::stopped);
}

void return_rotation() {
    if (turn_running() || !surface_shown()) return;
    g_canvas_sizing = 'e';
    g_rotation.rotation.state = 'a';
    if (g_rotation.remembered_shading) {
        g_three_d_settings.shading = 1;
        compute_unrotated_shadows(g_three_d_settings.light);
    }
    redraw();
    show_controls(RotationControls::unrotated);
    call(g_rotation_host.repaint_window);
}

void apply_static_rotation(const StaticAngles& angles) {
    if (turn_running() || !surface_shown()) return;
    RotationSettings& r = g_rotation;
    ThreeDGraph& graph = g_three_d;
    prepare_new_rotation();
    r.static_angles[0] = angles.x;
    r.static_angles[1] = angles.y;
    r.static_angles[2] = angles.z;
    set_static_rotation(r.rotation, angles.z, angles.x, angles.y);
    for (int c = 0; c < 3; ++c) r.rotation.centre[c] = graph.grid.centre[c];
    r.direction = 'P';
    ThreeDSettings& settings = g_three_d_settings;
    if (settings.shading) {
        graph.shadow_cancel = 1;
        compute_shadows(graph.grid, graph.shadow_records, settings.light, r.rotation, 'y', graph.shadow_cancel,
                        ProgressSink{});
        graph.shadow_cancel = 0;
    }
    g_canvas_sizing = 'e';
    show_controls(RotationControls::still);
    redraw();
    call(g_rotation_host.repaint_window);
}

}  // namespace view3d
