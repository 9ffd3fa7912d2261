/*
 * Holds the single 3D graph and carries it from a computed grid to the window. Commands change the
 * settings or the grid switch and redraw the canvas; the paint then copies that canvas, at the
 * scroll position, into the view's picture, adds frame and titles and presents it. A drawing shown
 * row by row takes another path: a worker renders a copied grid into its own canvas and passes
 * copies through a locked buffer, until end_drawing_process moves the canvas back. graph.run marks
 * such a drawing as current, and without it end_drawing_process does nothing.
 */
#include "view3d/three_d_graph.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "formula/display_settings.h"
#include "platform/thread.h"
#include "view2d/graph_view.h"
#include "view3d/device_picture_3d.h"
#include "view3d/projection.h"
#include "view3d/rotation.h"
#include "view3d/three_d_settings.h"

namespace view3d {

ThreeDGraph g_three_d;

namespace {

// The 3D zoom runs between these factors: beyond them the canvas outgrows what a bitmap
// can hold, or the box shrinks to a few pixels.
constexpr double kZoomInLimit3d = 4;
constexpr double kZoomOutLimit3d = 1.0 / 16;

constexpr Colour kWhite = rgb(255, 255, 255);

// A drawing shown row by row waits this long for each row's paint at most.
constexpr int kRowPaintWaitMs = 250;

GraphView& screen() { return g_screen_view; }

}  // namespace

// ---- the canvas a worker publishes ----

std::uint64_t PublishedCanvas::publish(const Surface& canvas) {
    std::lock_guard<std::mutex> lock(mutex_);
    // After clear the worker gets serial 0, and the freed bitmap is not made again.
    if (closed_) return 0;
    if (copy_.width() != canvas.width() || copy_.height() != canvas.height())
        copy_.create_bitmap(canvas.width(), canvas.height());
    copy_.copy_from(canvas, 0, 0, canvas.width(), canvas.height(), 0, 0);
    // Counting before returning makes the first serial 1, which leaves 0 to mean that nothing has
    // been published.
    return ++published_;
}

bool PublishedCanvas::show(Surface& target, int sx, int sy, int w, int h, int dx, int dy) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (published_ == 0) return false;
        // Holds the copy to the bitmap's far edge: with a copy 800 wide and sx = 300, a request
        // for 600 becomes 500.
        w = std::min(w, copy_.width() - sx);
        h = std::min(h, copy_.height() - sy);
        target.copy_from(copy_, sx, sy, w, h, dx, dy);
        // Acknowledges the newest copy, not one serial: if the worker timed out on 3 and went on
        // to 4, one paint covers both.
        shown_ = published_;
    }
    // Notified after the lock is released, so that the woken worker does not run straight into a
    // held mutex.
    shown_changed_.notify_all();
    return true;
}

void PublishedCanvas::wait_shown(std::uint64_t serial, int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so a paint that came between publish and this call
    // is not missed. The time limit keeps the worker going when the window is not being painted.
    shown_changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return closed_ || shown_ >= serial; });
}

void PublishedCanvas::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    published_ = shown_ = 0;
    closed_ = false;
}

void PublishedCanvas::clear() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        copy_.release();
        published_ = shown_ = 0;
        closed_ = true;
    }
    // Frees a worker that is waiting for a paint at once, instead of after its full time limit.
    shown_changed_.notify_all();
}

// ---- a new surface and its end ----

