// The Save To File dialog and its worker. The export is prepared on the user-interface
// thread (the bitmap view's geometry and fonts, the screen's pixels for Current Screen As
// Is); the worker then draws only into the bitmap view and writes the file, and shares
// with the dialog nothing but the cancel flag and its done message.

#include "dialogs/save_to_file_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "dialogs/main_window_services.h"
#include "formula/flag.h"
#include "output/export_render.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/save_file_dialog.h"
#include "platform/screen.h"
#include "platform/thread.h"
#include "view2d/graph_view.h"

namespace {

using namespace SaveToFileControl;

// The types a picture is saved as, in the order of the save dialog's list; a new type is a
// new row.
struct PictureFilter {
    const char* caption;
    const char* suffix;
    PictureType type;
};
constexpr PictureFilter kPictureFilters[] = {
    {"BMP Files", "bmp", PictureType::bmp},
    {"PNG Files", "png", PictureType::png},
    {"SVG Files", "svg", PictureType::svg},
    {"PDF Files", "pdf", PictureType::pdf},
};
constexpr const char* kDocumentFactors[] = {"25%", "50%", "75%"};
constexpr const char* kSelectionFactors[] = {"150%", "200%", "400%"};
constexpr double kDocumentScales[] = {0.25, 0.5, 0.75};
constexpr double kSelectionScales[] = {1.5, 2, 4};

struct ExportRun {
    ExportJob job;
    AtomicFlag cancel;
    WindowHandle dialog;
    std::string reason;   // written by the worker before its done message
    std::string offered;  // the name the save-file dialog offered
};

struct SaveToFileState {
    ExportChoice choice;
    bool selection_only = false;
    // Also tells Cancel whether there is a worker to stop or the dialog can simply end.
    std::shared_ptr<ExportRun> run;  // while the worker runs
};
SaveToFileState g_state;
std::string g_file_name = "Graph.bmp";
PictureType g_file_type = PictureType::bmp;  // the type of the last file written

bool main_window_maximized() {
    Window* main = g_main_services.window();
    return main != nullptr && main->is_maximized();
}

// The full-screen client size: the free part of the screen below a caption.
PictureSize full_screen_size() {
    const Rect area = work_area();
    // A work area of 1920 by 1040 with a caption of 30 gives 1920 by 1010.
    return {area.width, area.height - caption_height()};
}

// A picture the export would refuse: its message (the drawing's own, or that of the BMP
// file the estimate counts); nullptr for one it takes.
const char* refusal_of_choice(PictureType type) {
    const PictureSize size = export_size(g_screen_view, g_state.choice, full_screen_size());
    return picture_refusal(g_state.choice, size, pixel_int(g_screen_view.margin_y), type);
}

// The size of the file of the last chosen type; a vector picture's size depends on what it
// draws, not on its pixels.
void show_estimate(Window& w) {
    if (const char* refusal = refusal_of_choice(g_file_type)) {
        w.set_text(estimate, refusal);
        return;
    }
    if (is_vector(g_file_type)) {
        w.set_text(estimate, "vector");
        return;
    }
    const std::int64_t bytes = estimate_size(g_screen_view, g_state.choice, full_screen_size());
    w.set_text(estimate, std::to_string(bytes) + " Bytes");
}

void show_error(Window& w, const std::string& text) {
    MessageBoxRequest box;
    box.text = text;
    box.icon = BoxIcon::error;
    box.owner = &w;
    show_message_box(box);
}

// The choices that can be made for the source, the window and the selection.
void enable_choices(Window& w) {
    // Also brings the controls back after a failed write, since start_export disables them all
    // except Cancel.
    const bool maximized = main_window_maximized();
    const bool screen = g_state.choice.source == ExportSource::screen;
    w.enable(document, !g_state.selection_only);
    w.enable(current_screen, !g_state.selection_only);
    w.enable(current_selection, g_state.selection_only || g_screen_view.has_selection());
    // Other is off for any screen export, so with a maximized window the screen has no choice of
    // size and keeps the scale of 1 set by choose_source.
    w.enable(as_is, !(screen && maximized));
    w.enable(fit_to_screen, !(screen && maximized));
    w.enable(other, !screen);
    w.enable(factors, !screen && w.checked(other));
    w.enable(full_color, true);
    w.enable(eight_bits, true);
    w.enable(kOk, true);
}

void fill_factors(Window& w, ExportSource source) {
    w.clear_items(factors);
    // A screen export has no factors, so its list stays empty.
    if (source == ExportSource::screen) return;
    for (const char* text : source == ExportSource::document ? kDocumentFactors : kSelectionFactors)
        w.add_item(factors, text);
    w.select_item(factors, 0);
}

double listed_scale(Window& w) {
    // The clamp keeps the index within the three entries: -1 becomes 0. Index 2 means 0.75 for the
    // document and 4 for a selection.
    const int i = std::max(0, std::min(2, w.selected_item(factors)));
    return g_state.choice.source == ExportSource::document ? kDocumentScales[i] : kSelectionScales[i];
}

// A new source: the size goes back to As Is and the list to that source's factors.
void choose_source(Window& w, ExportSource source) {
    g_state.choice.source = source;
    g_state.choice.scale = 1;
    // Goes before enable_choices, which reads whether Other is checked to decide on the factor
    // list.
    w.check_radio(as_is, other, as_is);
    fill_factors(w, source);
    enable_choices(w);
    show_estimate(w);
}

void init_dialog(Window& w) {
    // Apart from a selection source, the choice keeps the defaults of ExportChoice, so the buttons
    // checked below have to agree with them.
    g_state.choice = ExportChoice{};
    g_state.run.reset();
    w.set_range(progress, 0, 100);
    w.show(progress, false);
    w.check_radio(full_color, eight_bits, full_color);
    w.check_radio(as_is, other, as_is);
    if (g_state.selection_only) {
        g_state.choice.source = ExportSource::selection;
        w.set_checked(document, false);
        w.set_checked(current_screen, false);
        w.set_checked(current_selection, true);
    } else {
        w.set_checked(document, false);
        w.set_checked(current_selection, false);
        w.set_checked(current_screen, true);
    }
    fill_factors(w, g_state.choice.source);
    enable_choices(w);
    show_estimate(w);
}

// Called from the worker with the run as its context, and so posts the percentage through the
// handle instead of touching the control.
void move_progress(void* context, int percent) {
    post_progress(static_cast<const ExportRun*>(context)->dialog, progress, percent);
}

// OK: the file name, then the worker.
void start_export(Window& w) {
    // A picture too large to draw is refused before a name is asked for; one too large
    // for a BMP file may still go into a PNG file.
    const char* refusal = refusal_of_choice(PictureType::png);
    if (refusal != nullptr) {
        show_error(w, refusal);
        return;
    }
    int filter = 0;
    SaveFileRequest request;
    request.owner = &w;
    request.initial_name = g_file_name;
    for (const PictureFilter& type : kPictureFilters) request.filters.push_back({type.caption, type.suffix});
    request.chosen_filter = &filter;
    const std::string path = ask_save_file_name(request);
    if (path.empty()) return;  // the dialog stays open
    auto run = std::make_shared<ExportRun>();
    run->offered = g_file_name;
    g_file_name = path;

    run->job.choice = g_state.choice;
    run->job.path = path;
    // The name's own suffix decides; a name without one takes the filter's type.
    const std::size_t dot = path.find_last_of('.');
    const bool has_suffix = dot != std::string::npos && path.find('/', dot) == std::string::npos;
    const int chosen = std::clamp(filter, 0, static_cast<int>(std::size(kPictureFilters)) - 1);
    run->job.type = has_suffix ? picture_type_of(path) : kPictureFilters[chosen].type;
    g_file_type = run->job.type;
    run->dialog = w.handle();
    prepare_export(run->job, g_bitmap_view, g_screen_view, full_screen_size());
    refusal = picture_refusal(run->job.choice, run->job.size, pixel_int(g_bitmap_view.margin_y), run->job.type);
    if (refusal != nullptr) {
        show_error(w, refusal);  // the dialog stays open for another choice
        return;
    }

    for (int id : {document, current_screen, current_selection, as_is, fit_to_screen, other, factors, full_color,
                   eight_bits, kOk})
        w.enable(id, false);
    w.set_position(progress, 0);
    w.show(progress, true);
    g_state.run = run;
    start_worker([run] {
        const ProgressSink sink{move_progress, run.get()};
        const ExportOutcome outcome = run_export(run->job, g_bitmap_view, run->cancel, sink, &run->reason);
        post_message(run->dialog, kExportDoneMessage, static_cast<std::intptr_t>(outcome));
    });
}

void on_export_done(Window& w, ExportOutcome outcome) {
    std::shared_ptr<ExportRun> run = std::move(g_state.run);
    if (!run) return;
    g_screen_view.clamp_scroll();
    if (outcome == ExportOutcome::written) {
        w.end_dialog(1);
        return;
    }
    if (outcome == ExportOutcome::cancelled) {
        w.end_dialog(0);
        return;
    }
    // The file could not be written: say so, and let the user choose another name (in
    // another folder than the one that failed).
    g_file_name = name_after_failed_save(run->job.path, run->offered);
    w.show(progress, false);
    show_error(w, cannot_write_message(run->job.path, run->reason));
    enable_choices(w);
}

std::intptr_t on_command(Window& w, const Event& e) {
    // Handled before the test for clicks, which would otherwise discard the list's notification.
    if (e.id == factors && e.code == Notification::selection_changed) {
        g_state.choice.scale = listed_scale(w);
        show_estimate(w);
        return 1;
    }
    if (e.code != Notification::clicked) return 0;
    switch (e.id) {
        case document: choose_source(w, ExportSource::document); return 1;
        case current_screen: choose_source(w, ExportSource::screen); return 1;
        case current_selection: choose_source(w, ExportSource::selection); return 1;
        case as_is:
        case fit_to_screen:
        case other:
            w.enable(factors, e.id == other);
            // The scale doubles as a code: 1 is As Is, 0 is Fit To Screen, and other values are
            // real factors, such as 0.25 for the document's first entry.
            g_state.choice.scale = e.id == as_is ? 1 : e.id == fit_to_screen ? 0 : listed_scale(w);
            show_estimate(w);
            return 1;
        case full_color:
        case eight_bits:
            g_state.choice.bits = e.id == eight_bits ? 8 : 24;
            show_estimate(w);
            return 1;
        case kOk: start_export(w); return 1;
        // During an export this only asks the worker to stop. The dialog stays open until the done
        // message, and if the file was already written by then it ends with 1, not 0.
        case kCancel:
            if (g_state.run) g_state.run->cancel = 1;  // the worker ends the dialog
            else w.end_dialog(0);
            return 1;
        default: return 0;
    }
}

std::intptr_t save_to_file_procedure(Window& w, const Event& e) {
    switch (e.kind) {
        case EventKind::init: init_dialog(w); return 1;
        case EventKind::command: return on_command(w, e);
        case EventKind::user:
            if (e.id != kExportDoneMessage) return 0;
            on_export_done(w, static_cast<ExportOutcome>(e.wparam));
            return 1;
        default: return 0;
    }
}

}  // namespace

std::intptr_t open_save_to_file_dialog(bool selection_only) {
    // Set before the dialog runs because init_dialog reads it, and cleared afterwards so that it
    // holds for this opening only.
    g_state.selection_only = selection_only;
    const std::intptr_t result = run_dialog(kSaveToFileDialog, save_to_file_procedure, "Save to File Dialog Procedure",
                                            g_main_services.window());
    g_state.selection_only = false;
    return result;
}

// "Graph.bmp" until a name has been chosen. The reference is to the stored string itself, so a
// caller that keeps it sees later choices.
const std::string& save_to_file_name() { return g_file_name; }
