// The equation tooltip: the colour gate at the pointer, the binary search over the
// solutions sorted by x, the walk through one pixel column, and the grid behind it.

#include "view2d/equation_hit_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/curve_data.h"
#include "formula/c_format.h"
#include "tests/view2d/view_fixture.h"

namespace {

std::string fixed(double value) {
    char text[400];
    format_fixed(text, sizeof text, value, 6);
    return text;
}

// A pixel of the window, and where in it a solution lies (fractions of the pixel from its
// top-left corner; the paint draws a solution into the pixel its position truncates to).
struct Pixel {
    int x, y;
    double dx = 0.25, dy = 0.25;
};

class EquationTooltipTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        open_window();
        std::strcpy(g_equation_text, "x*y-1");
        g_curves.eq_x_begin = g_curves.eq_y_begin = -2;
        g_curves.eq_x_end = g_curves.eq_y_end = 2;
        g_curves.solution_count = 0;  // an equation graph, solutions to come
        take_graph();
    }

    SolutionPoint point_in(Pixel p) const {
        return {view->to_world_x(p.x + p.dx - view->origin_x), view->to_world_y(p.y + p.dy - view->origin_y)};
    }

    // The solutions, in the order given (ascending x), drawn as the paint draws them.
    void show(const std::vector<Pixel>& pixels) {
        g_curves.solutions.clear();
        for (Pixel p : pixels) g_curves.solutions.push_back(point_in(p));
        g_curves.solution_count = static_cast<int>(g_curves.solutions.size());
        paint();
    }

    std::string hit(Pixel p) const {
        std::string text;
        const WindowPixelReader window_pixel = [this](int x, int y) { return window.pixel(x, y); };
        return hit_test_equation(*view, p.x, p.y, window_pixel, text) ? text : "(nothing)";
    }

    std::string named(Pixel p) const {
        const SolutionPoint s = point_in(p);
        return "x*y-1 x=" + fixed(s.x) + " y=" + fixed(s.y);
    }
};

TEST_F(EquationTooltipTest, TheSearchFindsThePointOfThePointersPixel) {
    const Pixel first{300, 300}, last{900, 300};
    const Pixel low{600, 290}, middle{600, 300}, high{600, 310};  // one column, three rows
    show({first, low, middle, high, last});
    ASSERT_EQ(at(middle.x, middle.y), kEquationColour);
    ASSERT_EQ(view->equation_colour, kEquationColour);  // read back from the window

    struct Case {
        Pixel pointer;
        std::string expected;
    };
    const Case cases[] = {
        {middle, named(middle)},   {high, named(high)},        // above the middle of the array
        {low, named(low)},                                     // below it
        {first, named(first)},                                 // the ends of the array
        {last, named(last)},       {{600, 305}, "(nothing)"},  // the points' column, but a white pixel
        {{599, 300}, "(nothing)"},                             // next to a point: its colour is near, its x is not
        {{600, 301}, "(nothing)"},                             // below one: the same
        {{700, 500}, "(nothing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y));
        EXPECT_EQ(hit(c.pointer), c.expected);
    }
}

// Wherever in its pixel a solution lies, pointing at the pixel it is drawn into names it,
// also when the graph has only two points.
TEST_F(EquationTooltipTest, EveryDrawnSolutionPixelNamesItsPoint) {
    std::vector<Pixel> pixels;
    const double fractions[] = {0.05, 0.3, 0.5, 0.7, 0.95};
    int x = 250;
    for (double dx : fractions)
        for (double dy : fractions) pixels.push_back({x += 7, 200 + (x * 13) % 400, dx, dy});
    show(pixels);
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + "+" + std::to_string(p.dx) + "," + std::to_string(p.y) + "+" +
                     std::to_string(p.dy));
        ASSERT_EQ(at(p.x, p.y), kEquationColour);
        EXPECT_EQ(hit(p), named(p));
    }
    const Pixel a{400, 400, 0.8, 0.6}, b{800, 200, 0.6, 0.9};
    show({a, b});
    EXPECT_EQ(hit(a), named(a));
    EXPECT_EQ(hit(b), named(b));
}

TEST_F(EquationTooltipTest, WithoutAPointThePointerFindsTheGrid) {
    view->refresh_grid(true);
    ASSERT_EQ(view->grid_on, 1);
    show({{300, 300}, {600, 300}, {900, 300}});
    // The grid line x = 0 in a white pixel, and next to the middle point's colour.
    const int column = px(0);
    for (Pixel p : {Pixel{column, 500}, Pixel{column, 300}}) {
        std::string grid;
        ASSERT_TRUE(view->hit_test_grid(p.x, p.y, grid));
        EXPECT_EQ(hit(p), grid);
        EXPECT_EQ(grid.compare(0, 2, "x="), 0) << grid;
    }
}

TEST_F(EquationTooltipTest, EveryPointOfALongArrayIsFound) {
    // Points in many columns: the search narrows down to each one.
    std::vector<Pixel> pixels;
    for (int x = 200; x < 1000; x += 3) pixels.push_back({x, 100 + (x * 7) % 500});
    show(pixels);
    for (std::size_t i = 0; i < pixels.size(); i += 17) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hit(pixels[i]), named(pixels[i]));
    }
}

}  // namespace