void take_new_surface(SurfaceGrid&& grid, bool draw) {
    GraphView& view = screen();
    ThreeDGraph& graph = g_three_d;
    graph.grid = std::move(grid);
    // The records were computed from the previous grid and do not describe the new one.
    graph.shadow_records.clear();
    view.tooltips_on = 1;
    // The 3D canvas has no margins of its own, so it is drawn from origin 0. The paint sets the
    // margins as origin just for frame and titles, and release_surface puts them back for good.
    view.origin_x = view.origin_y = 0;

    // The grid options start afresh with every surface.
    g_grid.text_shown = g_grid.bullets = g_grid.tooltips = 'y';
    g_pi_units.x = g_pi_units.y = g_pi_units.z = false;
    g_grid.x_step = -1;

    // Reset before the view is set up and drawn, so that the first picture does not take over the
    // previous surface's angle, zoom or shading.
    RotationSettings& rotation = g_rotation;
    rotation.rotation.state = 'a';
    rotation.angle = 0;
    rotation.rotation.sa = 0;
    rotation.rotation.ca = 1;
    ThreeDSettings& settings = g_three_d_settings;
    settings.zoom = 1.0;
    settings.shading = 0;

    setup_view(graph.grid);
    reset_light_vector(settings, graph.grid.x_beg, graph.grid.x_end, graph.grid.y_beg, graph.grid.y_end);
    view.three_d_graph = 1;
    // Without `draw`, a drawing's set-up and finish run back to back with no rendering between
    // them; a grid without a defined sample skips even that.
    if (draw) draw_surface(view, graph.grid);
    else if (graph.grid.defined_count > 0) finish_drawing(view, prepare_drawing(view, graph.grid));
    view.choose_automatic_steps_3d();
    view.update_label_font();
    view.update_title_font();
    view.invalidate_window();
}

void release_surface() {
    GraphView& view = screen();
    ThreeDGraph& graph = g_three_d;
    // A drawing shown row by row works on its own copies and ends by itself; its result is
    // dropped.
    if (graph.run) {
        // Drops just this side's reference: the worker holds another, so its grid and canvas live
        // until it ends. end_drawing_process will then find no run and return early, so the
        // drawing state is reset here.
        graph.run.reset();
        graph.drawing_process = 'n';
        view.interaction_enabled = 1;
    }
    view.origin_x = view.margin_x;
    view.origin_y = view.margin_y;
    graph.canvas.reset();
    graph.grid.release();
    graph.shadow_records.clear();
    // Clearing alone may keep the memory reserved; this asks for it to be given back.
    graph.shadow_records.shrink_to_fit();
    graph.published.clear();
    view.three_d_graph = 0;
    if (graph.host.close_hint) graph.host.close_hint();
}

// ---- redraws ----

void show_surface(bool toggle) {
    GraphView& view = screen();
    // Tested before the toggle, so the grid switch keeps its value when there is no surface.
    if (g_three_d.grid.empty()) return;
    if (toggle) view.grid_on = view.grid_on == 1 ? 0 : 1;
    if (view.grid_on == 1) view.update_label_font();
    g_canvas_sizing = 'e';
    draw_surface(view, g_three_d.grid);
    view.invalidate_window();
}

void switch_grid() {
    show_surface(true);
    const ThreeDHost& host = g_three_d.host;
    // Read after show_surface, so it is the new state of the switch that decides whether the hint
    // opens or closes.
    if (screen().grid_on == 1) {
        if (g_three_d.hint_suppressed == 'n' && host.open_hint) host.open_hint();
    } else if (host.close_hint) {
        host.close_hint();
    }
}

bool can_zoom_in_3d() { return g_three_d_settings.zoom < kZoomInLimit3d; }
bool can_zoom_out_3d() { return g_three_d_settings.zoom > kZoomOutLimit3d; }

void zoom_3d(int command) {
    double& zoom = g_three_d_settings.zoom;
    const double factor = screen().zoom_factor;
    switch (command) {
        case 40005:
            if (!can_zoom_in_3d()) return;
            // The mode follows the zoom before the step. The comparisons differ (>= here, > when
            // zooming out) so that leaving exactly 1.0 gives 'e' on the way in and 's' on the way
            // out.
            g_canvas_sizing = zoom >= 1 ? 'e' : 's';
            zoom *= factor;
            break;
        case 40008:
            if (!can_zoom_out_3d()) return;
            g_canvas_sizing = zoom > 1 ? 'e' : 's';
            zoom /= factor;
            break;
        case 40126:
            g_canvas_sizing = 's';
            zoom = 1.0;
            break;
        // An unknown command, like a step refused at a limit, changes nothing and causes no
        // redraw.
        default: return;
    }
    draw_surface(screen(), g_three_d.grid);
    screen().invalidate_window();
}

