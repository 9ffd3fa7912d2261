#include "output/export_render.h"

#include <algorithm>

#include "platform/replacing_file.h"
#include "platform/vector_page.h"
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

namespace {

// The export draws in bands unless it copies or fits the screen.
bool drawn_in_bands(const ExportChoice& choice) { return choice.source != ExportSource::screen && choice.scale != 0; }

}  // namespace

const char* picture_refusal(const ExportChoice& choice, PictureSize size, int margin_rows, PictureType type) {
    if (is_vector(type)) return nullptr;  // drawn onto no surface of its size
    if (type == PictureType::bmp && bmp_layout(size.width, size.height, choice.bits).file_size > 0xFFFFFFFFll)
        return kTooLargeForBmp;
    int rows = 0;
    for (const PictureStrip& strip : picture_strips(size.width, size.height, margin_rows, drawn_in_bands(choice)))
        rows = std::max(rows, strip.rows);
    if (static_cast<std::int64_t>(size.width) * rows > kLargestDrawingPixels) return kTooLargeToDraw;
    return nullptr;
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
void draw_export_picture(GraphView& view, const ExportJob& job, const view3d::EdgePartPens* part_pens) {
    if (!job.surface_3d) {
        view.draw_picture_2d();
        return;
    }
    view3d::SurfaceDrawing drawing = job.surface_3d->drawing;
    drawing.box_style.part_pens = part_pens;
    view3d::render_surface(drawing, view.surface, {});
    view.draw_frame();
    view.draw_titles();
}

namespace {

// The pens of the box's edge parts at a hidden corner for a 3D picture drawn in strips:
// each strip that holds a part's midpoint is drawn as the box sees it when it reads that
// midpoint in one pass (the cells, bullets and labels, no edges, no frame), and the colours
// read there decide the parts. False when cancelled.
bool find_part_pens(Surface& surface, const ExportJob& job, const std::vector<PictureStrip>& strips,
                    const AtomicFlag& cancel, view3d::EdgePartPens& pens) {
    view3d::SurfaceDrawing drawing = job.surface_3d->drawing;
    drawing.box_style.edges = false;
    const view3d::BoxEdgeSegments segments =
        view3d::box_edge_segments(drawing.geometry, drawing.rotation, drawing.frame);
    Colour under[12][10];
    for (auto& row : under) std::fill(std::begin(row), std::end(row), kNoPixel);
    for (const PictureStrip& strip : strips) {
        auto in_strip = [&](const view3d::PixelPoint& m) { return m.y >= strip.top && m.y < strip.top + strip.rows; };
        bool needed = false;
        for (int k = 0; k < segments.count && !needed; ++k)
            needed = segments.segments[k].part >= 0 && in_strip(segments.segments[k].midpoint());
        if (!needed) continue;
        surface.set_origin(0, strip.top);
        surface.fill(kPlotColour);
        view3d::render_surface(drawing, surface, {});
        if (cancel) return false;
        for (int k = 0; k < segments.count; ++k) {
            const view3d::EdgeSegment& s = segments.segments[k];
            const view3d::PixelPoint m = s.midpoint();
            if (s.part >= 0 && in_strip(m)) under[s.edge][s.part] = surface.pixel(m.x, m.y - strip.top);
        }
    }
    pens = view3d::part_pens_under(segments, drawing.box_style.clip, under);
    return true;
}

// The band bitmap lives only while the export runs.
struct BandBitmap {
    Surface& surface;
    ~BandBitmap() {
        surface.set_origin(0, 0);
        surface.release();
    }
};

// An SVG or PDF file of the picture: drawn once onto the vector page, then written.
ExportOutcome run_vector_export(const ExportJob& job, GraphView& view, const AtomicFlag& cancel,
                                const ProgressSink& progress, std::string* reason) {
    const int width = job.size.width, height = job.size.height;
    // Created first: a name that cannot be written is found out before any drawing.
    ReplacingFile file(job.path);
    auto failed = [&file, reason] {
        if (reason != nullptr) *reason = file.reason();
        return ExportOutcome::failed;
    };
    if (!file.create()) return failed();
    view3d::EdgePartPens part_pens;
    const bool pens_found = job.surface_3d && job.surface_3d->drawing.box;
    if (pens_found) {
        const std::vector<PictureStrip> strips = picture_strips(width, height, pixel_int(view.margin_y), true);
        int band_rows = 0;
        for (const PictureStrip& strip : strips) band_rows = std::max(band_rows, strip.rows);
        Surface band;
        if (!band.create_bitmap(width, band_rows)) {
            file.fail("Cannot allocate memory");
            return failed();
        }
        if (!find_part_pens(band, job, strips, cancel, part_pens)) return ExportOutcome::cancelled;
    }
    progress.send(20);
    if (cancel) return ExportOutcome::cancelled;

    char title[256];
    view.title_text(title, sizeof title);
    VectorPage page(job.type == PictureType::svg ? VectorFormat::svg : VectorFormat::pdf, width, height, title,
                    job.surface_3d != nullptr);
    Surface& surface = view.surface;
    surface.set_origin(0, 0);
    if (!page.begin(surface)) {
        file.fail("Cannot allocate memory");
        return failed();
    }
    surface.set_text_background(kMarginColour);
    surface.fill(kPlotColour);
    draw_export_picture(view, job, pens_found ? &part_pens : nullptr);
    const bool drawn = page.end(surface);
    if (cancel) return ExportOutcome::cancelled;
    progress.send(80);
    if (!drawn) file.fail("Cannot allocate memory");
    if (!drawn || !file.write(page.bytes().constData(), static_cast<std::size_t>(page.bytes().size())) ||
        !file.commit())
        return failed();
    progress.send(100);
    return ExportOutcome::written;
}

}  // namespace

ExportOutcome run_export(const ExportJob& job, GraphView& view, const AtomicFlag& cancel, const ProgressSink& progress,
                         std::string* reason) {
    const int width = job.size.width, height = job.size.height;
    if (width < 1 || height < 1) return ExportOutcome::failed;
    const int margin_rows = pixel_int(view.margin_y);
    if (const char* refusal = picture_refusal(job.choice, job.size, margin_rows, job.type)) {
        if (reason != nullptr) *reason = refusal;
        return ExportOutcome::failed;
    }
    if (is_vector(job.type)) return run_vector_export(job, view, cancel, progress, reason);
    // Created first: a name that cannot be written is found out before any drawing.
    PictureFile picture;
    auto failed = [&picture, reason] {
        if (reason != nullptr) *reason = picture.reason();
        return ExportOutcome::failed;
    };
    if (!picture.open(job.path, job.type, width, height, job.choice.bits)) return failed();

    const Surface* copy = job.screen_copy.get();
    const bool banded = copy == nullptr && drawn_in_bands(job.choice);
    const std::vector<PictureStrip> strips = picture_strips(width, height, margin_rows, banded);
    int band_rows = 0;
    for (const PictureStrip& strip : strips) band_rows = std::max(band_rows, strip.rows);
    const int whole_bands = strips.size() > 1 ? (height - 2 * margin_rows) / (kBandPixels / width) : 1;

    Surface& surface = view.surface;
    BandBitmap band{surface};
    surface.set_origin(0, 0);
    if (!surface.create_bitmap(width, band_rows)) {
        if (reason != nullptr) *reason = "Cannot allocate memory";
        return ExportOutcome::failed;
    }
    surface.set_text_background(kMarginColour);
    progress.send(20);
    if (cancel) return ExportOutcome::cancelled;

    view3d::EdgePartPens part_pens;
    const bool pens_found = strips.size() > 1 && job.surface_3d && job.surface_3d->drawing.box;
    if (pens_found && !find_part_pens(surface, job, strips, cancel, part_pens)) return ExportOutcome::cancelled;

    // A strip of the picture on the band bitmap, its first row on the bitmap's first.
    auto draw_strip = [&](const PictureStrip& strip) {
        surface.set_origin(0, strip.top);
        if (copy != nullptr) {
            surface.copy_from(*copy, 0, strip.top, width, strip.rows, 0, strip.top);
        } else {
            surface.fill(kPlotColour);
            draw_export_picture(view, job, pens_found ? &part_pens : nullptr);
        }
    };
    // The strips in the order the file stores its rows.
    std::vector<PictureStrip> order = strips;
    if (picture.rows_top_first()) std::reverse(order.begin(), order.end());
    if (picture.wants_colours_first()) {
        for (const PictureStrip& strip : order) {
            draw_strip(strip);
            if (cancel) return ExportOutcome::cancelled;
            picture.take_colours(surface, 0, strip.rows);
        }
    }
    const int band_height = strips.size() > 1 ? kBandPixels / width : 0;
    int bands_done = 0;
    for (const PictureStrip& strip : order) {
        draw_strip(strip);
        if (cancel) return ExportOutcome::cancelled;
        if (!picture.write_rows(surface, 0, strip.rows)) return failed();
        if (cancel) return ExportOutcome::cancelled;
        const bool in_plot = strip.top >= margin_rows && strip.top < height - margin_rows;
        if (in_plot && strip.rows == band_height && bands_done < whole_bands)
            progress.send(20 + 60 * ++bands_done / whole_bands);
    }
    if (!picture.close()) return failed();
    progress.send(100);
    return ExportOutcome::written;
}

std::string cannot_write_message(const std::string& path, const std::string& reason) {
    std::string message = "CANNOT WRITE FILE\n" + path;
    if (!reason.empty()) message += "\n" + reason;
    return message;
}
