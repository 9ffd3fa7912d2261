// quorvane-cli's 3D verbs: the surface grid of Z = F(x, y) as the ThreeD Function dialog
// computes it, and the 3D picture the screen view shows of it (cli/README.md).

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/parallel_rows.h"
#include "cli/cli_verbs.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "output/bmp_file.h"
#include "platform/surface.h"
#include "view2d/graph_view.h"
#include "view3d/projection.h"
#include "view3d/rotation_animation.h"
#include "view3d/shadows.h"
#include "view3d/surface_drawing.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"
#include "view3d/three_d_settings.h"

namespace {

using namespace view3d;

constexpr const char* kSurfaceUsage = "surface FORMULA XBEG XEND YBEG YEND [--points NX NY] [--threads N]";
constexpr const char* kRenderUsage =
    "render3d FORMULA XBEG XEND YBEG YEND --out FILE.bmp [--size WxH] [--points NX NY] [--threads N] "
    "[--mode polygons|lines|pixels] [--scheme r|g|b|c|m|y|1|o] [--ambient A] [--fog F] [--light VX VY VZ] "
    "[--shine S] [--shading] [--grid] [--fit-z] [--zoom Z] [--rotate AZ AX AY | --top | --bottom]";
// The grid holds at most 501 x 501 samples.
constexpr int kLargestIntervals = 500;

struct SurfaceEntry {
    std::string formula;
    std::string ranges[4];  // x begin, x end, y begin, y end
    // Intervals, not samples: 100 by 100 gives a grid of 101 x 101 = 10201 samples.
    int points_x = 100, points_y = 100;
    int threads = 0;  // as many as the machine has cores
};

// The five texts and --points; the options the caller does not know are handed to `other`,
// which returns how many arguments it took (0: a malformed command line).
template <typename Other>
bool parse_entry(const CliArgs& args, SurfaceEntry& entry, Other other) {
    if (args.size() < 5) return false;
    entry.formula = args[0];
    for (int i = 0; i < 4; ++i) entry.ranges[i] = args[static_cast<std::size_t>(i) + 1];
    for (std::size_t i = 5; i < args.size(); ++i) {
        if (args[i] == "--points" && i + 2 < args.size()) {
            if (!cli_parse_count(args[i + 1], 1, kLargestIntervals, entry.points_x) ||
                !cli_parse_count(args[i + 2], 1, kLargestIntervals, entry.points_y))
                return false;
            i += 2;
            continue;
        }
        if (args[i] == "--threads" && i + 1 < args.size()) {
            if (!cli_parse_count(args[++i], 1, kMostRowThreads, entry.threads)) return false;
            continue;
        }
        // A --points or --threads with too few values also gets here, and is refused because
        // neither callback knows it.
        const std::size_t taken = other(args, i);
        if (taken == 0) return false;
        // The count includes the option itself and the loop adds one more. For --light at 5, which
        // takes 4, i becomes 8 here and the loop goes on at 9.
        i += taken - 1;
    }
    return true;
}

// The dialog's OK: the four boxes, the two ranges and the formula, compiled into the
// equation slot; the grid allocated over the range. Returns 0, or 1 after the message.
int read_entry(const SurfaceEntry& entry, SurfaceGrid& grid) {
    FormulaStore& store = g_formula;
    const std::string_view texts[4] = {entry.ranges[0], entry.ranges[1], entry.ranges[2], entry.ranges[3]};
    double ranges[4];
    if (int status = cli_refusal(read_region(store, texts, ranges))) return status;
    for (int axis = 0; axis < 2; ++axis)
        if (const char* message = surface_range_refusal(ranges[2 * axis], ranges[2 * axis + 1], axis == 0 ? 'x' : 'y'))
            return cli_fail(message);
    char text[kMaxTypedLength + 1];
    if (!take_box_text(store, entry.formula, text)) return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    std::strcpy(g_equation_text, text);
    if (!store.validate(text, ValidationMode::equation)) return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    store.compile(SlotId::equation);
    CurveData& curves = g_curves;
    curves.eq_x_begin = ranges[0];
    curves.eq_x_end = ranges[1];
    curves.eq_y_begin = ranges[2];
    curves.eq_y_end = ranges[3];
    grid.allocate(entry.points_x, entry.points_y, ranges[0], ranges[1], ranges[2], ranges[3]);
    return 0;
}

// The running flag is const and local to this call, so nothing can lower it and stop the
// computation early.
SurfaceResult compute(SurfaceGrid& grid, int threads) {
    const AtomicFlag running(1);
    return compute_surface(grid, g_formula, ProgressSink{}, running, threads);
}

// ---- surface ----

int verb_surface(const CliArgs& args) {
    SurfaceEntry entry;
    // This verb has no options beyond the shared ones, so its callback reports anything else as
    // malformed.
    if (!parse_entry(args, entry, [](const CliArgs&, std::size_t) { return std::size_t{0}; }))
        return cli_usage_error(kSurfaceUsage);
    SurfaceGrid grid;
    if (int status = read_entry(entry, grid)) return status;
    // Printing goes on whatever the result is; the last column of each line marks the samples that
    // are undefined.
    compute(grid, entry.threads);

    std::printf("count\t%d\t%d\t%d\t%s\t%s\t%s\t%s\t%d\t%d\t%c\n", grid.nx, grid.ny, grid.defined_count,
                cli_number(grid.computed_z_min).c_str(), cli_number(grid.computed_z_max).c_str(),
                cli_number(grid.z_min).c_str(), cli_number(grid.z_max).c_str(), grid.limits.factor, grid.limits.top,
                grid.limits.available);
    std::string line;
    // Both ends are included, with j running fastest: "--points 2 3" prints 3 * 4 = 12 lines,
    // starting 0 0, 0 1, 0 2, 0 3, 1 0.
    for (int i = 0; i <= grid.nx; ++i)
        for (int j = 0; j <= grid.ny; ++j) {
            const view3d::SurfacePoint& p = grid.at(i, j);
            line = std::to_string(i) + '\t' + std::to_string(j);
            for (double value : {p.x, p.y, p.z_shown, p.z}) {
                line += '\t';
                line += cli_number(value);
            }
            line += p.undefined ? "\t1\n" : "\t0\n";
            std::fputs(line.c_str(), stdout);
        }
    return 0;
}

// ---- render3d ----

struct RenderOptions {
    // Empty means that --out was not given; build_three_d_graph relies on this.
    std::string out;
    int width = 1280, height = 800;
    ThreeDSettings settings;  // only the appearance fields are read
    bool light_given = false;
    bool grid = false;
    double zoom = 1;
    // A static rotation: the angles about z, x and y in degrees, or 't' "Show Top" / 'b'
    // "Show Bottom"; 'n' none.
    char rotation = 'n';
    double angles[3] = {0, 0, 0};
};

// One option of render3d at args[i]; the number of arguments it takes, 0 when malformed.
std::size_t parse_render_option(const CliArgs& args, std::size_t i, RenderOptions& o) {
    const std::string& option = args[i];
    const std::size_t left = args.size() - i - 1;
    ThreeDSettings& s = o.settings;
    if (option == "--out" && left >= 1) {
        o.out = args[i + 1];
        return 2;
    }
    if (option == "--size" && left >= 1) return cli_parse_size(args[i + 1], o.width, o.height) ? 2 : 0;
    if (option == "--mode" && left >= 1) {
        const std::string& mode = args[i + 1];
        s.drawing_mode = mode == "polygons" ? 'a' : mode == "lines" ? 'l' : mode == "pixels" ? 'p' : 0;
        return s.drawing_mode != 0 ? 2 : 0;
    }
    if (option == "--scheme" && left >= 1) {
        const std::string& scheme = args[i + 1];
        if (scheme.size() != 1 || std::strchr("rgbcmy1o", scheme[0]) == nullptr) return 0;
        s.scheme = scheme[0];
        return 2;
    }
    if (option == "--ambient" && left >= 1)
        return cli_parse_count(args[i + 1], 0, 100, s.ambient) && s.ambient % 10 == 0 ? 2 : 0;
    if (option == "--fog" && left >= 1) return cli_parse_count(args[i + 1], 0, 10, s.fog) ? 2 : 0;
    if (option == "--light" && left >= 3) {
        // As the sliders give it: no component positive, not all three 0.
        for (int c = 0; c < 3; ++c)
            if (!cli_parse_number(args[i + 1 + c], s.light[c]) || !(s.light[c] <= 0)) return 0;
        o.light_given = true;
        return s.light[0] != 0 || s.light[1] != 0 || s.light[2] != 0 ? 4 : 0;
    }
    if (option == "--shine" && left >= 1) {
        double shininess;
        if (!cli_parse_number(args[i + 1], shininess) || shininess < 0.1 || shininess > 0.9) return 0;
        s.shiny = 1;
        s.shininess = static_cast<float>(shininess);
        return 2;
    }
    if (option == "--zoom" && left >= 1)
        return cli_parse_number(args[i + 1], o.zoom) && o.zoom >= 1.0 / 16 && o.zoom <= 4 ? 2 : 0;
    if (option == "--shading") {
        s.shading = 1;
        return 1;
    }
    if (option == "--grid") {
        o.grid = true;
        return 1;
    }
    if (option == "--fit-z") {
        s.fit_z = 1;
        return 1;
    }
    if ((option == "--top" || option == "--bottom") && o.rotation == 'n') {
        o.rotation = option == "--top" ? 't' : 'b';
        return 1;
    }
    if (option == "--rotate" && left >= 3 && o.rotation == 'n') {
        for (int c = 0; c < 3; ++c)
            if (!cli_parse_number(args[i + 1 + c], o.angles[c])) return 0;
        o.rotation = 'r';
        return 4;
    }
    return 0;
}

// The 3D graph of render3d's arguments (without --out) on the screen view, as the ThreeD
// Function dialog, the customization and the rotation leave it; 0 or the verb's status.
int build_three_d_graph(const CliArgs& args, bool out_required, std::string& out) {
    SurfaceEntry entry;
    RenderOptions options;
    const bool parsed =
        parse_entry(args, entry, [&](const CliArgs& a, std::size_t i) { return parse_render_option(a, i, options); });
    if (!parsed || options.out.empty() != !out_required) return 2;
    out = options.out;
    SurfaceGrid grid;
    if (int status = read_entry(entry, grid)) return status;
    if (int status = cli_refuse_large_window(options.width, options.height, options.zoom)) return status;
    // As the dialog computes it with "Fit Z To The Box" set.
    grid.fit_z = options.settings.fit_z != 0;
    g_three_d_settings.fit_z = options.settings.fit_z;
    if (compute(grid, entry.threads) != SurfaceResult::done) return cli_fail(kNoDefinedPointMessage);

    GraphView& view = g_screen_view;
    cli_open_window(options.width, options.height);
    // Drawn once, below, with the settings the tool is given.
    take_new_surface(std::move(grid), false);
    // The settings the customization dialog and the buttons would change afterwards.
    ThreeDSettings& settings = g_three_d_settings;
    const ThreeDSettings& wanted = options.settings;
    settings.drawing_mode = wanted.drawing_mode;
    settings.scheme = wanted.scheme;
    settings.ambient = wanted.ambient;
    settings.fog = wanted.fog;
    settings.shiny = wanted.shiny;
    settings.shininess = wanted.shininess;
    if (options.light_given) std::copy(wanted.light, wanted.light + 3, settings.light);
    if (options.grid) {
        view.grid_on = 1;
        view.update_label_font();
    }
    settings.zoom = options.zoom;
    g_canvas_sizing = options.zoom > 1 ? 'e' : 's';
    ThreeDGraph& graph = g_three_d;
    if (options.rotation != 'n') {
        // As the rotation dialog's OK in the static mode leaves it.
        settings.shading = wanted.shading;
        const StaticAngles angles = options.rotation == 'r'
                                        ? StaticAngles{options.angles[1], options.angles[2], options.angles[0]}
                                        : preset_angles(graph.grid.x_beg, graph.grid.x_end, graph.grid.y_beg,
                                                        graph.grid.y_end, options.rotation == 't');
        apply_static_rotation(angles);
    } else {
        if (wanted.shading) {
            settings.shading = 1;
            graph.shadow_cancel = 1;
            compute_shadows(graph.grid, graph.shadow_records, settings.light, g_rotation.rotation, 'y',
                            graph.shadow_cancel, ProgressSink{});
            graph.shadow_cancel = 0;
        }
        draw_surface(view, graph.grid);
    }

    return 0;
}

int verb_render3d(const CliArgs& args) {
    const CliApplication application;
    std::string out;
    if (int status = build_three_d_graph(args, true, out)) return status == 2 ? cli_usage_error(kRenderUsage) : status;
    GraphView& view = g_screen_view;
    Surface window;
    if (!window.create_bitmap(pixel_int(view.client_width), pixel_int(view.client_height)))
        return cli_fail("NOT ENOUGH MEMORY FOR THE PICTURE");
    paint_3d(window);
    std::string reason;
    const bool written = write_bmp_file(out.c_str(), window, 24, &reason);
    window.release();
    release_surface();
    if (!written) {
        std::fprintf(stderr, "CANNOT WRITE %s\n%s\n", out.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}

const CliVerbRegistration kSurface{{"surface", kSurfaceUsage, verb_surface}};
const CliVerbRegistration kRender3d{{"render3d", kRenderUsage, verb_render3d}};

}  // namespace

// On success the surface stays in the global 3D graph after this returns, until
// cli_release_three_d_graph is called.
int cli_build_three_d_graph(const CliArgs& args) {
    std::string out;
    return build_three_d_graph(args, false, out);
}

void cli_release_three_d_graph() { release_surface(); }
