// OK with a valid entry: the worker's run, Stop, the equation graph that replaces the
// graph on screen, the entry that joins the history and comes back at the next opening.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "analysis/curve_data.h"
#include "dialog_fixture.h"
#include "dialogs/log_base_dialog.h"
#include "formula/number_display.h"
#include "history/entry_history.h"
#include "platform/menu.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "view3d/three_d_graph.h"

namespace {

using namespace EquationControl;

// The solutions of the same equation solved directly, at the store's settings.
EquationSolutions solve_directly(const char* typed, double x0, double x1, double y0, double y1) {
    auto store = std::make_unique<FormulaStore>();
    store->equation_points_x = g_formula.equation_points_x;
    store->equation_points_y = g_formula.equation_points_y;
    store->precision_exponent = g_formula.precision_exponent;
    char text[kMaxTypedLength + 1];
    std::strcpy(text, typed);
    EXPECT_TRUE(store->validate(text, ValidationMode::equation));
    store->compile(SlotId::equation);
    CurveData ranges;
    ranges.eq_x_begin = x0;
    ranges.eq_x_end = x1;
    ranges.eq_y_begin = y0;
    ranges.eq_y_end = y1;
    EquationSolutions result;
    AtomicFlag running(1);
    EXPECT_TRUE(solve_equation(*store, ranges, ProgressSink{}, result, running));
    return result;
}

TEST_F(EquationDialogTest, TheSolvedEquationReplacesTheGraphOnScreen) {
    start();
    show_two_d_function();
    on_command(Command::grid);
    ASSERT_EQ(g_screen_view.grid_on, 1);

    const std::intptr_t result = run(kEquationVariant, [](Window& w) {
        enter(w, {"-2", "2", "-pi/2", "pi/2", "x^2 + y^2 - 1"});
        w.step_up_down(x_points, -2);   // 300 points
        w.step_up_down(precision, -2);  // 1e-3
        w.click(kOk);
        // While the worker runs only Stop is enabled.
        for (int id : {x_begin, x_end, y_begin, y_end, formula, use_prompts, x_points, y_points, precision, kOk,
                       kCancel, history}) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(w.enabled(id));
        }
        EXPECT_TRUE(w.enabled(stop));
        EXPECT_TRUE(w.visible(progress));
        EXPECT_EQ(w.position(progress), 0);
        EXPECT_TRUE(g_screen_view.computing);
        EXPECT_TRUE(wait_for_worker());
    });
    ASSERT_EQ(result, 1);

    // The graph is the solver's, at the dialog's settings.
    const EquationSolutions expected = solve_directly("x^2+y^2-1", -2, 2, -kPi / 2, kPi / 2);
    ASSERT_EQ(g_curves.solution_count, static_cast<int>(expected.points.size()));
    ASSERT_GT(g_curves.solution_count, 100);
    for (int i = 0; i < g_curves.solution_count; ++i) {
        ASSERT_EQ(g_curves.solutions[i].x, expected.points[i].x) << i;
        ASSERT_EQ(g_curves.solutions[i].y, expected.points[i].y) << i;
    }
    EXPECT_EQ(g_curves.eq_y_end, kPi / 2);
    EXPECT_STREQ(g_equation_text, "x^2+y^2-1");

    // The 2D graph and the grid are gone; the menus are the equation graph's.
    EXPECT_EQ(current_mode(), Mode::equation);
    EXPECT_EQ(g_curves.function_count, 0);
    EXPECT_EQ(g_screen_view.grid_on, 0);
    Window& main = *g_main.window;
    EXPECT_EQ(menu_caption(main, Command::grid), "Draw Grid");
    EXPECT_TRUE(menu_checked(main, Command::equation));
    EXPECT_FALSE(menu_checked(main, Command::two_d_graph));
    EXPECT_FALSE(menu_enabled(main, Command::add_function));
    EXPECT_FALSE(g_screen_view.computing);
    EXPECT_EQ(g_screen_view.zoom_x, 1);

