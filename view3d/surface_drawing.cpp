#include "view3d/surface_drawing.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/parallel_rows.h"
#include "view2d/graph_view.h"
#include "view3d/three_d_graph.h"

namespace view3d {

// The pen and brush a drawing has selected into its canvas, so that they change only when
// the colour does; and the one colour of fully shadowed cells.
struct CellPainter {
    Surface& canvas;
    Colour shadow;
    bool colour_selected = false;
    Colour last_colour = 0;
    bool shadow_selected = false;

    void select(Colour colour) {
        canvas.select_pen(solid_pen(colour));
        canvas.select_brush(solid_brush(colour));
        colour_selected = true;
        last_colour = colour;
        shadow_selected = false;
    }
    // The colour alone does not tell what is selected: after a shadowed cell last_colour holds
    // that cell's own colour while the canvas still has the shadow pen and brush. Testing
    // shadow_selected as well makes the next lit cell select again, even when its colour is the
    // same.
    void select_if_new(Colour colour) {
        if (!colour_selected || colour != last_colour || shadow_selected) select(colour);
    }
};

namespace {

// What a cell's drawing reads of one corner.
struct CornerPoint {
    ProjectedPixel pixel;
    std::uint8_t undefined = 0;
    std::uint8_t shadowed = 0;
};

// A cell's corners in the order of its polygon: (i, j), (i - 1, j), (i - 1, j - 1), (i, j - 1).
struct CellCorners {
    const CornerPoint* at[4];
};

// Reads the pixel stored by the projection, so project_grid must have run for the current rotation
// and frame.
CornerPoint corner_point(const SurfaceGrid& grid, int i, int j) {
    const SurfacePoint& p = grid.at(i, j);
    return {grid.projected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], p.undefined, p.shadowed};
}

// An undefined corner (i, j) drops the whole cell, as the cell's colour belongs to that corner;
// another undefined corner is only left out, so a cell with one such corner becomes a triangle.
// The shadow colour needs all four corners flagged: with three, the cell keeps its own colour.
void draw_polygon_cell(const SurfaceDrawing& d, CellPainter& painter, const CellCorners& cell, Colour colour) {
    if (cell.at[0]->undefined) return;
    PixelPoint polygon[8];
    int count = 0, shadowed = 0;
    for (const CornerPoint* c : cell.at) {
        shadowed += c->shadowed;
        if (c->undefined) continue;
        polygon[count++] = {c->pixel.x, c->pixel.y};
    }
    const bool in_shadow = d.settings.shading && shadowed == 4;
    if (in_shadow) {
        if (!painter.shadow_selected) {
            painter.canvas.select_pen(solid_pen(painter.shadow));
            painter.canvas.select_brush(solid_brush(painter.shadow));
            painter.shadow_selected = true;
        }
    } else {
        painter.select_if_new(colour);
    }
    if (d.clip_mode == 'b') {
        PixelPoint clipped[8];
        const int n = clip_polygon(polygon, count, clipped, d.clip);
        painter.canvas.polygon(clipped, n);
    } else {
        painter.canvas.polygon(polygon, count);
    }
    painter.last_colour = colour;
}

// Draws only the two edges that meet at corner (i, j). The opposite edges are left to the
// neighbouring cells, so an edge shared by two cells is drawn once. Shadows play no part here, and
// only the pen is selected.
void draw_line_cell(const SurfaceDrawing& d, CellPainter& painter, const CellCorners& cell, Colour colour) {
    const CornerPoint& p = *cell.at[0];
    const CornerPoint& left = *cell.at[1];
    const CornerPoint& below = *cell.at[3];
    if (p.undefined || (left.undefined && below.undefined)) return;
    if (!painter.colour_selected || colour != painter.last_colour) {
        painter.canvas.select_pen(solid_pen(colour));
        painter.colour_selected = true;
        painter.last_colour = colour;
    }
    auto segment = [&](const ProjectedPixel& b) {
        int x1 = p.pixel.x, y1 = p.pixel.y, x2 = b.x, y2 = b.y;
        if (!clip_segment(d.clip, x1, y1, x2, y2)) return;
        const PixelPoint line[2] = {{x1, y1}, {x2, y2}};
        painter.canvas.polyline(line, 2);
    };
    if (!left.undefined) segment(left.pixel);
    if (!below.undefined) segment(below.pixel);
}

void draw_pixel_cell(const SurfaceDrawing& d, CellPainter& painter, const CellCorners& cell, Colour colour) {
    if (cell.at[0]->undefined) return;
    if (d.point_size > 1 && (!painter.colour_selected || colour != painter.last_colour)) painter.select(colour);
    painter.last_colour = colour;
    const ProjectedPixel& p = cell.at[0]->pixel;
    if (p.x < d.clip.left || p.x > d.clip.right || p.y < d.clip.top || p.y > d.clip.bottom) return;
    if (d.point_size > 1) {
        // A point size of 3 gives b = 1, a rectangle from one pixel before the point to one after
        // it.
        const int b = d.point_size / 2;
        painter.canvas.rectangle(p.x - b, p.y - b, p.x + b, p.y + b);
    } else {
        painter.canvas.set_pixel(p.x, p.y, colour);
    }
}

void draw_corners(const SurfaceDrawing& d, CellPainter& painter, const CellCorners& cell, Colour colour) {
    switch (d.settings.drawing_mode) {
        case 'l': draw_line_cell(d, painter, cell, colour); return;
        case 'p': draw_pixel_cell(d, painter, cell, colour); return;
        default: draw_polygon_cell(d, painter, cell, colour); return;
    }
}

}  // namespace

