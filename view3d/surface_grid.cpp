#include "view3d/surface_grid.h"

#include <algorithm>
#include <cmath>

#include "analysis/parallel_rows.h"
#include "view2d/graph_view.h"

namespace view3d {

void SurfaceGrid::allocate(int intervals_x, int intervals_y, double xb, double xe, double yb, double ye) {
    nx = intervals_x;
    ny = intervals_y;
    x_beg = xb;
    x_end = xe;
    y_beg = yb;
    y_end = ye;
    const auto columns = static_cast<std::size_t>(ny + 1);
    rows.assign(static_cast<std::size_t>(nx + 1), std::vector<SurfacePoint>(columns));
    projected.assign(static_cast<std::size_t>(nx + 1), std::vector<ProjectedPixel>(columns));
    turned.assign(static_cast<std::size_t>(nx + 1) * columns, Point3{});
    colors.assign(static_cast<std::size_t>(std::max(nx, ny) + 1), CellColor{});
    z_min = 1e100;
    z_max = -1e100;
    computed_z_min = 1e100;
    computed_z_max = -1e100;
    diag = 0;
    defined_count = 0;
    limits = ZLimits{};
    z_scale = 1;
}

void SurfaceGrid::release() {
    // clear alone keeps the memory reserved; shrink_to_fit asks for it back.
    rows.clear();
    rows.shrink_to_fit();
    projected.clear();
    projected.shrink_to_fit();
    turned.clear();
    turned.shrink_to_fit();
    colors.clear();
    colors.shrink_to_fit();
    nx = ny = 0;
    defined_count = 0;
}

const char* surface_range_refusal(double begin, double end, char axis) {
    const bool drawable = std::fabs(begin) <= kSurfaceRangeLimit && std::fabs(end) <= kSurfaceRangeLimit &&
                          end - begin >= kSurfaceWidthLeast;
    if (drawable) return nullptr;
    return axis == 'x' ? "X RANGE MUST LIE WITHIN -1E50 AND 1E50 AND BE AT LEAST 1E-50 WIDE"
                       : "Y RANGE MUST LIE WITHIN -1E50 AND 1E50 AND BE AT LEAST 1E-50 WIDE";
}

namespace {

// begin, begin + step, (begin + step) + step, ...: intervals + 1 values.
std::vector<double> running_sums(double begin, double end, int intervals) {
    std::vector<double> sums(static_cast<std::size_t>(intervals + 1));
    const double step = (end - begin) / intervals;
    double sum = begin;
    for (double& value : sums) {
        value = sum;
        sum += step;
    }
    return sums;
}

}  // namespace

std::vector<double> surface_row_xs(const SurfaceGrid& grid) { return running_sums(grid.x_beg, grid.x_end, grid.nx); }

std::vector<double> surface_column_ys(const SurfaceGrid& grid) { return running_sums(grid.y_beg, grid.y_end, grid.ny); }

namespace {

// Ten samples between the outer points of a local extreme along y, as one block; the best
// one replaces the middle point's z and y. Samples where F is not defined, or not finite,
// take no part.
void refine_extreme(FormulaSlot& slot, SurfaceRowRoom& room, double log_factor, const SurfacePoint& low,
                    SurfacePoint& middle, const SurfacePoint& high, bool maximum) {
    constexpr int kSamples = 10;
    double xs[kSamples], ys[kSamples], zs[kSamples];
    std::uint8_t undefined[kSamples];
    for (int k = 0; k < kSamples; ++k) {
        xs[k] = middle.x;
        ys[k] = low.y + k * (high.y - low.y) / 10;
    }
    evaluate_slot_block(slot, room.block, xs, ys, kSamples, log_factor, zs, undefined);
    for (int k = 0; k < kSamples; ++k) {
        if (undefined[k] != 0 || !std::isfinite(zs[k])) continue;
        if (maximum ? zs[k] > middle.z : zs[k] < middle.z) {
            middle.z = zs[k];
            middle.y = ys[k];
        }
    }
}

}  // namespace

int compute_surface_row(SurfaceGrid& grid, int i, double x, FormulaSlot& slot, SurfaceRowRoom& room, double log_factor,
                        const AtomicFlag& running) {
    std::vector<SurfacePoint>& row = grid.rows[static_cast<std::size_t>(i)];
    const auto columns = static_cast<std::size_t>(grid.ny + 1);
    if (room.ys.size() != columns) room.ys = surface_column_ys(grid);
    room.xs.assign(columns, x);
    // F along the whole row first, a block of points at a time.
    room.zs.resize(columns);
    room.undefined.resize(columns);
    for (std::size_t first = 0; first < columns; first += kBlockPoints) {
        if (!running) return -1;
        const int count = static_cast<int>(std::min<std::size_t>(kBlockPoints, columns - first));
        evaluate_slot_block(slot, room.block, room.xs.data() + first, room.ys.data() + first, count, log_factor,
                            room.zs.data() + first, room.undefined.data() + first);
    }
    int defined = 0;
    for (std::size_t j = 0; j < columns; ++j) {
        if (!running) return -1;
        SurfacePoint& point = row[j];
        point.x = x;
        point.y = room.ys[j];
        point.z = room.zs[j];
        point.shadowed = 0;
        // Not defined, or not finite: an overflow must never reach a pixel conversion.
        if (room.undefined[j] != 0 || !std::isfinite(point.z)) {
            point.undefined = 1;
            continue;
        }
        point.undefined = 0;
        // The refinement of the middle one of the last three points, all defined.
        if (j >= 2 && row[j - 2].undefined == 0 && row[j - 1].undefined == 0) {
            const SurfacePoint& low = row[j - 2];
            SurfacePoint& middle = row[j - 1];
            if (middle.z > low.z && middle.z > point.z)
                refine_extreme(slot, room, log_factor, low, middle, point, true);
            if (middle.z < low.z && middle.z < point.z)
                refine_extreme(slot, room, log_factor, low, middle, point, false);
        }
        ++defined;
    }
    return defined;
}

namespace {

// One thread's share of a computation: its own copy of the equation slot, the room of its
// rows and the defined points of its rows.
struct alignas(64) SurfaceRows {
    FormulaSlot slot;
    SurfaceRowRoom room;
    int defined = 0;
};

}  // namespace

SurfaceResult compute_surface(SurfaceGrid& grid, const FormulaStore& store, const ProgressSink& sink,
                              const AtomicFlag& running, int threads) {
    const std::vector<double> xs = surface_row_xs(grid);
    SurfaceRows prototype{store.slot(SlotId::equation), {}, 0};
    prototype.room.ys = surface_column_ys(grid);
    const long long points = static_cast<long long>(grid.nx + 1) * (grid.ny + 1);
    std::vector<SurfaceRows> contexts(static_cast<std::size_t>(row_thread_count_for(threads, points)), prototype);
    // The percentage of x of the first row not done yet, each value once.
    int last_percent = -1;
    auto rows_done = [&](int done) {
        const double x = done <= grid.nx ? xs[static_cast<std::size_t>(done)] : grid.x_end;
        // A range too wide for its width to be a number has no percentage to show.
        const double share = (x - grid.x_beg) * 100 / (grid.x_end - grid.x_beg);
        if (!(share >= 0 && share <= 100)) return;
        const int percent = static_cast<int>(share);
        if (percent == last_percent) return;
        last_percent = percent;
        sink.send(percent);
    };
    const bool finished = run_rows(
        grid.nx + 1, contexts,
        [&](SurfaceRows& rows, int i) {
            const int defined = compute_surface_row(grid, i, xs[static_cast<std::size_t>(i)], rows.slot, rows.room,
                                                    store.log_factor, running);
            if (defined < 0) return false;
            rows.defined += defined;
            return true;
        },
        running, rows_done);
    if (!finished) return SurfaceResult::stopped;
    grid.defined_count = 0;
    for (const SurfaceRows& rows : contexts) grid.defined_count += rows.defined;
    grid.diag = std::hypot(grid.x_beg - grid.x_end, grid.y_beg - grid.y_end);
    apply_z_limits(grid, 'y');
    grid.centre[0] = (grid.x_end + grid.x_beg) * 0.5;
    grid.centre[1] = (grid.y_end + grid.y_beg) * 0.5;
    grid.centre[2] = (grid.z_min + grid.z_max) * 0.5;
    return grid.defined_count > 0 ? SurfaceResult::done : SurfaceResult::no_point;
}

namespace {

// The middle of the shown range: the middle of the computed range, unless the shown range
// around it would leave most defined points outside (a pole's few huge values pull the
// middle far from the rest of the surface, and beyond about 1e16 the range +- half_width
// around it is lost in rounding altogether); then the median of the defined z, around
// which at least half of them lie within any width.
double z_limit_centre(const SurfaceGrid& grid, double zmin, double zmax, double half_width) {
    double mid = (zmin + zmax) / 2;
    if (!std::isfinite(mid)) mid = zmin / 2 + zmax / 2;
    const double lo = mid - half_width, hi = mid + half_width;
    std::vector<double> defined;
    defined.reserve(static_cast<std::size_t>(grid.defined_count));
    std::size_t inside = 0;
    for (const std::vector<SurfacePoint>& row : grid.rows)
        for (const SurfacePoint& p : row) {
            if (p.undefined) continue;
            defined.push_back(p.z);
            if (lo <= p.z && p.z <= hi) ++inside;
        }
    if (lo < hi && 2 * inside >= defined.size()) return mid;
    const auto median = defined.begin() + static_cast<std::ptrdiff_t>(defined.size() / 2);
    std::nth_element(defined.begin(), median, defined.end());
    return *median;
}

// "Fit Z To The Box": the shown range, and every z_shown in it, stretched about z_min to
// the height of the x-y diagonal. A flat range has no height to stretch.
void fit_z_to_box(SurfaceGrid& grid) {
    const double height = grid.z_max - grid.z_min;
    const double scale = grid.diag / height;
    if (!(height > 0) || !std::isfinite(scale) || !(scale > 0)) return;
    grid.z_scale = scale;
    for (std::vector<SurfacePoint>& row : grid.rows)
        for (SurfacePoint& p : row)
            if (!p.undefined) p.z_shown = grid.z_min + (p.z_shown - grid.z_min) * scale;
    grid.z_max = grid.z_min + grid.diag;
}

}  // namespace

void apply_z_limits(SurfaceGrid& grid, char reset) {
    double zmax = -1e100, zmin = 1e100;
    for (const std::vector<SurfacePoint>& row : grid.rows)
        for (const SurfacePoint& p : row) {
            if (p.undefined) continue;
            if (p.z > zmax) zmax = p.z;
            if (p.z < zmin) zmin = p.z;
        }
    grid.computed_z_min = zmin;
    grid.computed_z_max = zmax;

    ZLimits& limits = grid.limits;
    grid.z_scale = 1;
    if (zmin > zmax) {
        // No defined point: nothing is shown, and no range is divided by.
        limits.top = 0;
        limits.available = 'n';
        grid.z_min = zmin;
        grid.z_max = zmax;
        return;
    }
    const double ratio = (zmax - zmin) / (2 * grid.diag);
    double top = whole_part(ratio);
    if (top > 10000) top = 10000;
    limits.top = static_cast<int>(top);
    if (limits.top > kZLimitCap) limits.top = kZLimitCap;
    limits.available = limits.top < kZLimitLow ? 'n' : 'y';
    if (reset == 'y') limits.factor = std::min(kZLimitCap, limits.top);

    if (limits.available == 'y') {
        const double mid = z_limit_centre(grid, zmin, zmax, limits.factor * grid.diag);
        const double hi = mid + limits.factor * grid.diag;
        const double lo = mid - limits.factor * grid.diag;
        for (std::vector<SurfacePoint>& row : grid.rows)
            for (SurfacePoint& p : row)
                if (!p.undefined) p.z_shown = p.z > hi ? hi : p.z < lo ? lo : p.z;
        grid.z_min = lo;
        grid.z_max = hi;
        if (limits.factor > limits.top) limits.factor = limits.top;
    } else {
        for (std::vector<SurfacePoint>& row : grid.rows)
            for (SurfacePoint& p : row)
                if (!p.undefined) p.z_shown = p.z;
        grid.z_min = zmin;
        grid.z_max = zmax;
    }
    if (grid.fit_z) fit_z_to_box(grid);
}

}  // namespace view3d
