#include "output/export_render.h"

#include <algorithm>

#include "output/replacing_file.h"
#include "view2d/graph_view.h"
#include "view3d/surface_drawing.h"
#include "view3d/three_d_graph.h"

struct ExportSurface {
    view3d::SurfaceGrid grid;
    view3d::SurfaceDrawing drawing;
};

ExportJob::ExportJob() = default;
ExportJob::~ExportJob() = default;

std::vector<PictureStrip> picture_strips(int width, int height, int margin_y, bool banded) {
    const int plot = height - 2 * margin_y;
    if (!banded || width < 1 || plot < 1 || static_cast<std::int64_t>(width) * plot / kBandPixels < 1)
        return {{0, height}};
    const int band = std::max(1, kBandPixels / width);
    std::vector<PictureStrip> strips;
    // Rows [top, top + rows) in pieces of at most a band, the bottom piece first: the plot
    // gives its whole bands and then the rows left over at its top.
    auto add = [&](int top, int rows) {
        for (int bottom = top + rows; bottom > top;) {
            const int n = std::min(band, bottom - top);
            strips.push_back({bottom - n, n});
            bottom -= n;
        }
    };
    add(margin_y + plot, height - margin_y - plot);  // the bottom margin with the x labels
    add(margin_y, plot);
    add(0, margin_y);  // the top margin with the title lines
    return strips;
}

void prepare_export(ExportJob& job, GraphView& bitmap, const GraphView& screen, PictureSize full) {
    job.size = export_size(screen, job.choice, full);
    job.screen_copy.reset();
    if (job.choice.source == ExportSource::screen && job.choice.scale == 1 && !screen.three_d_graph) {
        job.screen_copy = std::make_unique<Surface>();
        if (job.screen_copy->create_bitmap(job.size.width, job.size.height))
            job.screen_copy->copy_from(screen.surface, 0, 0, job.size.width, job.size.height, 0, 0);
    }
    setup_bitmap_view(bitmap, screen, job.choice, full);
    job.surface_3d.reset();
    if (screen.three_d_graph) {
        // The drawing's set-up reads the 3D graph's settings here; the worker then draws
        // from the copies alone.
        job.surface_3d = std::make_unique<ExportSurface>();
        job.surface_3d->grid = view3d::g_three_d.grid;
        job.surface_3d->drawing = view3d::prepare_drawing(bitmap, job.surface_3d->grid);
        view3d::finish_drawing(bitmap, job.surface_3d->drawing);
    }
}

// The picture as the screen view paints it: the 2D picture, or the 3D surface in the
// plot area with the frame and the title around it.
void draw_export_picture(GraphView& view, const ExportJob& job) {
    if (!job.surface_3d) {
        view.draw_picture_2d();
        return;
    }
    view3d::render_surface(job.surface_3d->drawing, view.surface, {});
    view.draw_frame();
    view.draw_titles();
}

namespace {

// The band bitmap lives only while the export runs.
struct BandBitmap {
    Surface& surface;
    ~BandBitmap() {
        surface.set_origin(0, 0);
        surface.release();
    }
};

}  // namespace

ExportOutcome run_export(const ExportJob& job, GraphView& view, const AtomicFlag& cancel,
                         const ProgressSink& progress) {
    const int width = job.size.width, height = job.size.height;
    if (width < 1 || height < 1) return ExportOutcome::failed;
    ReplacingFile file(job.path);
    if (!file.create()) return ExportOutcome::failed;

    const Surface* copy = job.screen_copy.get();
    const bool banded = copy == nullptr && job.choice.source != ExportSource::screen && job.choice.scale != 0;
    const int margin_rows = pixel_int(view.margin_y);
    const std::vector<PictureStrip> strips = picture_strips(width, height, margin_rows, banded);
    int band_rows = 0;
    for (const PictureStrip& strip : strips) band_rows = std::max(band_rows, strip.rows);
    const int whole_bands = strips.size() > 1 ? (height - 2 * margin_rows) / (kBandPixels / width) : 1;

    Surface& surface = view.surface;
    BandBitmap band{surface};
    surface.set_origin(0, 0);
    if (!surface.create_bitmap(width, band_rows)) return ExportOutcome::failed;
    surface.set_text_background(kMarginColour);
    progress.send(20);
    if (cancel) return ExportOutcome::cancelled;

    PictureFile picture;
    if (!picture.open(file.temporary_path(), job.type, width, height, job.choice.bits)) return ExportOutcome::failed;
    int plot_strips_done = 0;
    for (const PictureStrip& strip : strips) {
        surface.set_origin(0, strip.top);
        if (copy != nullptr) {
            surface.copy_from(*copy, 0, strip.top, width, strip.rows, 0, strip.top);
        } else {
            surface.fill(kPlotColour);
            draw_export_picture(view, job);
        }
        if (cancel) return ExportOutcome::cancelled;
        if (!picture.write_rows(surface, 0, strip.rows)) return ExportOutcome::failed;
        if (cancel) return ExportOutcome::cancelled;
        const bool in_plot = strip.top >= margin_rows && strip.top < height - margin_rows;
        if (strips.size() > 1 && in_plot && plot_strips_done < whole_bands)
            progress.send(20 + 60 * ++plot_strips_done / whole_bands);
    }
    if (!picture.close() || !file.commit()) return ExportOutcome::failed;
    progress.send(100);
    return ExportOutcome::written;
}
