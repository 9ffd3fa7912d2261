// The whole program: "EQUATION" on the title page, the circle entered and solved, and the
// equation graph on the screen view and in the window, with its tooltip.

#include <gtest/gtest.h>

#include <string>

#include "analysis/curve_data.h"
#include "dialog_fixture.h"
#include "dialogs/equation_solutions_dialog.h"
#include "dialogs/two_d_graph_dialog.h"
#include "formula/c_format.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "view2d/equation_hit_test.h"

namespace {

using namespace EquationControl;

// The value after `key` in a tooltip text ("... x=0.5 y=...").
double value_after(const std::string& text, const char* key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return 1e300;
    const std::size_t from = at + std::string(key).size();
    const std::size_t to = text.find(' ', from);
    double value = 1e300;
    parse_double(text.substr(from, to == std::string::npos ? std::string::npos : to - from).c_str(), value);
    return value;
}

TEST_F(EquationDialogTest, TheEquationButtonDrawsTheCircleOfItsEquation) {
    start();
    ASSERT_EQ(current_mode(), Mode::title_page);
    int opened = 0;
    set_dialog_driver([&](Window& w) {
        if (w.template_number() != kEquationDialog) return;
        ++opened;
        EXPECT_EQ(w.title(), "Equation");
        enter(w, {"-2", "2", "-2", "2", "x^2+y^2-1"});
        w.click(kOk);
        EXPECT_TRUE(wait_for_worker());
        close_if_open(w);
    });
    on_command(Command::equation_button);
    EXPECT_EQ(opened, 1);
    set_dialog_driver({});
    process_events(20);
    Window& main = *g_main.window;
    main.repaint_now();

    // The mode and its menus.
    ASSERT_EQ(current_mode(), Mode::equation);
    EXPECT_TRUE(menu_checked(main, Command::equation));
    EXPECT_TRUE(menu_enabled(main, Command::math_dialog));
    EXPECT_TRUE(toolbar_enabled(main, Command::math_dialog));
    EXPECT_FALSE(toolbar_enabled(main, Command::add_function));
    ASSERT_GT(g_curves.solution_count, 500);

    // Every solution inside the plot area is a pixel of the equation colour on the screen
    // view's surface, and the window shows it below the toolbar.
    const GraphView& view = g_screen_view;
    const int plot_width = pixel_int(view.client_width - 2 * view.margin_x);
    const int plot_height = pixel_int(view.client_height - 2 * view.margin_y);
    int inside = 0, coloured = 0, shown = 0;
    int probe_x = -1, probe_y = -1;
    for (const SolutionPoint& p : g_curves.solutions) {
        const double fx = view.to_pixel_x(p.x), fy = view.to_pixel_y(p.y);
        const int x = pixel_int(fx), y = pixel_int(fy);
        if (!(x > view.origin_x && y > view.origin_y && x < view.origin_x + plot_width &&
              y < view.origin_y + plot_height))
            continue;
        ++inside;
        coloured += view.surface.pixel(x, y) == kEquationColour;
        shown += main.pixel(x, y + view.toolbar_height) == kEquationColour;
        // A point in the top-left quarter of its pixel lies within the tooltip's pixel there.
        if (probe_x < 0 && fx - x < 0.5 && fy - y < 0.5 && p.x > -0.9 && p.x < 0.9) {
            probe_x = x;
            probe_y = y;
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(coloured, inside);
    EXPECT_EQ(shown, inside);
    EXPECT_EQ(view.surface.pixel(pixel_int(view.to_pixel_x(0)), pixel_int(view.to_pixel_y(0))), kPlotColour);

    // The tooltip names a solution of the pointer's pixel.
    ASSERT_GE(probe_x, 0);
    std::string text;
    ASSERT_TRUE(equation_hit_test(probe_x, probe_y, text));
    ASSERT_EQ(text.compare(0, 12, "x^2+y^2-1 x="), 0) << text;
    EXPECT_NEAR(view.to_pixel_x(value_after(text, " x=")), probe_x, 0.51);
    EXPECT_NEAR(view.to_pixel_y(value_after(text, " y=")), probe_y, 0.51);
    EXPECT_FALSE(equation_hit_test(pixel_int(view.to_pixel_x(0)), pixel_int(view.to_pixel_y(0)), text));

    // Math on the equation graph opens Equation Solutions: at y = 0 it lists about -1 and 1.
    on_command(Command::math_dialog);
    Window* solutions = find_window(g_equation_solutions_window);
    ASSERT_NE(solutions, nullptr);
    constexpr int kGivenValue = 1300, kCalculate = 1298, kSolutionList = 1312;
    solutions->set_text(kGivenValue, "0");
    solutions->click(kCalculate);
    ASSERT_EQ(solutions->item_count(kSolutionList), 2);
    double first = 0, second = 0;
    ASSERT_TRUE(parse_double(solutions->item_text(kSolutionList, 0).c_str(), first));
    ASSERT_TRUE(parse_double(solutions->item_text(kSolutionList, 1).c_str(), second));
    EXPECT_NEAR(first, -1, 1e-5);
    EXPECT_NEAR(second, 1, 1e-5);
    solutions->click(kCancel);
}

// A 2D function after an equation graph, with solutions or without, replaces it entirely:
// its range, its title, the 2D mode and the 2D menus.
TEST_F(EquationDialogTest, AFunctionAfterAnEquationLeavesTheEquationMode) {
    start();
    Window& main = *g_main.window;
    for (const char* equation : {"x^2+y^2-1", "x^2+y^2+1"}) {
        SCOPED_TRACE(equation);
        leave_title_page();
        run(kEquationVariant, [&](Window& w) {
            enter(w, {"-2", "2", "-2", "2", equation});
            w.click(kOk);
            EXPECT_TRUE(wait_for_worker());
        });
        ASSERT_EQ(current_mode(), Mode::equation);

        set_dialog_driver([](Window& w) {
            if (w.template_number() != kTwoDGraphDialog) return;
            w.set_text(TwoDControl::x_begin, "0");
            w.set_text(TwoDControl::x_end, "2*pi");
            w.set_text(TwoDControl::formula, "cos(x)");
            w.click(kOk);
            for (int i = 0; i < 3000 && w.window_visible(); ++i) process_events(10);
        });
        on_command(Command::two_d_graph);
        set_dialog_driver({});
        process_events(20);

        EXPECT_EQ(current_mode(), Mode::two_d);
        EXPECT_EQ(g_curves.x_begin, 0);
        EXPECT_DOUBLE_EQ(g_curves.x_end, 2 * 3.14159265358979323846);
        char title[200];
        g_screen_view.title_text(title, sizeof title);
        EXPECT_STREQ(title, "y = cos(x)");
        EXPECT_TRUE(menu_checked(main, Command::two_d_graph));
        EXPECT_FALSE(menu_checked(main, Command::equation));
        EXPECT_TRUE(menu_enabled(main, Command::add_function));
        EXPECT_TRUE(toolbar_enabled(main, Command::add_function));
        on_command(Command::return_to_title);
    }
}

}  // namespace