// Paints a single cell outside the row loop. Both i and j must be at least 1, because the cell
// reaches back to i - 1 and j - 1, and the grid must already be projected.
void draw_cell(const SurfaceDrawing& d, SurfaceGrid& grid, CellPainter& painter, int i, int j, Colour colour) {
    const CornerPoint corners[4] = {corner_point(grid, i, j), corner_point(grid, i - 1, j),
                                    corner_point(grid, i - 1, j - 1), corner_point(grid, i, j - 1)};
    draw_corners(d, painter, {{&corners[0], &corners[1], &corners[2], &corners[3]}}, colour);
}

namespace {

double length_squared(const Point3& p) { return p.x * p.x + p.y * p.y + p.z * p.z; }

// The order of the rows of cells: which index the outer loop runs over and in which
// direction each index runs.
struct CellOrder {
    bool outer_is_j = true;
    bool i_up = true;
    bool j_up = true;
};

// Picks the order in which cells are painted, so that nearer cells cover farther ones. The
// unrotated state and turns about x or y have a fixed order; the z states and 'P' work it out from
// the view.
CellOrder cell_order(const SurfaceDrawing& d) {
    CellOrder order;
    switch (d.rotation.state) {
        case 'a':
        case 'Y':
        case 'y': return order;
        case 'X':
        case 'x': order.outer_is_j = false; return order;
        default: break;
    }
    // The general order of the rotated states: the axis closer to the line of sight orders
    // the rows, and each index runs from the far end of its box edge.
    const ViewGeometry& g = d.geometry;
    const Point3 ax = rotated(d.rotation, g.x_end - g.x_beg, 0, 0);
    const Point3 ay = rotated(d.rotation, 0, g.y_end - g.y_beg, 0);
    const Point3 n = {g.normal[0], g.normal[1], g.normal[2]};
    // The absolute cosine of the angle between the view normal and the turned x edge of the box:
    // near 1 when the edge runs along the line of sight, near 0 when it lies across it.
    const double cos_x =
        std::fabs(n.x * ax.x + n.y * ax.y + n.z * ax.z) / std::sqrt(length_squared(n) * length_squared(ax));
    const double cos_y =
        std::fabs(n.x * ay.x + n.y * ay.y + n.z * ay.z) / std::sqrt(length_squared(n) * length_squared(ay));
    // j needs a lead of 0.1 to become the outer index: cosines of 0.6 for y and 0.55 for x still
    // leave i outside, while 0.7 for y puts j there.
    order.outer_is_j = cos_y - 0.1 >= cos_x;
    const Point3 e = {g.eye[0], g.eye[1], g.eye[2]};
    auto distance = [&](const Point3& p) { return length_squared({e.x - p.x, e.y - p.y, e.z - p.z}); };
    const double pa = distance(rotated(d.rotation, g.x_beg, g.y_beg, g.z_min));
    // Squared distances are enough for a comparison. If the box corner at x_beg is at 100 and the
    // one at x_end at 64, the start is farther away and i runs upward, from far to near.
    order.i_up = pa > distance(rotated(d.rotation, g.x_end, g.y_beg, g.z_min));
    order.j_up = pa > distance(rotated(d.rotation, g.x_beg, g.y_end, g.z_min));
    return order;
}

}  // namespace