    // The entry joined the history as an equation, without its spaces.
    ASSERT_EQ(g_history.count(EntryKind::equation), 1);
    const HistoryEntry& entry = g_history.entries().front();
    EXPECT_EQ(entry.kind(), EntryKind::equation);
    EXPECT_EQ(entry.y_begin, "-pi/2");
    EXPECT_EQ(entry.formula, "x^2+y^2-1");

    // Reopening shows the five texts in the same mode, empty boxes in the other.
    run(kEquationVariant, [](Window& w) {
        EXPECT_EQ(box_texts(w), "-2|2|-pi/2|pi/2|x^2+y^2-1|");
        EXPECT_TRUE(w.enabled(history));
    });
    run(kThreeDFunctionVariant, [](Window& w) { EXPECT_EQ(box_texts(w), "|||||"); });
    run(kEquationVariant, [](Window& w) { EXPECT_EQ(box_texts(w), "-2|2|-pi/2|pi/2|x^2+y^2-1|"); });
}

TEST_F(EquationDialogTest, StopEndsALargeSolveAndLeavesNoGraph) {
    start();
    show_equation();
    const std::intptr_t result = run(kEquationVariant, [](Window& w) {
        // Millions of solutions, a bisection in nearly every cell: long even on every core.
        enter(w, {"-99", "99", "-99", "99", "sin(x*y*99)-0.5+sin(x)^2*cos(y)^2*atan(x*y)*0.001"});
        w.step_up_down(x_points, 20);
        w.step_up_down(y_points, 20);
        ASSERT_EQ(g_formula.equation_points_x, 2000);
        w.click(kOk);
        // The dialog keeps handling its events while the worker runs.
        process_events(20);
        EXPECT_TRUE(g_screen_view.computing);
        w.click(stop);
        EXPECT_FALSE(w.enabled(stop));
        ASSERT_TRUE(wait_for_worker());
        // Back to the input, which is all still there.
        EXPECT_TRUE(w.window_visible());
        for (int id : {x_begin, x_end, y_begin, y_end, formula, use_prompts, x_points, y_points, precision, kOk,
                       kCancel, history}) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(w.enabled(id));
        }
        EXPECT_FALSE(w.enabled(stop));
        EXPECT_FALSE(w.visible(progress));
        EXPECT_EQ(box_texts(w), "-99|99|-99|99|sin(x*y*99)-0.5+sin(x)^2*cos(y)^2*atan(x*y)*0.001|");
        EXPECT_EQ(g_curves.solution_count, -1);
        w.click(kCancel);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_curves.solution_count, -1);
    EXPECT_TRUE(g_curves.solutions.empty());
    // No graph of any kind is left: the menus are in their no-graph state.
    EXPECT_EQ(current_mode(), Mode::no_graph);
    EXPECT_FALSE(menu_enabled(*g_main.window, Command::save_as_file));
}

