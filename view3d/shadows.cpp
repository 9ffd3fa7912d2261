#include "view3d/shadows.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "analysis/parallel_rows.h"

namespace view3d {

namespace {

// Sorted records per run of the sweep: a thread takes a run at a time.
constexpr std::size_t kSweepRun = 512;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The crossing test along b at height c: inside the cell's quadrilateral.
bool inside_cell(const ShadowRecord& cell, double b, double c) {
    bool inside = false;
    for (int k = 0, previous = 3; k < 4; previous = k++) {
        const double bk = cell.corner_b[k], ck = cell.corner_c[k];
        const double bp = cell.corner_b[previous], cp = cell.corner_c[previous];
        if ((ck > c) != (cp > c) && b < bk + (c - ck) * (bp - bk) / (cp - ck)) inside = !inside;
    }
    return inside;
}

// Where the sorted records lie across the light: a grid of buckets over (b, c), each listing
// the positions of its records, so that a cell visits the records near its own extent
// instead of every record of its slab along b.
class RecordBuckets {
public:
    explicit RecordBuckets(const ShadowRecords& records) {
        const std::size_t count = records.size();
        side_ = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
        double b_low = 1e300, b_high = -1e300, c_low = 1e300, c_high = -1e300;
        for (const ShadowRecord& r : records) {
            b_low = std::min(b_low, r.b);
            b_high = std::max(b_high, r.b);
            c_low = std::min(c_low, r.c);
            c_high = std::max(c_high, r.c);
        }
        b0_ = b_low;
        c0_ = c_low;
        b_scale_ = b_high > b_low ? side_ / (b_high - b_low) : 0;
        c_scale_ = c_high > c_low ? side_ / (c_high - c_low) : 0;
        start_.assign(static_cast<std::size_t>(side_) * side_ + 1, 0);
        std::vector<int> bucket(count);
        for (std::size_t w = 0; w < count; ++w) {
            bucket[w] = bucket_of(records[w].b, records[w].c);
            ++start_[static_cast<std::size_t>(bucket[w]) + 1];
        }
        for (std::size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
        positions_.resize(count);
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (std::size_t w = 0; w < count; ++w)
            positions_[static_cast<std::size_t>(fill[bucket[w]]++)] = static_cast<int>(w);
    }

    // Calls visit(w) for every record whose (b, c) may lie in [b1, b2] x [c1, c2].
    template <typename Visit>
    void for_each_near(double b1, double b2, double c1, double c2, Visit visit) const {
        const int i1 = index_of(b1, b0_, b_scale_), i2 = index_of(b2, b0_, b_scale_);
        const int k1 = index_of(c1, c0_, c_scale_), k2 = index_of(c2, c0_, c_scale_);
        for (int i = i1; i <= i2; ++i)
            for (int k = k1; k <= k2; ++k) {
                const std::size_t bucket = static_cast<std::size_t>(i) * side_ + k;
                for (int at = start_[bucket]; at < start_[bucket + 1]; ++at)
                    visit(static_cast<std::size_t>(positions_[static_cast<std::size_t>(at)]));
            }
    }

private:
    int index_of(double value, double origin, double scale) const {
        return std::clamp(static_cast<int>((value - origin) * scale), 0, side_ - 1);
    }
    int bucket_of(double b, double c) const { return index_of(b, b0_, b_scale_) * side_ + index_of(c, c0_, c_scale_); }

    int side_ = 1;
    double b0_ = 0, c0_ = 0, b_scale_ = 0, c_scale_ = 0;
    std::vector<int> start_;
    std::vector<int> positions_;
};

}  // namespace

bool compute_shadows(SurfaceGrid& grid, ShadowRecords& records, const double v[3], const Rotation& rotation,
                     char rotated, const AtomicFlag& cancel, const ProgressSink& sink, int threads) {
    // The light direction and two unit vectors across it.
    const double length = std::sqrt(dot(v, v));
    const double l[3] = {v[0] / length, v[1] / length, v[2] / length};
    double u[3] = {1, 1, 1};
    if (std::fabs(v[2]) > 0.0001) u[2] = -(v[0] + v[1]) / v[2];
    else if (std::fabs(v[1]) > 0.0001) u[1] = -(v[0] + v[2]) / v[1];
    else if (std::fabs(v[0]) > 0.0001) u[0] = -(v[1] + v[2]) / v[0];
    const double u_length = std::sqrt(dot(u, u));
    const double uh[3] = {u[0] / u_length, u[1] / u_length, u[2] / u_length};
    const double w[3] = {v[1] * u[2] - v[2] * u[1], v[2] * u[0] - v[0] * u[2], v[0] * u[1] - v[1] * u[0]};
    const double w_length = std::sqrt(dot(w, w));
    const double wh[3] = {w[0] / w_length, w[1] / w_length, w[2] / w_length};

    // The (b, c) position of every point, then the records, a row of points at a time on
    // the row threads; each thread keeps the extremes of the depths it saw.
    const int columns = grid.ny + 1;
    const std::size_t count = static_cast<std::size_t>(grid.nx + 1) * static_cast<std::size_t>(columns);
    std::vector<double> position_b(count), position_c(count), depth(count);
    struct DepthRange {
        double low = 1e300, high = -1e300;
    };
    std::vector<DepthRange> ranges(static_cast<std::size_t>(std::min(row_thread_count(threads), grid.nx + 1)));
    const AtomicFlag always(1);
    run_rows(
        grid.nx + 1, ranges,
        [&](DepthRange&, int i) {
            for (int j = 0; j <= grid.ny; ++j) {
                SurfacePoint& point = grid.at(i, j);
                double p[3] = {point.x, point.y, point.z_shown};
                if (rotated == 'y') rotate_point(rotation, p);
                const std::size_t n = static_cast<std::size_t>(i) * columns + j;
                depth[n] = dot(l, p);
                position_b[n] = dot(uh, p);
                position_c[n] = dot(wh, p);
                point.shadowed = 0;
            }
            return true;
        },
        always);
    records.resize(count);
    run_rows(
        grid.nx + 1, ranges,
        [&](DepthRange& range, int i) {
            for (int j = 0; j <= grid.ny; ++j) {
                const std::size_t n = static_cast<std::size_t>(i) * columns + j;
                ShadowRecord& r = records[n];
                r = ShadowRecord{};
                r.a = depth[n];
                r.b = position_b[n];
                r.c = position_c[n];
                r.point = &grid.at(i, j);
                r.i = i;
                r.j = j;
                if (i >= 1 && j >= 1) {
                    const std::size_t corners[4] = {n, n - 1, n - columns - 1, n - columns};
                    for (int k = 0; k < 4; ++k) {
                        r.corner_b[k] = position_b[corners[k]];
                        r.corner_c[k] = position_c[corners[k]];
                    }
                    r.has_cell = true;
                }
                range.low = std::min(range.low, r.a);
                range.high = std::max(range.high, r.a);
            }
            return true;
        },
        always);
    double a_min = 1e300, a_max = -1e300;
    for (const DepthRange& range : ranges) {
        a_min = std::min(a_min, range.low);
        a_max = std::max(a_max, range.high);
    }
    const double delta = std::fabs(a_max - a_min) / 20;

    if (!cancel) return false;
    std::sort(records.begin(), records.end(), [](const ShadowRecord& x, const ShadowRecord& y) { return x.b < y.b; });

    // The scans of a cell t along the sorted records: forward over the records after t
    // while their b stays below the cell's largest b, backward over those before t while it
    // stays above its smallest; the buckets hand each cell only the records that can be in
    // either scan and within its extent along c. The cells are shared out across the row
    // threads in runs of sorted records; a point only ever turns shadowed, so the flags
    // come out the same whichever thread finds a shadow first.
    const RecordBuckets buckets(records);
    const std::size_t total = records.size();
    auto sweep = [&](std::size_t t) {
        const ShadowRecord& cell = records[t];
        if (cell.point->undefined || !cell.has_cell) return;
        const double b_min = *std::min_element(cell.corner_b, cell.corner_b + 4);
        const double b_max = *std::max_element(cell.corner_b, cell.corner_b + 4);
        const double c_min = *std::min_element(cell.corner_c, cell.corner_c + 4);
        const double c_max = *std::max_element(cell.corner_c, cell.corner_c + 4);
        const double threshold = cell.a + delta;
        auto test = [&](const ShadowRecord& other) {
            if (other.c > c_min && other.c < c_max && other.a >= threshold && inside_cell(cell, other.b, other.c))
                std::atomic_ref<std::uint8_t>(other.point->shadowed).store(1, std::memory_order_relaxed);
        };
        buckets.for_each_near(b_min, b_max, c_min, c_max, [&](std::size_t w) {
            if (w > t ? records[w].b < b_max : w < t && records[w].b > b_min) test(records[w]);
        });
    };
    const int runs = static_cast<int>((total + kSweepRun - 1) / kSweepRun);
    struct SweepThread {
        bool reports = false;  // the calling thread's: it alone moves the progress
    };
    std::vector<SweepThread> sweepers(static_cast<std::size_t>(std::min(row_thread_count(threads), runs)));
    if (sweepers.empty()) return true;
    sweepers[0].reports = true;
    std::atomic<std::size_t> swept{0};
    sink.send(0);
    return run_rows(
        runs, sweepers,
        [&](SweepThread& thread, int run) {
            const std::size_t first = static_cast<std::size_t>(run) * kSweepRun;
            const std::size_t end = std::min(total, first + kSweepRun);
            for (std::size_t t = first; t < end; ++t) {
                sweep(t);
                if (!cancel) return false;
            }
            const std::size_t done = swept += end - first;
            if (thread.reports) sink.send(static_cast<int>(done * 100 / total));
            return true;
        },
        cancel);
}

}  // namespace view3d