// Fills entries 1 to nx or ny of the grid's single colour row; entry 0 is not used, since cells
// are numbered from 1. The next call overwrites the row, so its cells must be painted first.
void color_row(const CellLighting& lighting, SurfaceGrid& grid, int k, char axis) {
    if (axis == 'x') {
        for (int i = 1; i <= grid.nx; ++i) grid.colors[static_cast<std::size_t>(i)] = {cell_color(lighting, i, k), i};
    } else {
        for (int j = 1; j <= grid.ny; ++j) grid.colors[static_cast<std::size_t>(j)] = {cell_color(lighting, k, j), j};
    }
}

SurfaceDrawing prepare_drawing(GraphView& view, SurfaceGrid& grid) {
    const bool screen = view.kind == ViewKind::screen;
    GraphView& screen_view = g_screen_view;
    if (screen) layout_canvas(view);

    SurfaceDrawing d;
    d.grid = &grid;
    d.settings = g_three_d_settings;
    d.geometry = g_view_geometry;
    d.rotation = g_rotation.rotation;
    for (int c = 0; c < 3; ++c) d.rotation.centre[c] = grid.centre[c];
    g_rotation.rotation = d.rotation;

    d.clip.left = static_cast<int>(view.origin_x);
    d.clip.top = static_cast<int>(view.origin_y);
    if (screen) {
        d.clip.right = static_cast<int>(view.canvas_width);
        d.clip.bottom = static_cast<int>(view.canvas_height);
        d.point_size = 3;
    } else {
        d.clip.right = static_cast<int>(view.origin_x + view.client_width - 2 * view.margin_x);
        d.clip.bottom = static_cast<int>(view.origin_y + view.client_height - 2 * view.margin_y);
        d.point_size =
            screen_view.canvas_width > 0 ? static_cast<int>(3 * view.canvas_width / screen_view.canvas_width) : 3;
    }
    d.clip_mode = screen ? 'n' : 'b';
    screen_view.interaction_enabled = 0;

    bool replaced = false;
    if (screen) {
        std::unique_ptr<Surface>& canvas = g_three_d.canvas;
        const char sizing = g_canvas_sizing;
        if (canvas && (sizing == 'e' || sizing == 's')) {
            canvas->create_bitmap(static_cast<int>(view.canvas_width), static_cast<int>(view.canvas_height));
            g_canvas_sizing = 'n';
            replaced = true;
        } else if (!canvas) {
            view.shift_x = view.shift_y = view.grow_x = view.grow_y = 0;
            canvas = std::make_unique<Surface>();
            canvas->create_bitmap(static_cast<int>(view.client_width - 2 * view.margin_x + 1),
                                  static_cast<int>(view.client_height - 2 * view.margin_y + view.toolbar_height + 1));
        }
        canvas->fill_rect(0, 0, static_cast<int>(view.canvas_width) + 1, static_cast<int>(view.canvas_height) + 1,
                          rgb(255, 255, 255));
        if (!g_rotation.animation_running) {
            if (view.host.show_progress_bar) view.host.show_progress_bar(true);
            if (view.host.set_progress) view.host.set_progress(0);
        }
    }

    light_setup(g_light, d.settings, d.geometry, d.rotation.state);
    d.light = g_light;
    d.frame = projection_frame(view);

    d.box = view.grid_on == 1;
    BoxStyle& box = d.box_style;
    box.clip.left = d.clip.left;
    box.clip.top = d.clip.top;
    box.clip.right = screen ? static_cast<int>(view.origin_x + view.canvas_width) : d.clip.right;
    box.clip.bottom = screen ? static_cast<int>(view.origin_y + view.canvas_height) : d.clip.bottom;
    box.bullet_radius = screen || screen_view.canvas_width <= 0
                            ? 2
                            : std::max(1, static_cast<int>(2 * view.canvas_width / screen_view.canvas_width + 0.5));
    box.grid = g_grid;
    box.pi = g_pi_units;
    box.label_font = view.label_font;
    if (screen && d.box) fill_edge_table(g_three_d.edges, d.geometry, d.rotation, d.frame);

    const char state = d.rotation.state;
    const bool fixed_axis_order = state == 'X' || state == 'x' || state == 'Y' || state == 'y';
    d.progress_rows = screen && (!fixed_axis_order || replaced || g_three_d.drawing_process == 'y');
    return d;
}