void toggle_shading() {
    ThreeDGraph& graph = g_three_d;
    ThreeDSettings& settings = g_three_d_settings;
    GraphView& view = screen();
    if (graph.grid.empty()) return;
    if (graph.host.buttons_available) graph.host.buttons_available(false);
    if (!settings.shading) {
        settings.shading = 1;
        // Despite its name, the flag has to be 1 for the sweep to run, so it is set before the
        // call and cleared after it.
        graph.shadow_cancel = 1;
        ProgressSink sink;
        if (view.host.set_progress) {
            // The lambda captures nothing and ignores its context pointer, so it reaches the view
            // through the global.
            sink.moved = [](void*, int percent) { g_screen_view.host.set_progress(percent); };
            if (view.host.show_progress_bar) view.host.show_progress_bar(true);
        }
        compute_shadows(graph.grid, graph.shadow_records, settings.light, g_rotation.rotation, 'y', graph.shadow_cancel,
                        sink);
        graph.shadow_cancel = 0;
        show_surface(false);
    } else {
        // The shadow records stay as they are; switching the shading on again runs a new sweep in
        // any case.
        settings.shading = 0;
        show_surface(false);
    }
    if (graph.host.shading_picture) graph.host.shading_picture(settings.shading != 0);
    if (graph.host.buttons_available) graph.host.buttons_available(true);
}

// ---- the drawing shown row by row ----

void start_drawing_process() {
    ThreeDGraph& graph = g_three_d;
    GraphView& view = screen();
    // The last test refuses a second drawing while one is still running.
    if (graph.grid.empty() || graph.grid.defined_count == 0 || graph.run) return;
    // From here the paint shows the published rows instead of graph.canvas, and can_paint lets it
    // through even while interaction is off.
    graph.drawing_process = 'y';
    if (graph.host.drawing_started) graph.host.drawing_started(true);

    auto run = std::make_shared<DrawingRun>();
    // The set-up is made on the shown grid, which is then copied, and the drawing is pointed at
    // the copy. Without that last step the worker would read graph.grid, which release_surface may
    // free meanwhile. The pointer stays valid because the run lives on the heap and is shared, not
    // copied.
    run->drawing = prepare_drawing(view, graph.grid);
    run->grid = graph.grid;
    run->drawing.grid = &run->grid;
    run->canvas = std::make_unique<Surface>();
    run->canvas->create_bitmap(graph.canvas->width(), graph.canvas->height());
    // Must come before the worker starts: while the buffer is closed, publish returns 0 and the
    // first rows would not be shown.
    graph.published.open();
    graph.run = run;

    // The worker reads only what it is given here: the run, the canvas it publishes to and
    // copies of the window's hooks.
    start_worker([run, &published = graph.published, host = graph.host] {
        auto show_rows = [&] {
            const std::uint64_t serial = published.publish(*run->canvas);
            if (host.worker_repaint) host.worker_repaint();
            published.wait_shown(serial, kRowPaintWaitMs);
        };
        DrawingObserver observer;
        // Called as a row starts, so each copy holds the rows before it; the call after
        // render_surface is what shows the last one.
        observer.row_starting = [&](int) { show_rows(); };
        observer.progress = host.worker_progress;
        render_surface(run->drawing, *run->canvas, observer);
        show_rows();
        // Comes last, when the worker has finished with the canvas, because the answer to it moves
        // that canvas away.
        if (host.worker_done) host.worker_done();
    });
}

void end_drawing_process() {
    ThreeDGraph& graph = g_three_d;
    // Moving the pointer out empties graph.run, which allows the next drawing, while the local one
    // keeps the drawing alive for finish_drawing.
    std::shared_ptr<DrawingRun> run = std::move(graph.run);
    if (!run) return;  // the graph went while the worker drew
    graph.canvas = std::move(run->canvas);
    // The projected pixels of the grid shown are those of the drawing.
    graph.grid.projected = std::move(run->grid.projected);
    finish_drawing(screen(), run->drawing);
    graph.published.clear();
    screen().invalidate_window();
}

// ---- the paint ----

