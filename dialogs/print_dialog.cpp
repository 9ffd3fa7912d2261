// The print command: the program's print dialog, then the page or its preview.

#include "dialogs/print_dialog.h"

#include <cstdio>
#include <vector>

#include "dialogs/main_window_services.h"
#include "dialogs/preview_window.h"
#include "output/export_render.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/save_file_dialog.h"
#include "platform/screen.h"
#include "view2d/graph_view.h"

namespace {

using namespace PrintControl;

enum class PrintRequest : std::uint8_t { print = 1, preview = 2, cancelled = 3 };

// What the dialog leaves behind for print_graph, which reads it once the modal dialog has ended.
// `printers` holds the names in the order of the list's rows, so confirm can turn a row number
// back into a name.
struct PrintDialogState {
    bool selection_only = false;
    PrintRequest request = PrintRequest::cancelled;
    PrintRange range = PrintRange::document;
    std::string printer;
    std::vector<std::string> printers;
};
PrintDialogState g_state;
// The name offered for the next PDF; print_page replaces it with the chosen path, or with another
// name after a failed save.
std::string g_pdf_name = "Graph.pdf";

void init_dialog(Window& w) {
    g_state.request = PrintRequest::print;
    g_state.printers = printer_names();
    w.clear_items(printer);
    for (const std::string& name : g_state.printers) w.add_item(printer, name);
    w.select_item(printer, 0);
    // A maximized window that shows the whole 3D canvas has no screen apart from the document.
    const GraphView& view = g_screen_view;
    Window* main = g_main_services.window();
    // The margins count on both sides: a client width of 1000 with a margin of 20 leaves 960,
    // which must hold the canvas width, and the height must pass the same test.
    const bool whole_canvas = view.client_width - 2 * view.margin_x >= view.canvas_width &&
                              view.client_height - 2 * view.margin_y >= view.canvas_height;
    w.enable(screen, !(view.three_d_graph && main && main->is_maximized() && whole_canvas));
    w.enable(selection, view.has_selection());
    w.check_radio(document, selection, document);
    // This comes after the general setup because it overrides it: whatever was enabled above,
    // Selection ends up as the one range that can be taken.
    if (g_state.selection_only) {
        w.set_checked(document, false);
        w.set_checked(screen, false);
        w.set_checked(selection, true);
        w.enable(document, false);
        w.enable(screen, false);
        w.enable(selection, true);
    }
}

// OK and Preview: the range from the three buttons and the printer from the list.
void confirm(Window& w, PrintRequest request) {
    g_state.request = request;
    g_state.range = w.checked(document) ? PrintRange::document
                    : w.checked(screen) ? PrintRange::screen
                                        : PrintRange::selection;
    // The row is checked against the stored names before it is used as an index; a row outside
    // them falls back to Print to PDF.
    const int chosen = w.selected_item(printer);
    g_state.printer = chosen >= 0 && chosen < static_cast<int>(g_state.printers.size()) ? g_state.printers[chosen]
                                                                                        : std::string(kPrintToPdf);
    w.end_dialog(1);
}

// The values given to end_dialog do not reach print_graph, which ignores the result of run_dialog
// and looks at g_state.request; so Cancel has to set the request as well as end the dialog.
std::intptr_t print_dialog_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: init_dialog(w); return 1;
        case EventKind::command:
            if (e.code != Notification::clicked) return 0;
            switch (e.id) {
                case kOk: confirm(w, PrintRequest::print); return 1;
                case preview: confirm(w, PrintRequest::preview); return 1;
                case kCancel:
                    g_state.request = PrintRequest::cancelled;
                    w.end_dialog(0);
                    return 1;
                default: return 0;
            }
        default: return 0;
    }
}

void report_unwritten(const std::string& path, const std::string& reason) {
    MessageBoxRequest box;
    box.text = cannot_write_message(path, reason);
    box.icon = BoxIcon::error;
    box.owner = g_main_services.window();
    show_message_box(box);
}

}  // namespace

PreviewMetrics preview_metrics() {
    const Rect area = work_area();
    PreviewMetrics m;
    m.full_width = area.width;
    m.full_height = area.height;
    m.caption = caption_height();
    m.menu = menu_height();
    m.edge_x = m.edge_y = frame_thickness();
    return m;
}

void print_page(PrintRange range, const std::string& printer_name) {
    std::string path;
    // Kept before g_pdf_name is overwritten, since name_after_failed_save needs both the path that
    // failed and the name offered before it.
    const std::string offered = g_pdf_name;
    // `path` is filled for Print to PDF alone. For a real printer it stays empty, and the test at
    // the end relies on that to tell the two apart.
    if (printer_name == kPrintToPdf) {
        SaveFileRequest request;
        request.owner = g_main_services.window();
        request.initial_name = g_pdf_name;
        request.filters = {{"PDF Files", "pdf"}};
        path = ask_save_file_name(request);
        if (path.empty()) return;
        g_pdf_name = path;
    }
    PrintJob job(printer_name, path);
    if (!job.valid()) return;
    GraphView& printer = g_printer_view;
    const PrinterPage page = job.page();
    layout_printer_page(printer, g_screen_view, page, range, preview_metrics());
    // The page must be laid out before this, as drawing uses the printer view's layout. The
    // document is ended only if it was begun, and the result of ending it replaces `printed`, so a
    // failure while finishing the file is reported too.
    bool printed = job.begin_document("Graph", printer.surface);
    if (printed) {
        draw_printed_page(printer, page);
        printed = job.end_document(printer.surface);
    }
    // A printer reports its own troubles; a file of ours that could not be written is ours to report.
    if (!printed && !path.empty()) {
        g_pdf_name = name_after_failed_save(path, offered);
        report_unwritten(path, job.file_failure_reason());
    }
}

void print_graph(bool selection_only) {
    // Set before the dialog runs because init_dialog reads it, and cleared afterwards so that it
    // holds for this one call.
    g_state.selection_only = selection_only;
    run_dialog(kPrintDialog, print_dialog_procedure, "Printer Hook Procedure", g_main_services.window());
    g_state.selection_only = false;
    if (g_state.request == PrintRequest::cancelled) return;
    if (g_state.request == PrintRequest::print) {
        print_page(g_state.range, g_state.printer);
        return;
    }
    // Preview: the chosen printer's page, or the default page after the warning.
    PrintJob job(g_state.printer, "");
    std::string printer_name = g_state.printer;
    if (!job.valid()) {
        MessageBoxRequest box;
        box.text = kNoPrinterSettings;
        box.caption = "WARNING";
        box.icon = BoxIcon::warning;
        box.owner = g_main_services.window();
        show_message_box(box);
        // With an empty name the preview window's Print prints nothing; g_state.printer itself is
        // left as chosen.
        printer_name.clear();
    }
    // The layout comes first: it fills the preview view that the window shows and yields the
    // window's outer size.
    const WindowSize size = layout_preview(g_preview_view, g_screen_view, job.page(), g_state.range, preview_metrics());
    open_preview_window(g_state.range, printer_name, size);
}