namespace {

// Below this many cells a drawing on its own stays on the calling thread: starting the
// threads would cost more than they save.
constexpr int kThreadedCells = 40000;

constexpr long long kSamplesPerProjectionThread = 65536;

// Bands of the canvas per drawing thread: a thread whose band holds little of the surface
// takes the next one, so the threads end together.
constexpr int kBandsPerThread = 3;

int drawing_threads(const SurfaceDrawing& d, const Surface& canvas, const DrawingObserver& observer) {
    if (observer.row_starting || !canvas.has_pixels()) return 1;
    if (d.threads > 0) return row_thread_count(d.threads);
    const SurfaceGrid& grid = *d.grid;
    if (static_cast<long long>(grid.nx) * grid.ny < kThreadedCells) return 1;
    return row_thread_count();
}

// Where the rows of the drawing order find their cells.
struct RowLayout {
    CellOrder order;
    int outer_count = 0, inner_count = 0;
    bool outer_up = true, inner_up = true;

    explicit RowLayout(const SurfaceDrawing& d) : order(cell_order(d)) {
        const SurfaceGrid& grid = *d.grid;
        outer_count = order.outer_is_j ? grid.ny : grid.nx;
        inner_count = order.outer_is_j ? grid.nx : grid.ny;
        outer_up = order.outer_is_j ? order.j_up : order.i_up;
        inner_up = order.outer_is_j ? order.i_up : order.j_up;
    }
    int outer(int r) const { return outer_up ? r + 1 : outer_count - r; }
    int inner(int s) const { return inner_up ? s + 1 : inner_count - s; }
};

// The progress of the rows drawn, in multiples of 5 and each once.
struct RowProgress {
    const DrawingObserver& observer;
    bool shown;
    int last_percent = -1;
    void rows_done(int done, int count) {
        if (!shown || !observer.progress) return;
        const int percent = done * 100 / count;
        if (percent != last_percent && percent % 5 == 0) {
            last_percent = percent;
            observer.progress(percent);
        }
    }
};

// The drawing on the calling thread: row by row in the drawing order, each row's colours
// computed just before it.
void draw_cells_in_rows(const SurfaceDrawing& d, const RowLayout& rows, Surface& canvas,
                        const DrawingObserver& observer) {
    SurfaceGrid& grid = *d.grid;
    const CellLighting lighting{&grid, &d.settings, &d.light, &d.rotation, d.geometry.eye, grid.turned.data()};
    CellPainter painter{canvas, shadow_color(d.settings)};
    const CellOrder& order = rows.order;
    const int inner_count = rows.inner_count;
    std::vector<CornerPoint> near_line(static_cast<std::size_t>(inner_count) + 1);
    std::vector<CornerPoint> far_line(static_cast<std::size_t>(inner_count) + 1);
    RowProgress progress{observer, d.progress_rows};
    for (int r = 0; r < rows.outer_count; ++r) {
        const int k = rows.outer(r);
        if (observer.row_starting) observer.row_starting(r);
        progress.rows_done(r + 1, rows.outer_count);
        color_row(lighting, grid, k, order.outer_is_j ? 'x' : 'y');
        // The row's two lines of corners side by side: the grid's rows lie far apart in
        // memory, and the cells of a row along x would otherwise reach into a new row of
        // samples at every cell.
        for (int m = 0; m <= inner_count; ++m) {
            near_line[static_cast<std::size_t>(m)] =
                order.outer_is_j ? corner_point(grid, m, k) : corner_point(grid, k, m);
            far_line[static_cast<std::size_t>(m)] =
                order.outer_is_j ? corner_point(grid, m, k - 1) : corner_point(grid, k - 1, m);
        }
        for (int s = 0; s < inner_count; ++s) {
            const auto m = static_cast<std::size_t>(rows.inner(s));
            // Along x the corner (i - 1, j) is the previous one on the line k; along y it is
            // on the line k - 1.
            const CellCorners cell =
                order.outer_is_j ? CellCorners{{&near_line[m], &near_line[m - 1], &far_line[m - 1], &far_line[m]}}
                                 : CellCorners{{&near_line[m], &far_line[m], &far_line[m - 1], &near_line[m - 1]}};
            draw_corners(d, painter, cell, grid.colors[m].colour);
        }
    }
}

// The rows [top, bottom] that some cells reach (top > bottom: none).
struct RowReach {
    int top = INT_MAX, bottom = INT_MIN;
    void widen(const RowReach& other) {
        top = std::min(top, other.top);
        bottom = std::max(bottom, other.bottom);
    }
    bool meets(int band_top, int band_end) const { return top < band_end && bottom >= band_top && top <= bottom; }
};

// One cell in the drawing order, as the bands find it: its colour and the canvas rows its
// pixels may reach.
struct BandCell {
    Colour colour = 0;
    RowReach rows;
};

// The cells of a row in runs of this many, each with the rows its cells reach: a band
// passes over the runs that do not reach it without looking at their cells.
constexpr int kChunkCells = 32;

// The rows a cell's pixels may reach in the drawing mode; none when its corner (i, j), the
// one every mode needs, is undefined.
RowReach cell_reach(const SurfaceDrawing& d, const CellCorners& cell) {
    RowReach reach;
    if (cell.at[0]->undefined) return reach;
    const int y = cell.at[0]->pixel.y;
    if (d.settings.drawing_mode == 'p') {
        const int b = d.point_size / 2;
        return {y - b, y + b};
    }
    reach = {y, y};
    // Lines reach (i - 1, j) and (i, j - 1); a polygon all its defined corners.
    for (int c = 1; c < 4; ++c) {
        if (cell.at[c]->undefined || (d.settings.drawing_mode == 'l' && c == 2)) continue;
        const int corner_y = cell.at[c]->pixel.y;
        reach.widen({corner_y, corner_y});
    }
    return reach;
}

CellCorners cell_corners(const SurfaceGrid& grid, const RowLayout& rows, int r, int s, CornerPoint (&corners)[4]) {
    const int k = rows.outer(r), m = rows.inner(s);
    const int i = rows.order.outer_is_j ? m : k, j = rows.order.outer_is_j ? k : m;
    corners[0] = corner_point(grid, i, j);
    corners[1] = corner_point(grid, i - 1, j);
    corners[2] = corner_point(grid, i - 1, j - 1);
    corners[3] = corner_point(grid, i, j - 1);
    return {{&corners[0], &corners[1], &corners[2], &corners[3]}};
}

// The drawing on several threads: the colours and reach of every cell first, row by row
// of the drawing order on all threads, then the bands of the canvas's rows that the cells
// reach. False, with nothing drawn, when the bands cannot be made.
bool draw_cells_in_bands(const SurfaceDrawing& d, const RowLayout& rows, Surface& canvas, int threads,
                         const DrawingObserver& observer) {
    SurfaceGrid& grid = *d.grid;
    const CellLighting lighting{&grid, &d.settings, &d.light, &d.rotation, d.geometry.eye, grid.turned.data()};
    const int inner_count = rows.inner_count;
    const int chunks_per_row = (inner_count + kChunkCells - 1) / kChunkCells;
    // Kept from one drawing to the next of the calling thread (the window's, a turn's); the
    // row threads reach them through these references.
    thread_local std::vector<BandCell> kept_cells;
    thread_local std::vector<RowReach> kept_chunks;
    std::vector<BandCell>& cells = kept_cells;
    std::vector<RowReach>& chunks = kept_chunks;
    cells.resize(static_cast<std::size_t>(rows.outer_count) * static_cast<std::size_t>(inner_count));
    chunks.resize(static_cast<std::size_t>(rows.outer_count) * static_cast<std::size_t>(chunks_per_row));
    // The rows of the canvas (in drawing coordinates) each thread's cells reach.
    std::vector<RowReach> reach(static_cast<std::size_t>(threads));
    const AtomicFlag running(1);
    run_rows(
        rows.outer_count, reach,
        [&](RowReach& rows_reached, int r) {
            BandCell* row = cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(inner_count);
            RowReach* row_chunks =
                chunks.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(chunks_per_row);
            for (int s = 0; s < inner_count; ++s) {
                CornerPoint corners[4];
                RowReach& chunk = row_chunks[s / kChunkCells];
                if (s % kChunkCells == 0) chunk = RowReach{};
                row[s].rows = cell_reach(d, cell_corners(grid, rows, r, s, corners));
                if (row[s].rows.top > row[s].rows.bottom) continue;
                const int k = rows.outer(r), m = rows.inner(s);
                row[s].colour = rows.order.outer_is_j ? cell_color(lighting, m, k) : cell_color(lighting, k, m);
                chunk.widen(row[s].rows);
            }
            for (int c = 0; c < chunks_per_row; ++c) rows_reached.widen(row_chunks[c]);
            return true;
        },
        running);
    RowReach all;
    for (const RowReach& r : reach) all.widen(r);
    RowProgress progress{observer, d.progress_rows};
    // The bands, in the canvas bitmap's rows.
    const int first_row = std::max(0, all.top - canvas.origin_y());
    const int end_row = std::min(canvas.height(), all.bottom + 1 - canvas.origin_y());
    if (end_row <= first_row) {
        progress.rows_done(1, 1);
        return true;
    }
    const int band_count = std::min(end_row - first_row, threads * kBandsPerThread);
    auto band_top = [&](int b) { return first_row + (end_row - first_row) * b / band_count; };
    std::vector<Surface> bands(static_cast<std::size_t>(band_count));
    for (int b = 0; b < band_count; ++b)
        if (!bands[static_cast<std::size_t>(b)].begin_rows(canvas, band_top(b), band_top(b + 1) - band_top(b)))
            return false;
    // The calling thread's context (the first) reports the progress of the bands done.
    struct BandThread {
        bool reports = false;
    };
    std::vector<BandThread> band_threads(static_cast<std::size_t>(threads));
    band_threads[0].reports = true;
    std::atomic<int> bands_done{0};
    const Colour shadow = shadow_color(d.settings);
    run_rows(
        band_count, band_threads,
        [&](BandThread& thread, int b) {
            Surface& band = bands[static_cast<std::size_t>(b)];
            // The band's rows in drawing coordinates.
            const int top = band_top(b) + canvas.origin_y(), end = band_top(b + 1) + canvas.origin_y();
            CellPainter painter{band, shadow};
            for (int r = 0; r < rows.outer_count; ++r) {
                const BandCell* row =
                    cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(inner_count);
                const RowReach* row_chunks =
                    chunks.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(chunks_per_row);
                for (int c = 0; c < chunks_per_row; ++c) {
                    if (!row_chunks[c].meets(top, end)) continue;
                    const int chunk_end = std::min(inner_count, (c + 1) * kChunkCells);
                    for (int s = c * kChunkCells; s < chunk_end; ++s) {
                        if (!row[s].rows.meets(top, end)) continue;
                        CornerPoint corners[4];
                        draw_corners(d, painter, cell_corners(grid, rows, r, s, corners), row[s].colour);
                    }
                }
            }
            const int done = ++bands_done;
            if (thread.reports) progress.rows_done(done, band_count);
            return true;
        },
        running);
    for (Surface& band : bands) band.end_rows(canvas);
    progress.rows_done(band_count, band_count);
    return true;
}

}  // namespace

