#ifndef TESTS_VIEW2D_VIEW_FIXTURE_H
#define TESTS_VIEW2D_VIEW_FIXTURE_H

// A screen view of the test's own in a window of a given drawable size, fresh curve data,
// the real sampling, and the picture the paint leaves in the window.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "analysis/derivative_integral.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "view2d/graph_view.h"

class ViewTest : public testing::Test {
protected:
    void SetUp() override {
        g_curves = CurveData{};
        g_pi_units = PiUnitSettings{};
        g_grid = GridSettings{};
        g_first_function_text[0] = g_second_function_text[0] = g_equation_text[0] = '\0';
        g_second_function_flag = 0;
        view = std::make_unique<GraphView>(ViewKind::screen);
    }
    void TearDown() override { view->destroy_surface(); }

    // The window: a drawable client area of width x height, no toolbar, the screen as
    // wide as the client area plus the scroll bar.
    void open_window(int width = 1280, int height = 800) {
        const int t = view->scroll_bar_thickness;
        view->toolbar_shown = 0;
        view->create_surface(width + t, height + t);
        view->on_resize(width + t, height + t);
        ASSERT_TRUE(window.create_bitmap(width, height));
    }

    // Samples the first function (or the second) as the 2D dialog does.
    void sample(const char* formula, double x0, double x1, int n = 20000, bool second = false) {
        char text[kMaxTypedLength + 1];
        std::strcpy(text, formula);
        const ValidationMode mode = second ? ValidationMode::second_function : ValidationMode::function;
        ASSERT_TRUE(g_formula.validate(text, mode)) << g_formula.validation_message;
        g_formula.compile(slot_of_mode(mode));
        std::strcpy(second ? g_second_function_text : g_first_function_text, formula);
        g_second_function_flag = second ? 1 : 0;
        if (second) {
            allocate_second_function_array(g_curves);
        } else {
            g_curves.x_begin = x0;
            g_curves.x_end = x1;
            allocate_curve_arrays(g_curves, n);
        }
        g_formula.border_tolerance = 10;
        g_formula.keep_interval = 10;
        g_formula.stop = 0;
        ASSERT_TRUE(sample_curve(g_formula, g_curves, ProgressSink{}));
        g_second_function_flag = 0;
        reset_view_state_after_sampling();
    }

    // The view takes the new data.
    void take_graph() {
        view->graph_shown = 1;
        view->setup_new_graph();
        view->reset_display_order();
        view->update_title_font();
    }

    void paint() {
        view->progress_while_drawing = 1;
        view->paint_2d(window);
    }

    int px(double x) const { return pixel_int(view->to_pixel_x(x)); }
    int py(double y) const { return pixel_int(view->to_pixel_y(y)); }
    Colour at(int x, int y) const { return window.pixel(x, y); }

    // Pixels of that colour in [left, right) x [top, bottom) of the window.
    int count(Colour colour, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += window.pixel(x, y) == colour;
        return n;
    }

    // The plot area's pixel bounds on the screen view.
    int plot_left() const { return pixel_int(view->margin_x); }
    int plot_top() const { return pixel_int(view->margin_y); }
    int plot_right() const { return pixel_int(view->client_width - view->margin_x); }
    int plot_bottom() const { return pixel_int(view->client_height - view->margin_y); }

    std::unique_ptr<GraphView> view;
    Surface window;
};

#endif
