/*
 * Shows the laid-out page in a window of its own and prints it on request. Opening stores the
 * range and the printer in g_preview, where the window procedure finds them when the Print command
 * arrives. The preview view must be laid out beforehand, since the paint event only draws it.
 * Print, closing and reopening all end the old window through close_preview.
 */
#include "dialogs/preview_window.h"

#include "dialogs/main_window_services.h"
#include "dialogs/print_dialog.h"
#include "platform/frame_window.h"
#include "view2d/graph_view.h"

namespace {

struct PreviewState {
    Window* window = nullptr;
    PrintRange range = PrintRange::document;
    std::string printer;  // empty: Print prints nothing
};
PreviewState g_preview;

// The main window comes back as it was before the preview.
void close_preview(Window& w) {
    // The main window is enabled while the preview still exists, so an enabled window is there to
    // take the focus.
    if (Window* main = g_main_services.window()) {
        main->enable_window(true);
        main->bring_to_front();
    }
    // Cleared before the window is destroyed, so preview_window() does not hand out a dying
    // window.
    g_preview.window = nullptr;
    g_preview_view.surface.release();
    w.destroy();
}

std::intptr_t preview_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init:
            if (Window* main = g_main_services.window()) main->enable_window(false);
            return 1;
        case EventKind::paint:
            if (e.surface) draw_preview(g_preview_view, *e.surface);
            return 1;
        case EventKind::command:
            if (e.id != kPreviewPrintCommand) return 0;
            if (!g_preview.printer.empty()) print_page(g_preview.range, g_preview.printer);
            close_preview(w);
            return 1;
        case EventKind::close: close_preview(w); return 1;
        default: return 0;
    }
}

}  // namespace

Window* open_preview_window(PrintRange range, const std::string& printer_name, WindowSize size) {
    if (g_preview.window) close_preview(*g_preview.window);
    g_preview.range = range;
    g_preview.printer = printer_name;
    const PreviewMetrics metrics = preview_metrics();
    FrameWindowSpec spec;
    spec.title = "Document Preview";
    spec.procedure = preview_procedure;
    spec.procedure_name = "Preview Window Procedure";
    spec.menu = kPreviewMenu;
    spec.x = 0;
    spec.y = 0;
    // The window's outer size less its frame and caption: the menu bar and the page.
    spec.width = size.width - 2 * metrics.edge_x;
    // An outer size of 816 by 1000 with edges of 8 and a caption of 30 gives 800 by 954.
    spec.height = size.height - metrics.caption - 2 * metrics.edge_y;
    Window* window = create_frame_window(spec);
    g_preview.window = window;
    if (window) window->show_window(true);
    return window;
}

Window* preview_window() { return g_preview.window; }
