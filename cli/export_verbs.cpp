// quorvane-cli's export verb: what the Save To File dialog writes for a choice of source,
// size and depth, or what the print command prints on a PDF page (cli/README.md).

#include <charconv>
#include <cstdio>
#include <string>

#include "cli/cli_verbs.h"
#include "output/export_render.h"
#include "output/print_layout.h"
#include "view2d/graph_view.h"
#include "view3d/three_d_graph.h"

namespace {

// Builds a graph with the shared graph builders, paints it into a surface of the window's size,
// and then writes it through an export job or prints it on a PDF page. verb_export takes its own
// options out of the arguments first, so that what remains is the list the builder expects. The
// graph is not passed along as a value: the builder leaves it in g_screen_view, from which
// write_picture prepares g_bitmap_view and print_pdf lays out g_printer_view. The CliApplication
// made at the start must outlive all of these steps.
constexpr const char* kUsage =
    "export 2d|equation|3d ARGS... [--source document|screen] [--scale S] [--bits 24|8] "
    "(--out FILE.bmp|FILE.png|FILE.svg|FILE.pdf | --print-pdf FILE.pdf [--range document|screen])";

// The dialog's percentages and the selection's factors stay far below this.
constexpr double kLargestFactor = 8;

// Maps "fit" to 0, the same value a typed "0" gives. Any other text must be a number from 0 to 8
// with nothing after it, so "1.5" passes and "1.5x" fails because parsing stops at the x.
bool parse_factor(const std::string& text, double& factor) {
    if (text == "fit") {
        factor = 0;
        return true;
    }
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, factor);
    // The two comparisons also refuse "nan" and "inf", which from_chars itself accepts.
    return error == std::errc() && rest == end && factor >= 0 && factor <= kLargestFactor;
}

bool parse_source(const std::string& text, ExportSource& source) {
    if (text == "document") source = ExportSource::document;
    else if (text == "screen") source = ExportSource::screen;
    else return false;
    return true;
}

int write_picture(const ExportChoice& choice, const std::string& out) {
    GraphView& screen = g_screen_view;
    // The window fills the screen: its full-screen client size is the window's own.
    const PictureSize full{pixel_int(screen.client_width) + screen.scroll_bar_thickness,
                           pixel_int(screen.client_height) + screen.scroll_bar_thickness};
    // The screen view's surface holds the painted picture, as on screen.
    if (static_cast<std::int64_t>(pixel_int(screen.client_width)) * pixel_int(screen.client_height) >
        kLargestDrawingPixels)
        return cli_fail(kTooLargeToDraw);
    Surface window;
    if (!window.create_bitmap(pixel_int(screen.client_width), pixel_int(screen.client_height)))
        return cli_fail("NOT ENOUGH MEMORY FOR THE PICTURE");
    // The painter is chosen by whether the view holds a 3D graph, so the verb's kind need not be
    // passed down to here.
    if (screen.three_d_graph) view3d::paint_3d(window);
    else screen.paint_2d(window);
    ExportJob job;
    job.choice = choice;
    job.path = out;
    job.type = picture_type_of(out);
    // Must precede the refusal check, which reads job.size and the bitmap view's margin; neither
    // is set in this function.
    prepare_export(job, g_bitmap_view, screen, full);
    if (const char* refusal = picture_refusal(job.choice, job.size, pixel_int(g_bitmap_view.margin_y), job.type))
        return cli_fail(refusal);
    std::string reason;
    const ExportOutcome outcome = run_export(job, g_bitmap_view, AtomicFlag(0), ProgressSink{}, &reason);
    if (outcome == ExportOutcome::written) return 0;
    std::fprintf(stderr, "%s\n", cannot_write_message(out, reason).c_str());
    return 1;
}

// The print command on a PDF page: the page laid out for the range and drawn onto it.
int print_pdf(PrintRange range, const std::string& path) {
    GraphView& screen = g_screen_view;
    Surface window;
    if (!window.create_bitmap(pixel_int(screen.client_width), pixel_int(screen.client_height)))
        return cli_fail("NOT ENOUGH MEMORY FOR THE PICTURE");
    if (screen.three_d_graph) view3d::paint_3d(window);
    else screen.paint_2d(window);
    PdfPrinter pdf(path);
    PreviewMetrics metrics;
    metrics.full_width = pixel_int(screen.client_width) + screen.scroll_bar_thickness;
    metrics.full_height = pixel_int(screen.client_height) + screen.scroll_bar_thickness;
    GraphView& printer = g_printer_view;
    // The layout comes before begin_document, which is given the printer view's surface.
    layout_printer_page(printer, screen, pdf.page(), range, metrics);
    // The page is drawn and the document ended only if it began; either failure leaves printed
    // false and is reported with the printer's reason.
    bool printed = pdf.begin_document("Graph", printer.surface);
    if (printed) {
        draw_printed_page(printer, pdf.page());
        printed = pdf.end_document(printer.surface);
    }
    if (printed) return 0;
    std::fprintf(stderr, "%s\n", cannot_write_message(path, pdf.reason()).c_str());
    return 1;
}

int verb_export(const CliArgs& arguments) {
    if (arguments.empty()) return cli_usage_error(kUsage);
    const CliApplication application;
    const std::string kind = arguments[0];
    CliArgs args(arguments.begin() + 1, arguments.end());
    ExportChoice choice;
    choice.source = ExportSource::document;
    std::string value, out, pdf;
    // An absent option keeps the default, because the parser runs only after cli_take_option has
    // found a value.
    if (cli_take_option(args, "--source", value) && !parse_source(value, choice.source)) return cli_usage_error(kUsage);
    if (cli_take_option(args, "--scale", value) && !parse_factor(value, choice.scale)) return cli_usage_error(kUsage);
    if (cli_take_option(args, "--bits", value)) {
        if (value != "24" && value != "8") return cli_usage_error(kUsage);
        choice.bits = value == "8" ? 8 : 24;
    }
    // The screen is saved as it is or fitted; only a document takes a percentage.
    if (choice.source == ExportSource::screen && choice.scale != 0 && choice.scale != 1) return cli_usage_error(kUsage);
    const bool to_file = cli_take_option(args, "--out", out);
    // The two results must differ: equal ones mean that both destinations were given or neither
    // was.
    if (to_file == cli_take_option(args, "--print-pdf", pdf)) return cli_usage_error(kUsage);
    PrintRange range = PrintRange::document;
    if (cli_take_option(args, "--range", value)) {
        // A range belongs to printing only, so together with --out it is a usage error.
        if (to_file || (value != "document" && value != "screen")) return cli_usage_error(kUsage);
        range = value == "screen" ? PrintRange::screen : PrintRange::document;
    }

    int status;
    if (kind == "2d") status = cli_build_two_d_graph(args);
    else if (kind == "equation") status = cli_build_equation_graph(args);
    else if (kind == "3d") status = cli_build_three_d_graph(args);
    else return cli_usage_error(kUsage);
    // Status 2 is turned into this verb's own usage line; another nonzero status is returned as it
    // is, its message already shown.
    if (status) return status == 2 ? cli_usage_error(kUsage) : status;

    status = to_file ? write_picture(choice, out) : print_pdf(range, pdf);
    // Released only after the picture is written, since painting reads the 3D graph, and before
    // the application ends with this function.
    if (kind == "3d") cli_release_three_d_graph();
    return status;
}

const CliVerbRegistration kExport{{"export", kUsage, verb_export}};

}  // namespace
