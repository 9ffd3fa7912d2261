/*
 * Runs the whole program inside one test process, with a fresh state and a temporary directory for
 * each test. SetUp resets the shared globals and replaces boxes, help, web pages and program
 * starts with recorders; a test then calls start() and one of the show functions, which write
 * graph values straight into the globals and call the state function of the mode. TearDown
 * destroys the window, lets the workers finish and only then removes the recorders and the
 * directory.
 */
#include "program_fixture.h"

#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "analysis/curve_data.h"
#include "formula/formula_store.h"
#include "history/entries_folder.h"
#include "history/entry_history.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/network.h"
#include "platform/thread.h"
#include "platform/web_page.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "shell/program.h"
#include "view2d/graph_view.h"

namespace {

// Puts the shared objects back as a fresh start has them.
void reset_program_state() {
    g_history.clear();
    g_history.set_unsaved_changes(false);
    CurveData& curves = g_curves;
    curves.function.clear();
    curves.function_count = 0;
    curves.second_function.clear();
    curves.second_function_count = 0;
    curves.derivative.clear();
    curves.derivative_count = 0;
    curves.integral.clear();
    curves.integral_count = 0;
    curves.solutions.clear();
    curves.solution_count = -1;
    GraphView& view = g_screen_view;
    view.graph_shown = 0;
    view.three_d_graph = 0;
    view.grid_on = 0;
    view.zoom_x = view.zoom_y = 1;
    view.integral_shown = 0;
    view.indefinite_marked = 0;
    view.selection = SelectionRect{};
    view.mouse_mode = 0;
    g_stretch_history.clear();
    g_second_function_flag = 0;
    g_first_function_text[0] = g_second_function_text[0] = 0;
}

// Samples a line at 201 points from x = -1 to x = 1 in steps of 0.01. Slope -1 and offset 0.5 give
// y = 1.5 at the first point and -0.5 at the last.
std::vector<CurvePoint> line_points(double slope, double offset) {
    std::vector<CurvePoint> points(201);
    for (int i = 0; i <= 200; ++i) {
        // The divisor must be a double: an integer division would leave only the x values -1, 0
        // and 1.
        points[i].x = -1 + i / 100.0;
        points[i].y = slope * points[i].x + offset;
    }
    return points;
}

}  // namespace

void ProgramTest::SetUp() {
    reset_program_state();
    previous_directory = std::filesystem::current_path();
    // The process number and the test name keep tests that run at the same time out of each
    // other's Graph.dat.
    directory =
        std::filesystem::temp_directory_path() / ("quorvane_gui_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    boxes = std::make_unique<RecordingResponder>();
    // This callback and others below capture the fixture by pointer, so TearDown has to unset them
    // before the object goes away.
    set_help_viewer([this](std::string_view page) {
        help_pages.emplace_back(page);
        return true;
    });
    set_program_starter([this](const std::string& program, const std::vector<std::string>&) {
        started.push_back(program);
        return StartResult::started;
    });
    set_connection_query([] { return true; });
    set_web_page_opener([this](const std::string& address) {
        web_pages.push_back(address);
        return WebPageResult::opened;
    });
    // An entry dialog opened by a command is cancelled as a user would, unless the test
    // drives it itself; the loading dialog ends on its own.
    set_dialog_driver([](Window& dialog) {
        if (dialog.template_number() != kLoadingDialog) dialog.click(kCancel);
    });
}

void ProgramTest::TearDown() {
    // A test may have closed the window itself, which leaves the pointer null.
    if (g_main.window) {
        g_history.set_unsaved_changes(false);  // nothing to ask at the end
        g_main.window->destroy();
    }
    process_events(5);   // the end of the message loop that the destroy asked for
    wait_for_workers();  // no worker of this test outlives it into the next, or the exit
    boxes.reset();
    set_dialog_driver({});
    set_help_viewer({});
    set_program_starter({});
    set_connection_query({});
    set_web_page_opener({});
    set_entries_folder({});
    // Steps out of the directory before it is removed.
    std::filesystem::current_path(previous_directory);
    std::error_code ignored;
    // Makes Graph.dat writable again in case a test took that away; the error for a missing file
    // is ignored.
    std::filesystem::permissions(directory / "Graph.dat", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory, ignored);
    reset_program_state();
}

void ProgramTest::start(const char* entries) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // start_up runs.
    if (entries) std::ofstream(directory / "Graph.dat") << entries;
    ASSERT_TRUE(start_up());
    process_events(10);
    g_main.window->repaint_now();
}

void ProgramTest::show_two_d_function() {
    g_screen_view.graph_shown = 1;
    g_curves.function = line_points(1, 0);
    g_curves.function_count = static_cast<int>(g_curves.function.size());
    g_curves.x_begin = -1;
    g_curves.x_end = 1;
    g_curves.y_min = -1;
    g_curves.y_max = 1;
    std::snprintf(g_first_function_text, sizeof g_first_function_text, "x");
    // Comes after the curve and its ranges are in place, and before the state function sets the
    // menus for the mode.
    g_screen_view.setup_new_graph();
    state_2d();
}

// Leaves the menus alone; a test that needs them updated calls second_function_added afterwards.
// The range follows from the line: -0.5 at x = 1 and 1.5 at x = -1.
void ProgramTest::show_second_function() {
    g_curves.second_function = line_points(-1, 0.5);
    g_curves.second_function_count = static_cast<int>(g_curves.second_function.size());
    g_curves.second_y_min = -0.5;
    g_curves.second_y_max = 1.5;
    std::snprintf(g_second_function_text, sizeof g_second_function_text, "-x+0.5");
}

void ProgramTest::show_equation() {
    g_screen_view.graph_shown = 1;
    g_curves.eq_x_begin = g_curves.eq_y_begin = -2;
    g_curves.eq_x_end = g_curves.eq_y_end = 2;
    // Three points that satisfy x^2 + y^2 = 1, matching the equation text.
    g_curves.solutions = {{-1, 0}, {0, 1}, {1, 0}};
    g_curves.solution_count = 3;
    std::snprintf(g_equation_text, sizeof g_equation_text, "x^2+y^2-1");
    g_screen_view.setup_new_graph();
    state_equation();
}

void ProgramTest::show_three_d() {
    g_screen_view.graph_shown = 1;
    g_screen_view.three_d_graph = 1;
    state_3d();
}

bool ProgramTest::file_exists(const char* name) const { return std::filesystem::exists(directory / name); }

// Returns null when no control has the id. A widget without the property reads as 0, so the id
// must not be 0.
QWidget* ProgramTest::main_window_control(int id) {
    for (QWidget* widget : static_cast<QWidget*>(g_main.window->native_widget())->findChildren<QWidget*>()) {
        if (widget->property("quorvane_control").toInt() == id) return widget;
    }
    return nullptr;
}