TEST_F(EquationDialogTest, AnEquationWithoutSolutionsReplacesA3DGraphByAnEmptyGraph) {
    start();
    show_three_d();
    const std::intptr_t result = run(kEquationVariant, [](Window& w) {
        enter(w, {"-2", "2", "-2", "2", "x^2+y^2+1"});
        w.click(kOk);
        wait_for_worker();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_curves.solution_count, 0);
    EXPECT_EQ(g_screen_view.three_d_graph, 0);
    EXPECT_EQ(current_mode(), Mode::equation);
    EXPECT_FALSE(menu_checked(*g_main.window, Command::three_d_graph));
    EXPECT_TRUE(menu_checked(*g_main.window, Command::equation));
}

TEST_F(EquationDialogTest, AFormulaWithLogAsksForTheBaseFirst) {
    start();
    leave_title_page();
    int asked = 0;
    const std::intptr_t result = run(
        kEquationVariant,
        [](Window& w) {
            enter(w, {"1", "8", "0", "4", "y-log(x)"});
            w.click(kOk);
            EXPECT_TRUE(wait_for_worker());
        },
        [&](Window& w) {
            ++asked;
            EXPECT_EQ(w.template_number(), kLogBaseDialog);
            w.click(LogBaseControl::other);
            w.set_text(LogBaseControl::base, "2");
            w.click(kOk);
        });
    ASSERT_EQ(result, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g_formula.log_base, 2);
    // The graph is y = log2(x).
    ASSERT_GT(g_curves.solution_count, 100);
    for (const SolutionPoint& p : g_curves.solutions) ASSERT_NEAR(p.y, std::log2(p.x), 1e-4) << p.x;
}

TEST_F(EquationDialogTest, AThreeDFunctionBecomesTheSurfaceOnScreen) {
    start();
    show_equation();  // given up at OK: the 3D graph takes over the ranges it shares
    g_formula.surface_points_x = 200;
    const std::intptr_t result = run(kThreeDFunctionVariant, [](Window& w) {
        enter(w, {"-3", "3", "-2", "2", "sin(x)*cos(y)"});
        w.click(kOk);
        ASSERT_TRUE(wait_for_worker());
        EXPECT_FALSE(w.window_visible());
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_curves.solution_count, -1);
    EXPECT_EQ(current_mode(), Mode::three_d);
    const view3d::SurfaceGrid& grid = view3d::g_three_d.grid;
    EXPECT_EQ(grid.nx, 200);
    EXPECT_EQ(grid.ny, 100);
    EXPECT_EQ(grid.x_beg, -3);
    EXPECT_EQ(grid.y_end, 2);
    EXPECT_EQ(grid.defined_count, 201 * 101);
    EXPECT_STREQ(g_equation_text, "sin(x)*cos(y)");
    ASSERT_NE(view3d::g_three_d.canvas, nullptr);
    EXPECT_TRUE(g_main.window->visible(Command::shading));
    ASSERT_EQ(g_history.count(EntryKind::three_d), 1);
    EXPECT_EQ(g_history.entries().front().group_mark, 'y');
    run(kThreeDFunctionVariant, [](Window& w) { EXPECT_EQ(box_texts(w), "-3|3|-2|2|sin(x)*cos(y)|"); });
    run(kEquationVariant, [](Window& w) { EXPECT_EQ(box_texts(w), "|||||"); });
}

TEST_F(EquationDialogTest, StopOrAFunctionDefinedNowhereLeaveNoSurface) {
    start();
    leave_title_page();
    g_formula.surface_points_x = g_formula.surface_points_y = 500;
    // Stop right after OK: the long computation (many extremes along y, each refined
    // through long factorials) ends within one row and nothing is drawn.
    run(kThreeDFunctionVariant, [](Window& w) {
        enter(w, {"0", "30", "0", "30", "sin(x*y*900)*(x*y/6)!/(x*y/6)!"});
        w.click(kOk);
        w.click(stop);
        ASSERT_TRUE(wait_for_worker());
        EXPECT_TRUE(w.window_visible());
        EXPECT_TRUE(w.enabled(kOk));
        EXPECT_FALSE(w.visible(progress));
        w.click(kCancel);
    });
    EXPECT_EQ(current_mode(), Mode::no_graph);
    EXPECT_EQ(view3d::g_three_d.canvas, nullptr);

    // Defined nowhere: the dialog says so and stays open for another entry.
    g_formula.surface_points_x = g_formula.surface_points_y = 100;
    boxes->clear();
    run(kThreeDFunctionVariant, [&](Window& w) {
        enter(w, {"-1", "1", "-1", "1", "Sqr(-1-x^2-y^2)"});
        w.click(kOk);
        ASSERT_TRUE(wait_for_worker());
        process_events(20);
        ASSERT_EQ(boxes->boxes().size(), 1u);
        EXPECT_EQ(boxes->boxes()[0].text, "THE FUNCTION IS NOT DEFINED AT ANY POINT OF THIS RANGE");
        EXPECT_TRUE(w.window_visible());
        EXPECT_TRUE(w.enabled(kOk));
        w.click(kCancel);
    });
    EXPECT_EQ(current_mode(), Mode::no_graph);
    EXPECT_TRUE(view3d::g_three_d.grid.empty());
}

}  // namespace
