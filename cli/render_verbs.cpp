// quorvane-cli's picture verbs: the 2D picture the screen view paints, written as a BMP
// file (cli/README.md, "Picture verbs").

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "analysis/derivative_integral.h"
#include "analysis/math_analysis.h"
#include "cli/cli_verbs.h"
#include "cli/two_d_entry.h"
#include "formula/c_format.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "output/bmp_file.h"
#include "output/export_render.h"
#include "platform/surface.h"
#include "view2d/graph_view.h"

namespace {

// Turns a list of 2D arguments into a finished graph on the screen view and writes its picture as
// a BMP file. parse_request collects the options without touching the program's state;
// cli_build_two_d_graph then enters the functions, opens the window, samples the curves and
// applies the Math options, in that order. Its results stay in g_formula, g_curves and
// g_screen_view, from which the calling verb paints. The builder prints no usage line but returns
// 2, so that each verb using it can show its own.
constexpr const char* kUsage =
    "render2d FORMULA XBEG XEND --out FILE.bmp [--size WxH] [--points N] [--grid] [--second FORMULA2] "
    "[--derivative] [--integral A B] [--paint-area A B] [--mark-indefinite]";
constexpr int kLargestSide = 16384;

// With curve the builder computes the integral curve, with area it frees that curve; both show the
// integral with its title line.
enum class Integral { none, curve, area };

// Ranges, formulas and limits stay as typed texts, because the box readers validate them later and
// supply the messages.
struct RenderRequest {
    std::string formula, x_begin, x_end;
    int width = 1280, height = 800;
    int points = 100000;
    bool grid = false, derivative = false, mark_indefinite = false;
    // Kept apart from the text so that an empty --second still counts as given and goes through
    // the box checks.
    bool second_given = false;
    std::string second;
    Integral integral = Integral::none;
    std::string lower, upper;
};

}  // namespace

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not a whole number. The width may already be written when the height is refused.
bool cli_parse_size(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return cli_parse_count(text.substr(0, x), 1, kLargestSide, width) &&
           cli_parse_count(text.substr(x + 1), 1, kLargestSide, height);
}

std::unique_ptr<QGuiApplication> cli_start_application() {
    // A platform chosen in the environment is kept; otherwise offscreen lets the fonts work
    // without a display.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must
    // outlast this function.
    static int argc = 1;
    static char name[] = "quorvane-cli";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // On Unix the application's constructor takes the locale from the environment, which could
    // turn the decimal point into a comma, so this has to follow it.
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

namespace {

bool parse_request(const CliArgs& args, RenderRequest& request) {
    if (args.size() < 3) return false;
    request.formula = args[0];
    request.x_begin = args[1];
    request.x_end = args[2];
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& option = args[i];
        // An option that lacks its value matches no branch below and ends in the final refusal.
        const bool has_value = i + 1 < args.size();
        if (option == "--size" && has_value) {
            if (!cli_parse_size(args[++i], request.width, request.height)) return false;
        } else if (option == "--points" && has_value) {
            if (!cli_parse_count(args[++i], 1, kLargestSampleCount, request.points)) return false;
        } else if (option == "--second" && has_value) {
            request.second_given = true;
            request.second = args[++i];
        } else if ((option == "--integral" || option == "--paint-area") && i + 2 < args.size()) {
            if (request.integral != Integral::none) return false;  // one or the other, as in the Math dialog
            request.integral = option == "--integral" ? Integral::curve : Integral::area;
            // Limits are taken by position, whatever they look like, so "-1" is a value here and
            // not an option.
            request.lower = args[++i];
            request.upper = args[++i];
        } else if (option == "--grid") {
            request.grid = true;
        } else if (option == "--derivative") {
            request.derivative = true;
        } else if (option == "--mark-indefinite") {
            request.mark_indefinite = true;
        } else {
            return false;
        }
    }
    return true;
}

// Samples the function that the global flag selects and puts the flag back to 0, so that later
// steps start from the first function. The stop mark is cleared before sampling, and the view
// state is reset whether or not the sampling completed.
bool sample(FormulaStore& store, CurveData& curves, bool second) {
    g_second_function_flag = second ? 1 : 0;
    store.border_tolerance = 10;
    store.keep_interval = 10;
    store.stop = 0;
    const bool done = sample_curve(store, curves, ProgressSink{});
    g_second_function_flag = 0;
    reset_view_state_after_sampling();
    return done;
}

// The quick stage of the Math dialog's integral and its title line on the graph.
void write_integral_title(FormulaStore& store, CurveData& curves, double a, double b) {
    QuickIntegral quick = quick_integral(store, curves, a, b);
    format_integral_label(curves.integral_title, sizeof curves.integral_title, a, b, quick.value);
}

}  // namespace

CliApplication::CliApplication() : app_(cli_start_application()) {}

CliApplication::~CliApplication() {
    // A destructor's body runs before its members are destroyed, so the application still exists
    // while the surfaces go.
    for (GraphView* view : {&g_screen_view, &g_printer_view, &g_preview_view, &g_bitmap_view}) view->destroy_surface();
}

// Only the first NAME that has a value is removed; a repeated one stays in args for the later
// parser. The function returns right after the erase, so the shifted positions are not visited
// again.
bool cli_take_option(CliArgs& args, const char* name, std::string& value) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != name) continue;
        value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return false;
}

