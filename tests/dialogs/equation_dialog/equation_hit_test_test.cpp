// The equation tooltip: the colour gate at the pointer, the binary search over the
// solutions sorted by x, the walk through one pixel column, and the grid behind it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/curve_data.h"
#include "formula/c_format.h"
#include "tests/view2d/view_fixture.h"
#include "view2d/equation_hit_test.h"

namespace {

std::string fixed(double value) {
    char text[400];
    format_fixed(text, sizeof text, value, 6);
    return text;
}

// A pixel of the window, and a solution drawn into it (a quarter pixel right of and below
// its top-left corner, so it lies inside the pointer's pixel there).
struct Pixel {
    int x, y;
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
        return {view->to_world_x(p.x + 0.25 - view->origin_x), view->to_world_y(p.y + 0.25 - view->origin_y)};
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

TEST_F(EquationTooltipTest, TheSearchFindsThePointOfThePointersPixelButNeverTheEnds) {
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
        {middle, named(middle)},
        {high, named(high)},  // above the middle of the array
        {low, named(low)},    // below it
        {first, "(nothing)"},  // the ends of the array are never tested
        {last, "(nothing)"},
        {{600, 305}, "(nothing)"},  // the points' column, but a white pixel
        {{599, 300}, "(nothing)"},  // next to a point: its colour is near, its x is not
        {{700, 500}, "(nothing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y));
        EXPECT_EQ(hit(c.pointer), c.expected);
    }
}

TEST_F(EquationTooltipTest, TwoSolutionPointsAreNeverNamed) {
    const Pixel a{400, 400}, b{800, 200};
    show({a, b});
    EXPECT_EQ(at(a.x, a.y), kEquationColour);
    EXPECT_EQ(hit(a), "(nothing)");
    EXPECT_EQ(hit(b), "(nothing)");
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

TEST_F(EquationTooltipTest, EveryInteriorPointOfALongArrayIsFound) {
    // Points in many columns: the search narrows down to each interior one.
    std::vector<Pixel> pixels;
    for (int x = 200; x < 1000; x += 3) pixels.push_back({x, 100 + (x * 7) % 500});
    show(pixels);
    for (std::size_t i = 1; i + 1 < pixels.size(); i += 17) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hit(pixels[i]), named(pixels[i]));
    }
}

}  // namespace
