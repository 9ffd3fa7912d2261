#ifndef OUTPUT_EXPORT_RENDER_H
#define OUTPUT_EXPORT_RENDER_H

// The export: the picture drawn again into the bitmap view and written to a picture file.
//
// A picture whose plot holds 480000 pixels or more (a document or selection As Is or at a
// percentage) is drawn in strips so that memory stays bounded: first the bottom margin,
// then bands of at most 480000 pixels from the bottom of the plot upward, the rows left
// over at the top of the plot, and the top margin; the file holds its rows bottom first,
// as the format demands. Every strip is the whole picture drawn with the bitmap's origin
// on the strip's first row (Surface::set_origin), so the strips are exactly the rows of a
// picture drawn in one pass, and no seam shows. The 3D box is the one thing a strip cannot
// draw from its own pixels: its hidden edges pick each part's pen by the colour under the
// part's midpoint, which may lie in another strip, so those pens are found on the whole
// picture first (the strips drawn without the edges and read at the midpoints).
//
// An SVG or PDF file is the same drawing once more, onto a vector picture of the
// picture's size: lines, polygons and text, the 3D cells as filled polygons in their
// drawing order; the 3D box's pens at a hidden corner are found on bitmap strips first,
// as for a banded picture. The whole file is made in memory and then written.
//
// Current Screen As Is of the 2D and equation graphs draws nothing: it is the screen
// view's own picture, copied when the export is prepared (a vector picture draws it again). The 3D graph is always drawn
// again, from its own copy of the surface grid.

#include <memory>
#include <string>
#include <vector>

#include "analysis/progress.h"
#include "formula/flag.h"
#include "output/export_geometry.h"
#include "output/picture_file.h"
#include "platform/surface.h"

class GraphView;
namespace view3d {
struct EdgePartPens;
}

inline constexpr int kBandPixels = 480000;

// A strip of the picture: its first row and its row count.
struct PictureStrip {
    int top = 0;
    int rows = 0;
};

// The strips in the order they are written (bottom first); one strip of the whole picture
// unless `banded` and the plot (height less the two margins of margin_y rows) holds
// kBandPixels or more.
std::vector<PictureStrip> picture_strips(int width, int height, int margin_y, bool banded);

// The 3D graph's drawing for the bitmap view: a copy of the surface grid (the drawing
// writes its projected pixels) and the drawing's set-up.
struct ExportSurface;

struct ExportJob {
    ExportJob();
    ~ExportJob();
    ExportChoice choice;
    PictureSize size;
    std::string path;  // where the file goes (the chosen name)
    PictureType type = PictureType::bmp;
    std::unique_ptr<Surface> screen_copy;       // Current Screen As Is: the screen's pixels
    std::unique_ptr<ExportSurface> surface_3d;  // the 3D graph, drawn again
};

// Everything the worker needs, taken on the user-interface thread while the screen view
// holds still: the size, the bitmap view's geometry and fonts, and for Current Screen As
// Is a copy of the screen's pixels.
void prepare_export(ExportJob& job, GraphView& bitmap, const GraphView& screen, PictureSize full);

// The whole picture of the job drawn once into the bitmap view's surface, as every strip
// draws it (the surface's origin decides which rows land on the bitmap). The 3D box's
// edge parts at a hidden corner read the surface under their midpoints, unless the strips
// give them `part_pens`, found beforehand on the whole picture.
void draw_export_picture(GraphView& bitmap, const ExportJob& job, const view3d::EdgePartPens* part_pens = nullptr);

// The largest surface the export draws into in one piece (the band, or the whole picture
// where it is not drawn in bands): 64 Mi pixels, 256 MiB. Drawing in bands keeps every
// picture the dialog offers far below it.
inline constexpr std::int64_t kLargestDrawingPixels = std::int64_t{1} << 26;

// The messages of a picture the export refuses before it starts: a BMP file's size fields
// count at most 4 GiB - 1 bytes; a drawing would need a surface of more pixels than above.
inline constexpr const char* kTooLargeForBmp = "THE PICTURE IS TOO LARGE FOR A BMP FILE";
inline constexpr const char* kTooLargeToDraw = "THE PICTURE IS TOO LARGE TO DRAW";

// Why a picture of `size` (margins of `margin_rows` rows) for the choice and type is
// refused, or nullptr when it is not.
const char* picture_refusal(const ExportChoice& choice, PictureSize size, int margin_rows, PictureType type);

enum class ExportOutcome : std::uint8_t { written, cancelled, failed };

// The message of a file that could not be created or written: "CANNOT WRITE FILE", its
// name, and on a third line the reason ("No space left on device") when there is one.
std::string cannot_write_message(const std::string& path, const std::string& reason);

// The worker's body: draws and writes the picture into a temporary file beside job.path
// (platform/replacing_file.h), and renames it over job.path only when all of it was
// written. Polls `cancel` after creating its bitmap, after each drawing and after each
// written strip. Progress goes 20 after the bitmap, 20 + 60 (i + 1) / n after band i of n,
// 100 at the end. A failure puts its reason into `reason`; a picture that
// picture_refusal refuses fails at once, with that message as its reason.
ExportOutcome run_export(const ExportJob& job, GraphView& bitmap, const AtomicFlag& cancel,
                         const ProgressSink& progress, std::string* reason = nullptr);

#endif
