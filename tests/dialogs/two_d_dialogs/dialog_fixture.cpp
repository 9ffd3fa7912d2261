/*
 * Starts the whole program afresh for each test in a temporary directory and puts the shared state
 * back afterwards. Help pages go into a list, a program start is merely reported as done, and the
 * network counts as connected. Tests hand callbacks to drive(), which picks one by template number
 * when a modal dialog opens; the callback has to see its dialog closed, or the call that opened it
 * does not return. The free helpers reach through native_widget() to the Qt widgets for selection,
 * focus and mouse events.
 */
#include "dialog_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

#include <unistd.h>

#include <fstream>

#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "dialogs/math_dialog.h"
#include "dialogs/two_d_graph_dialog.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "history/entry_history.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/network.h"
#include "platform/process.h"
#include "platform/thread.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "view2d/graph_view.h"

namespace {

// The shared objects as a fresh start has them.
void reset_program_state() {
    g_history.clear();
    g_history.set_unsaved_changes(false);
    g_curves = CurveData{};
    GraphView& view = g_screen_view;
    view.graph_shown = 0;
    view.three_d_graph = 0;
    view.grid_on = 0;
    view.zoom_x = view.zoom_y = 1;
    view.scroll_x = view.scroll_y = 0;
    view.integral_shown = 0;
    view.mark_xy = view.mark_x = 0;
    view.computing = 0;
    view.selection = SelectionRect{};
    for (GraphView* v : {&g_screen_view, &g_printer_view, &g_preview_view}) v->indefinite_marked = 0;
    g_stretch_history.clear();
    g_second_function_flag = 0;
    g_first_function_text[0] = g_second_function_text[0] = 0;
    g_formula.set_log_base(10);
    g_formula.stop = 0;
    g_sampling_running = 0;
    g_math_running = 0;
    g_two_d_entry = TwoDEntryState{};
    g_math_dialog = MathDialogState{};
    g_pi_units = PiUnitSettings{};
}

}  // namespace

void EntryDialogTest::SetUp() {
    reset_program_state();
    previous_directory_ = std::filesystem::current_path();
    // The process id and the test's name keep test processes running side by side out of each
    // other's files.
    directory_ =
        std::filesystem::temp_directory_path() / ("quorvane_dialogs_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
    // The unnamed stream dies at the end of this statement, so the file is flushed and closed
    // before start_up() runs.
    std::ofstream(directory_ / "Graph.dat") << "&@ ";  // an empty history
    boxes = std::make_unique<RecordingResponder>();
    set_help_viewer([this](std::string_view page) {
        help_pages.emplace_back(page);
        return true;
    });
    set_program_starter([](const std::string&, const std::vector<std::string>&) { return StartResult::started; });
    set_connection_query([] { return true; });
    // A failure here ends SetUp and skips the test body, but TearDown still runs, which is why it
    // checks the window first.
    ASSERT_TRUE(start_up());
    process_events(10);
    // Leave the title page; whatever entry dialog that opens is cancelled.
    set_dialog_driver([](Window& w) { w.click(kCancel); });
    on_command(Command::two_d_button);
    set_dialog_driver({});
    boxes->clear();
}

void EntryDialogTest::TearDown() {
    // The last driver may hold references to locals of the finished test, so it goes before
    // anything here can open a dialog.
    set_dialog_driver({});
    // Workers must end before the window is destroyed and the shared objects are reset beneath
    // them.
    wait_for_workers();
    if (g_main.window) {
        g_history.set_unsaved_changes(false);
        g_main.window->destroy();
    }
    process_events(5);
    boxes.reset();
    set_help_viewer({});
    set_program_starter({});
    set_connection_query({});
    std::filesystem::current_path(previous_directory_);
    std::error_code ignored;
    // Adds write permission in case a test made the file read-only; the error code keeps a missing
    // file from throwing.
    std::filesystem::permissions(directory_ / "Graph.dat", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory_, ignored);
    reset_program_state();
}

void EntryDialogTest::drive(std::map<int, DialogDriver> drivers) {
    set_dialog_driver([drivers = std::move(drivers)](Window& w) {
        auto found = drivers.find(w.template_number());
        if (found != drivers.end()) found->second(w);
        else {
            // An unexpected dialog fails the test and is ended at once, so its modal loop cannot
            // hang the run.
            ADD_FAILURE() << "dialog " << w.template_number() << " was not expected";
            w.end_dialog(0);
        }
    });
}

std::intptr_t EntryDialogTest::draw_function(const char* x_begin, const char* x_end, const char* formula, int points) {
    drive({{101, [=](Window& w) {
                w.set_text(1000, x_begin);
                w.set_text(1002, x_end);
                w.set_text(1003, formula);
                w.set_position(1027, points);
                w.click(kOk);
                if (w.window_visible() && w.enabled(kCancel)) w.click(kCancel);  // refused: nothing computes
            }}});
    std::intptr_t result = open_two_d_dialog(0);
    set_dialog_driver({});
    return result;
}

// Time is counted in slices of 5, not read from a clock: a timeout of 12 gives checks at 0, 5 and
// 10 and one last check after the third slice.
bool wait_until(const std::function<bool()>& condition, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 5) {
        if (condition()) return true;
        process_events(5);
    }
    return condition();
}

QLineEdit* line_edit(Window& w, int id) {
    auto* dialog = static_cast<QWidget*>(w.native_widget());
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->property("quorvane_control").toInt() == id) return edit;
    }
    return nullptr;
}

std::string selected_text(Window& w, int id) {
    QLineEdit* edit = line_edit(w, id);
    return edit ? edit->selectedText().toStdString() : std::string("<no box>");
}

int focused_box(Window& w) {
    auto* dialog = static_cast<QWidget*>(w.native_widget());
    // The focus can sit in an inner widget that carries no control number, so the search climbs
    // through the parents up to the dialog.
    for (QWidget* widget = dialog->focusWidget(); widget && widget != dialog; widget = widget->parentWidget()) {
        const int id = widget->property("quorvane_control").toInt();
        if (id != 0) return id;
    }
    return 0;
}

void activate(Window& w) {
    auto* dialog = static_cast<QWidget*>(w.native_widget());
    dialog->activateWindow();
    wait_until([dialog] { return dialog->isActiveWindow(); }, 2000);
}

void right_click(Window& w, int id) {
    auto* dialog = static_cast<QWidget*>(w.native_widget());
    const Rect r = w.control_rect(id);
    // The event goes to the dialog itself, aimed at the middle of the control, so the dialog has
    // to find the control from the position.
    const QPoint at(r.x + r.width / 2, r.y + r.height / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, dialog->mapToGlobal(at));
    QApplication::sendEvent(dialog, &event);
}