void render_surface(const SurfaceDrawing& d, Surface& canvas, const DrawingObserver& observer) {
    SurfaceGrid& grid = *d.grid;
    canvas.set_text_background_mode(TextBackground::transparent);
    const int threads = drawing_threads(d, canvas, observer);
    // The projection is quick: a thread per this many samples, so that starting the
    // threads does not cost more than they save.
    const long long samples = static_cast<long long>(grid.nx + 1) * (grid.ny + 1);
    project_grid(d.geometry, d.rotation, d.frame, grid,
                 static_cast<int>(std::clamp<long long>(samples / kSamplesPerProjectionThread, 1, threads)));
    const RowLayout rows(d);
    // Bands that cannot be made leave the drawing to the calling thread.
    if (threads <= 1 || !draw_cells_in_bands(d, rows, canvas, threads, observer))
        draw_cells_in_rows(d, rows, canvas, observer);
    if (d.box) draw_box_and_grid(d.geometry, d.rotation, d.frame, d.box_style, canvas);
}

// The order matters: the scroll position depends on drawing_process, so that is reset to 'n' last,
// and the drawing_finished hook runs with interaction already on and the old value still in place.
// A shift of -40 becomes a scroll position of 40. During an animation the scroll bars are left
// alone.
void finish_drawing(GraphView& view, const SurfaceDrawing&) {
    GraphView& screen_view = g_screen_view;
    if (view.kind == ViewKind::screen) {
        if (view.host.show_progress_bar) view.host.show_progress_bar(false);
        if ((view.shift_x != 0 || view.shift_y != 0) && g_three_d.drawing_process == 'n') {
            view.scroll_x = -view.shift_x;
            view.scroll_y = -view.shift_y;
        }
        if (!g_rotation.animation_running) view.apply_scroll_bars();
    }
    screen_view.interaction_enabled = 1;
    if (view.kind == ViewKind::screen && g_three_d.host.drawing_finished) g_three_d.host.drawing_finished();
    g_three_d.drawing_process = 'n';
}

void draw_surface(GraphView& view, SurfaceGrid& grid) {
    // Returns before prepare_drawing, so with nothing to draw the old picture stays on the canvas
    // and interaction is not touched.
    if (grid.empty() || grid.defined_count == 0) return;
    const SurfaceDrawing d = prepare_drawing(view, grid);
    DrawingObserver observer;
    if (view.kind == ViewKind::screen && view.host.set_progress) observer.progress = view.host.set_progress;
    // The screen canvas may not exist until prepare_drawing has created it, so it is dereferenced
    // only now.
    Surface& canvas = view.kind == ViewKind::screen ? *g_three_d.canvas : view.surface;
    render_surface(d, canvas, observer);
    finish_drawing(view, d);
}

}  // namespace view3d