namespace {

// The selection's outline straight onto the window, each edge held within the plot area.
void draw_selection_outline(const GraphView& view, Surface& window) {
    if (!view.has_selection()) return;
    const int sx = static_cast<int>(view.scroll_x), sy = static_cast<int>(view.scroll_y);
    const int t = view.toolbar_height;
    // The selection is kept in scrolled coordinates without the toolbar: subtracting the scroll
    // and adding the toolbar height to y gives window pixels.
    const int x1 = view.selection.x1 - sx, x2 = view.selection.x2 - sx;
    const int y1 = view.selection.y1 - sy + t, y2 = view.selection.y2 - sy + t;
    const int left = static_cast<int>(view.margin_x), top = t + static_cast<int>(view.margin_y);
    const int right = static_cast<int>(view.client_width - view.margin_x);
    const int bottom = t + static_cast<int>(view.client_height - view.margin_y);
    // Listed in order around the rectangle, so that each corner and the next form an edge and the
    // modulo closes the outline from the last to the first.
    const int corners[4][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    window.select_pen(kMarkerPen);
    for (int k = 0; k < 4; ++k) {
        const int* a = corners[k];
        const int* b = corners[(k + 1) % 4];
        // An edge wholly beyond one side is skipped, since clamping would draw it along the
        // border: with left = 40, an edge at x = 10 would appear at 40. The others run parallel to
        // the axes, so clamping their ends cuts them exactly.
        if ((a[0] < left && b[0] < left) || (a[1] < top && b[1] < top) || (a[0] > right && b[0] > right) ||
            (a[1] > bottom && b[1] > bottom))
            continue;
        window.line(std::clamp(a[0], left, right), std::clamp(a[1], top, bottom), std::clamp(b[0], left, right),
                    std::clamp(b[1], top, bottom));
    }
}

// Fills the picture white around the plot area's copy of the canvas, [left, right) x
// [top, bottom): the copy covers the rest.
void fill_around(Surface& picture, int cw, int ch, int left, int top, int right, int bottom) {
    // With no area left for the copy, the edges may have crossed and the four bands below would
    // not fit together, so everything is filled.
    if (right <= left || bottom <= top) {
        picture.fill_rect(0, 0, cw, ch, kWhite);
        return;
    }
    picture.fill_rect(0, 0, cw, top, kWhite);
    picture.fill_rect(0, bottom, cw, ch, kWhite);
    picture.fill_rect(0, top, left, bottom, kWhite);
    picture.fill_rect(right, top, cw, bottom, kWhite);
}

void compose_and_present(Surface& window) {
    GraphView& view = screen();
    // On a HiDPI screen the picture in device pixels, while it can be drawn apart.
    if (window.ratio() != 1) {
        // Without a device picture, the ordinary composition below is used.
        if (const Surface* picture = device_picture_3d(window.ratio())) {
            view.present(window, picture);
            return;
        }
    }
    ThreeDGraph& graph = g_three_d;
    const int cw = static_cast<int>(view.client_width), ch = static_cast<int>(view.client_height);
    const int mx = static_cast<int>(view.margin_x), my = static_cast<int>(view.margin_y);
    const int sx = static_cast<int>(view.scroll_x), sy = static_cast<int>(view.scroll_y);
    Surface& picture = view.surface;
    if (graph.drawing_process == 'y') {
        // Nothing is copied before the first row is published, so the picture is whitened first
        // and shows an empty plot until then.
        picture.fill_rect(0, 0, cw, ch, kWhite);
        graph.published.show(picture, sx, sy, cw, ch, mx, my);
        picture.set_text_background(kMarginColour);
    } else if (graph.canvas) {
        const Surface& canvas = *graph.canvas;
        // The copy ends at the plot area or at the canvas edge, whichever comes first. With cw =
        // 800, mx = 40, a canvas 500 wide and sx = -50, w is min(720, 550) = 550: the canvas
        // covers x from 90 to 590, and fill_around whitens both sides.
        const int w = std::min(cw - 2 * mx, canvas.width() - sx);
        const int h = std::min(ch - 2 * my, canvas.height() - sy);
        // The copy covers the part of its rectangle that lies on the canvas.
        fill_around(picture, cw, ch, mx + std::max(0, -sx), my + std::max(0, -sy), mx + w, my + h);
        picture.copy_from(canvas, sx, sy, w, h, mx, my);
    } else {
        picture.fill_rect(0, 0, cw, ch, kWhite);
    }
    // Frame and titles come after the canvas so that they lie over it.
    view.origin_x = view.margin_x;
    view.origin_y = view.margin_y;
    view.draw_frame();
    view.draw_titles();
    view.origin_x = view.origin_y = 0;
    view.present(window);
}

bool can_paint() {
    const GraphView& view = screen();
    // A drawing shown row by row is the exception that paints with interaction off; a running
    // computation blocks every paint.
    return !view.computing && (g_three_d.drawing_process == 'y' || view.interaction_enabled);
}

}  // namespace

void paint_3d(Surface& window) {
    if (!can_paint()) return;
    compose_and_present(window);
    // Drawn after the picture is presented, which would otherwise cover it; the outline is thus
    // not part of view.surface.
    draw_selection_outline(screen(), window);
}

void paint_3d(Surface& window, const SurfaceRect& area) {
    if (!can_paint()) return;
    // The picture is composed only within the area: every step of the composition is
    // clipped to it, so those pixels come out as a whole paint leaves them.
    GraphView& view = screen();
    const int t = view.toolbar_height;
    window.set_clip_rect(area.left, area.top, area.right, area.bottom);
    // The picture has no toolbar, so its rows lie higher by that height: with a toolbar of 30,
    // window row 130 is picture row 100.
    view.surface.set_clip_rect(area.left, area.top - t, area.right, area.bottom - t);
    compose_and_present(window);
    // view.surface outlives this call, and a clip left on it would cut later paints.
    view.surface.clear_clip();
    window.clear_clip();
    draw_selection_outline(view, window);
}

SurfaceRect turn_frame_area(const Surface& shown, const Surface& next) {
    const GraphView& view = screen();
    SurfaceRect a = shown.drawn_area(), b = next.drawn_area();
    // An empty rectangle takes the other's place, so that its own coordinates do not stretch the
    // union.
    if (a.empty()) a = b;
    if (b.empty()) b = a;
    // Canvas pixel (x, y) shows at (x - scroll + margin) below the toolbar, within the plot area.
    const int dx = static_cast<int>(view.margin_x) - static_cast<int>(view.scroll_x);
    // With a margin of 40 and a scroll of 100 the shift is -60, so canvas column 150 shows at
    // window column 90; rows are also moved down by the toolbar.
    const int dy = static_cast<int>(view.margin_y) - static_cast<int>(view.scroll_y) + view.toolbar_height;
    SurfaceRect area{std::min(a.left, b.left) + dx, std::min(a.top, b.top) + dy, std::max(a.right, b.right) + dx,
                     std::max(a.bottom, b.bottom) + dy};
    area.left = std::max(area.left, static_cast<int>(view.margin_x));
    area.top = std::max(area.top, view.toolbar_height + static_cast<int>(view.margin_y));
    area.right = std::min(area.right, static_cast<int>(view.client_width - view.margin_x));
    area.bottom = std::min(area.bottom, view.toolbar_height + static_cast<int>(view.client_height - view.margin_y));
    // Clamping can leave the edges crossed when the drawn part is scrolled out of view; callers
    // then get a plain empty rectangle.
    if (area.empty()) return SurfaceRect{};
    return area;
}

std::optional<std::string> edge_tooltip(int mx, int my) {
    const GraphView& view = screen();
    if (view.grid_on != 1 || g_rotation.animation_running || g_three_d.grid.empty()) return std::nullopt;
    // The reverse of the shift in turn_frame_area: with margin 40 and scroll 100, mouse column 90
    // is canvas column 150. The toolbar is left out because `my` is already counted from below it.
    const int a = static_cast<int>(mx - view.margin_x + view.scroll_x);
    const int b = static_cast<int>(my - view.margin_y + view.scroll_y);
    return edge_tooltip_at(g_three_d.edges, g_view_geometry, g_pi_units, a, b);
}

}  // namespace view3d
