#ifndef VIEW3D_SURFACE_GRID_H
#define VIEW3D_SURFACE_GRID_H

// The surface grid of the 3D graph Z = F(x, y): (nx + 1) x (ny + 1) samples of the x-y
// range with their true and shown z, the Z range with its optional Z limits, and the
// companion arrays every drawing fills (the projected pixels and one row of cell colours).
//
// compute_surface samples F row by row; each row is computed by compute_surface_row with a
// formula slot of its own, so rows never share evaluation state, and the rows are shared
// out across threads (analysis/parallel_rows.h) with the same grid as on one thread. The x
// of each row is a running sum (x_beg, x_beg + dx, (x_beg + dx) + dx, ...) computed once
// before the rows.
//
// Everything of the 3D graph lives in namespace view3d: the platform's SurfacePoint is a
// pixel, the grid's SurfacePoint a sample.

#include <cstdint>
#include <vector>

#include "analysis/progress.h"
#include "formula/flag.h"
#include "formula/formula_store.h"
#include "platform/surface.h"
#include "view3d/rotation.h"

namespace view3d {

using PixelPoint = ::SurfacePoint;

// One grid sample.
struct SurfacePoint {
    double x = 0;
    double y = 0;                // may be moved by the refinement of a local extreme along y
    double z_shown = 0;          // z held to the Z limits, or z itself while limits are off
    double z = 0;                // F(x, y) as evaluated
    std::uint8_t undefined = 0;  // F is not defined here (or not finite): never drawn or counted
    std::uint8_t shadowed = 0;   // in the surface's own shadow (compute_shadows)
};

// The projected pixel of a sample.
struct ProjectedPixel {
    int x = 0;
    int y = 0;
};

// One cell's colour in a row of cells, and the cell's index along the row.
struct CellColor {
    Colour colour = 0;
    int cell = 0;
};

// The projected pixel of every sample, filled before each drawing, and the colours of one
// row of cells at a time (max(nx, ny) + 1 entries). The rotated position of every sample
// is kept beside the pixels (index i * (ny + 1) + j), so that the cells' colours do not
// turn each corner again.
using ProjectedGrid = std::vector<std::vector<ProjectedPixel>>;
using CellColorRow = std::vector<CellColor>;

// The Z limits: the shown range is the middle of the computed range +- factor * diag, or
// the median of the defined z +- factor * diag where the middle would leave most of them
// outside.
inline constexpr int kZLimitLow = 1;   // the lowest factor offered
inline constexpr int kZLimitCap = 10;  // the highest factor offered
struct ZLimits {
    int factor = 5;        // L
    int top = 0;           // L_top: the highest factor that still clips
    char available = 'n';  // 'y' when top >= kZLimitLow
};

struct SurfaceGrid {
    int nx = 0, ny = 0;  // intervals per axis: nx + 1 rows (x), ny + 1 columns (y)
    double x_beg = 0, x_end = 0, y_beg = 0, y_end = 0;
    std::vector<std::vector<SurfacePoint>> rows;  // rows[i][j]: x_i, y_j
    ProjectedGrid projected;
    std::vector<Point3> turned;
    CellColorRow colors;

    // The Z range shown (Zmin, Zmax), in drawn z: with fit_z the shown range is stretched
    // about z_min by z_scale to the height of the x-y diagonal, and z_shown with it.
    double z_min = 1e100, z_max = -1e100;
    double computed_z_min = 1e100, computed_z_max = -1e100;  // extremes of the defined z
    double diag = 0;                                         // the x-y diagonal
    double centre[3] = {0, 0, 0};                            // the pivot of every rotation
    int defined_count = 0;
    ZLimits limits;
    bool fit_z = false;  // "Fit Z To The Box", applied by apply_z_limits
    double z_scale = 1;  // drawn z per true z about z_min (1 without fit_z)

    // The true z of a drawn z, and the true top of the shown range.
    double true_z(double drawn) const { return z_scale == 1 ? drawn : z_min + (drawn - z_min) / z_scale; }
    double true_z_max() const { return true_z(z_max); }

    bool empty() const { return rows.empty(); }
    SurfacePoint& at(int i, int j) { return rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
    const SurfacePoint& at(int i, int j) const {
        return rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }

    // Allocates the grid and its companion arrays for nx x ny intervals over the range.
    void allocate(int intervals_x, int intervals_y, double xb, double xe, double yb, double ye);
    // Frees everything (the grid is absent afterwards).
    void release();
};

// The x-y ranges the 3D graph draws: within +-kSurfaceRangeLimit and at least
// kSurfaceWidthLeast wide, so that every square and product the view, the light, the
// shadows and the drawing order form of the box's coordinates stays a finite, normal
// number. Beyond them a surface would come out as a box without a surface, or not at all.
inline constexpr double kSurfaceRangeLimit = 1e50;
inline constexpr double kSurfaceWidthLeast = 1e-50;
// The message for a range of `axis` ('x' or 'y') the 3D graph cannot draw, or nullptr.
const char* surface_range_refusal(double begin, double end, char axis);

// The message of a computation that found F defined at none of the samples.
inline constexpr const char* kNoDefinedPointMessage = "THE FUNCTION IS NOT DEFINED AT ANY POINT OF THIS RANGE";

// How a computation ended.
enum class SurfaceResult : std::uint8_t {
    done,      // complete, with the Z range set
    stopped,   // the running flag was cleared
    no_point,  // complete, but F is defined nowhere: there is nothing to draw
};

// Samples the equation slot of `store` over the grid's range (allocate first) while
// `running` stays set, on `threads` threads (0: one per CPU the process may use, fewer for
// a small grid: row_thread_count_for); the percentage of x of the rows done goes to `sink`,
// from any of the threads. A complete run sets diag, the Z limits (apply_z_limits with
// reset 'y') and the centre.
SurfaceResult compute_surface(SurfaceGrid& grid, const FormulaStore& store, const ProgressSink& sink,
                              const AtomicFlag& running, int threads = 0);

// What a thread keeps between the rows it computes: the y of every column (the same for
// every row: surface_column_ys), F's arguments and outcomes along one row and the room of
// the block evaluation.
struct SurfaceRowRoom {
    std::vector<double> ys;
    std::vector<double> xs, zs;
    std::vector<std::uint8_t> undefined;
    ProgramBlockRoom block;
};

// Row i of the grid, at x: samples F at every y_j (a block of points at a time), refines
// local extremes along y, and returns the number of defined points, or -1 when `running`
// was cleared. `slot` and `room` are the calling thread's own (evaluation writes into them);
// room.ys is filled for the grid when it does not hold ny + 1 values.
int compute_surface_row(SurfaceGrid& grid, int i, double x, FormulaSlot& slot, SurfaceRowRoom& room, double log_factor,
                        const AtomicFlag& running);

// The x of every row: the running sum x_beg, x_beg + dx, ... (nx + 1 values).
std::vector<double> surface_row_xs(const SurfaceGrid& grid);
// The y of every column: the running sum y_beg, y_beg + dy, ... (ny + 1 values).
std::vector<double> surface_column_ys(const SurfaceGrid& grid);

// Rewrites every z_shown and sets z_min and z_max: reset 'y' chooses the automatic factor
// (after a computation), 'n' keeps the factor the 3D customization dialog set. With fit_z
// the shown range and z_shown are stretched to the diagonal's height (z_scale).
void apply_z_limits(SurfaceGrid& grid, char reset);

}  // namespace view3d

#endif
