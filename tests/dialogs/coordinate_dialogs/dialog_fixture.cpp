/*
 * Drives the program's real globals to put a sampled function or a solved equation on the main
 * window, then gives tests ways to read the dialogs opened over it. Formula text passes through
 * validation and compilation into g_formula, the results land in g_curves, and g_screen_view draws
 * them. SetUp must have run before either graph helper, since they need the started main window.
 * Dialogs are looked up through their global window handles, so the lookups follow a dialog as it
 * opens and closes. TearDown puts back the shared state that would otherwise leak into the next
 * test.
 */
#include "dialog_fixture.h"

#include <QLineEdit>
#include <QWidget>

#include <cstring>

#include "analysis/coordinate_finders.h"
#include "analysis/curve_sampling.h"
#include "analysis/equation_solver.h"
#include "dialogs/coordinate_information_dialog.h"
#include "dialogs/equation_solutions_dialog.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/thread.h"
#include "platform/toolbar.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "view2d/graph_view.h"

void CoordinateDialogTest::SetUp() {
    ProgramTest::SetUp();
    g_coordinate_information = CoordinateInformationState{};
    g_formula.precision_exponent = 5;
    start();
    // The right click of the view reaches the dialog as the main window will route it.
    g_screen_view.host.open_coordinate_information_at = show_coordinate_information_at;
}

// The order matters: dialogs are destroyed first, then workers are waited for and their remaining
// messages handled, and the globals are reset after that, when no finder can still write to them.
void CoordinateDialogTest::TearDown() {
    if (Window* w = information()) w->destroy();
    if (Window* w = solutions()) w->destroy();
    wait_for_workers();
    process_events(5);
    g_find_running = 0;
    g_coordinate_information = CoordinateInformationState{};
    g_screen_view.mark_xy = g_screen_view.mark_x = 0;
    g_screen_view.scroll_x = g_screen_view.scroll_y = 0;
    g_formula.precision_exponent = 5;
    g_curves.x_begin = g_curves.x_end = 0;
    ProgramTest::TearDown();
}

// The formula must fit in kMaxTypedLength characters. The range is set before the arrays are
// allocated and sampled, and the view is set up from finished samples. A failed ASSERT leaves this
// helper but not the calling test, which goes on without a graph.
void CoordinateDialogTest::show_function(const char* formula, double x0, double x1, int n) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    ASSERT_TRUE(g_formula.validate(text, ValidationMode::function)) << g_formula.validation_message;
    g_formula.compile(SlotId::first_function);
    std::strcpy(g_first_function_text, formula);
    g_second_function_flag = 0;
    g_curves.x_begin = x0;
    g_curves.x_end = x1;
    allocate_curve_arrays(g_curves, n);
    g_formula.border_tolerance = 10;
    g_formula.keep_interval = 10;
    g_formula.stop = 0;
    ASSERT_TRUE(sample_curve(g_formula, g_curves, ProgressSink{}));
    g_screen_view.graph_shown = 1;
    g_screen_view.setup_new_graph();
    state_2d();
    g_main.window->repaint_now();  // the visible extents of the right click
}

void CoordinateDialogTest::show_equation_graph(const char* formula, double x0, double x1, double y0, double y1) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation)) << g_formula.validation_message;
    g_formula.compile(SlotId::equation);
    std::strcpy(g_equation_text, formula);
    g_curves.eq_x_begin = x0;
    g_curves.eq_x_end = x1;
    g_curves.eq_y_begin = y0;
    g_curves.eq_y_end = y1;
    EquationSolutions result;
    // Starts set and is not cleared here, so the solver gets no request to stop.
    AtomicFlag running(1);
    ASSERT_TRUE(solve_equation(g_formula, g_curves, ProgressSink{}, result, running));
    install_solutions(g_curves, std::move(result));
    g_screen_view.graph_shown = 1;
    g_screen_view.setup_new_graph();
    state_equation();
    g_main.window->repaint_now();
}

Window* CoordinateDialogTest::information() const { return find_window(g_coordinate_information_window); }
Window* CoordinateDialogTest::solutions() const { return find_window(g_equation_solutions_window); }

void CoordinateDialogTest::wait_for_find() {
    // Both conditions are needed: a cancelled search clears g_find_running while its worker may
    // still be alive. The rounds are bounded so that a stuck finder fails the test instead of
    // hanging it.
    for (int i = 0; i < 4000 && (g_find_running || running_workers() > 0); ++i) process_events(5);
    // One more round handles a message posted just as the last worker ended.
    process_events(5);
    ASSERT_FALSE(g_find_running) << "the curve finder did not end";
}

std::vector<std::string> CoordinateDialogTest::items(const Window& w, int id) {
    std::vector<std::string> texts;
    for (int i = 0; i < w.item_count(id); ++i) texts.push_back(w.item_text(id, i));
    return texts;
}

std::vector<double> CoordinateDialogTest::item_values(const Window& w, int id) {
    std::vector<double> values;
    for (const std::string& text : items(w, id)) {
        double value = 0;
        EXPECT_TRUE(parse_double(text.c_str(), value)) << text;
        // Pushed even when the text did not parse, so indexes still match the rows of the list.
        values.push_back(value);
    }
    return values;
}

int CoordinateDialogTest::focus_of(const Window& w) {
    // The offscreen platform activates no window, so the dialog's own focus widget is asked.
    auto* top = static_cast<QWidget*>(w.native_widget());
    QWidget* focused = top->focusWidget();
    // 0 stands for no focus widget, and also for one without an "id" property.
    return focused ? focused->property("id").toInt() : 0;
}

bool CoordinateDialogTest::text_selected(const Window& w, int id) {
    auto* top = static_cast<QWidget*>(w.native_widget());
    for (QLineEdit* edit : top->findChildren<QLineEdit*>()) {
        if (edit->property("id").toInt() != id) continue;
        // An empty box counts as selected, since it has no text to select.
        return edit->text().isEmpty() || edit->selectedText() == edit->text();
    }
    return false;
}

std::string CoordinateDialogTest::validation_message(const char* text) {
    // A store of its own keeps the expected failure from changing the message held in g_formula.
    FormulaStore scratch;
    double ignored;
    EXPECT_FALSE(read_number_box(scratch, text, ignored)) << text;
    return scratch.validation_message;
}

std::vector<bool> CoordinateDialogTest::menu_and_toolbar_states() const {
    const Window& main = *g_main.window;
    std::vector<bool> states;
    for (int position = 0; position < menu_top_count(main); ++position)
        states.push_back(menu_top_enabled(main, position));
    for (int command : toolbar_entries(main)) {
        // Entries with command 0 are not buttons and are skipped. Menu states come first, then
        // buttons, so two snapshots compare position by position.
        if (command != 0) states.push_back(toolbar_enabled(main, command));
    }
    return states;
}

void CoordinateDialogTest::screen_position(double x, double y, int& sx, int& sy) const {
    const GraphView& view = g_screen_view;
    sx = pixel_int(view.to_pixel_x(x));
    // The view's rows start below the toolbar while client rows include it, hence the added
    // height. The conversion to screen coordinates then rewrites sx and sy in place.
    sy = pixel_int(view.to_pixel_y(y)) + view.toolbar_height;
    g_main.window->client_to_screen(sx, sy);
}