void cli_open_window(int width, int height) {
    GraphView& view = g_screen_view;
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    // The scroll bar's share is added so that the client area comes out at the requested size:
    // with a bar of 16, a width of 1280 needs a window of 1296.
    view.create_surface(width + t, height + t);
    view.on_resize(width + t, height + t);
    view.graph_shown = 1;
    view.grid_on = 0;
}

int cli_refuse_large_window(int width, int height, double zoom) {
    // A zoom below 1 counts as 1, so a reduced canvas cannot excuse a window that is itself too
    // large. The zoom applies to both sides: 1280 x 800 at zoom 2 counts as 4,096,000 pixels.
    const double enlarged = std::max(zoom, 1.0);
    const double pixels = static_cast<double>(width) * height * enlarged * enlarged;
    return pixels > static_cast<double>(kLargestDrawingPixels) ? cli_fail(kTooLargeToDraw) : 0;
}

int cli_build_two_d_graph(const CliArgs& args) {
    RenderRequest request;
    if (!parse_request(args, request)) return 2;
    FormulaStore& store = g_formula;
    CurveData& curves = g_curves;

    // The 2D dialog's OK.
    double x_begin = 0, x_end = 0;
    if (int status = cli_read_function_entry(store, request.x_begin, request.x_end, request.formula, x_begin, x_end,
                                             g_first_function_text))
        return status;
    char second_text[kMaxTypedLength + 1] = {};
    if (request.second_given) {
        if (!take_box_text(store, request.second, second_text))
            return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
        // Compares the two texts as the box reader delivered them, so the first function must
        // already have been read.
        if (std::strcmp(second_text, g_first_function_text) == 0)
            return cli_fail("YOU MUST SELECT A DIFFERENT FUNCTION");
        std::strcpy(g_second_function_text, second_text);
        // Validation gets a copy, so whatever it does to its buffer, the global keeps the text as
        // entered.
        char validated[kMaxTypedLength + 1];
        std::strcpy(validated, second_text);
        if (!store.validate(validated, ValidationMode::second_function))
            return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
        store.compile(SlotId::second_function);
    }
    store.compile(SlotId::first_function);

    // The size option bounds each side alone; their product is checked here, before the window's
    // surface and the curve arrays are allocated.
    if (int status = cli_refuse_large_window(request.width, request.height)) return status;
    cli_open_window(request.width, request.height);
    GraphView& view = g_screen_view;

    // The range must be in curves before sampling, which receives no limits of its own.
    curves.x_begin = x_begin;
    curves.x_end = x_end;
    allocate_curve_arrays(curves, request.points);
    sample(store, curves, false);
    view.setup_new_graph();
    view.reset_display_order();
    if (request.second_given) {
        // The second function gets its own array and a second sampling pass, after which the view
        // is set up again with both curves present.
        allocate_second_function_array(curves);
        sample(store, curves, true);
        view.reset_display_order();
        view.setup_new_graph();
    }

    // The Math dialog.
    if (request.derivative) {
        // The mark is raised only while the derivative is being built.
        g_math_running = 1;
        build_derivative_curve(store, curves, ProgressSink{});
        g_math_running = 0;
        view.reset_display_order();
        // The y range is fitted again because the derivative has just joined the curves.
        view.fit_y_range(0);
    }
    if (request.integral != Integral::none) {
        double a = 0, b = 0;
        // The limits are read against the function's own x range, and an error here ends the build
        // with the graph partly made.
        if (int status = cli_read_integral_limits(store, request.lower, request.upper, x_begin, x_end, a, b))
            return status;
        if (!interval_integrable(store, curves, a, b)) return cli_fail(kNotIntegrableMessage);
        curves.defined_begin = a;
        curves.defined_end = b;
        if (request.integral == Integral::curve) {
            build_integral_curve(curves);
        } else {
            free_integral_curve(curves);
        }
        view.reset_display_order();
        view.fit_y_range(0);
        write_integral_title(store, curves, a, b);
        // Shown only once the interval, the curves and the title line are in place.
        view.set_integral_shown(1);
    }
    if (request.mark_indefinite) view.indefinite_marked = 1;
    if (request.grid) view.refresh_grid(true);
    view.update_title_font();
    return 0;
}

namespace {

int verb_render2d(const CliArgs& arguments) {
    // Declared before the window surface, so it is destroyed after it.
    const CliApplication application;
    // A working copy, because taking out --out changes the list and the builder would refuse that
    // option.
    CliArgs args = arguments;
    std::string out;
    if (!cli_take_option(args, "--out", out)) return cli_usage_error(kUsage);
    if (int status = cli_build_two_d_graph(args)) return status == 2 ? cli_usage_error(kUsage) : status;
    GraphView& view = g_screen_view;
    Surface window;
    if (!window.create_bitmap(pixel_int(view.client_width), pixel_int(view.client_height)))
        return cli_fail("NOT ENOUGH MEMORY FOR THE PICTURE");
    view.progress_while_drawing = 1;
    view.paint_2d(window);
    std::string reason;
    const bool written = write_bmp_file(out.c_str(), window, 24, &reason);
    // The pixels are no longer needed once the file is written; the reason for a failure is kept
    // in its own string.
    window.release();
    if (!written) {
        std::fprintf(stderr, "CANNOT WRITE %s\n%s\n", out.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}

const CliVerbRegistration kRender2d{{"render2d", kUsage, verb_render2d}};

}  // namespace
