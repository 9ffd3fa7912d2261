// Grid steps, grid lines, labels, frame and titles.

#include "view2d/grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formula/number_display.h"
#include "view_fixture.h"

namespace {

TEST_F(ViewTest, StepCandidatesAtSixtyPixelsPerUnitAndAfterAZoom) {
    view->scale = 60;
    view->choose_automatic_steps(false);
    // Spacings of 60 to 90 pixels give 1, wider ones 2; the first entry is the step.
    EXPECT_EQ(g_step_candidates.list(GridAxis::x2d, false), (std::vector<double>{1, 2}));
    EXPECT_EQ(g_step_candidates.list(GridAxis::y2d, false), (std::vector<double>{1, 2}));
    const std::vector<double>& pi_list = g_step_candidates.list(GridAxis::x2d, true);
    ASSERT_EQ(pi_list.size(), 3u);
    EXPECT_DOUBLE_EQ(pi_list[0], kPi / 5);
    EXPECT_DOUBLE_EQ(pi_list[1], kPi / 2);
    EXPECT_DOUBLE_EQ(pi_list[2], kPi);
    EXPECT_EQ(g_grid.x_step, 1);
    EXPECT_EQ(g_grid.y_step, 1);

    // Zooming x in by 2 halves the 60-pixel distance, and so the step.
    view->zoom_x = 2;
    view->grid_on = 1;
    view->refresh_grid(false);
    EXPECT_EQ(g_grid.x_step, 0.5);
    EXPECT_EQ(g_grid.y_step, 1);
    EXPECT_EQ(g_step_candidates.list(GridAxis::x2d, false).front(), 0.5);

    // PI units choose from the pi lists: 60 pixels are 0.5, nearest to pi/5.
    g_pi_units.x = true;
    view->refresh_grid(false);
    EXPECT_DOUBLE_EQ(g_grid.x_step, kPi / 5);
}

TEST(NiceStep, IsOneTwoFiveOrTenTimesAPowerOfTenOfTheBase) {
    struct Case {
        double o, base, expected;
    };
    const Case cases[] = {
        {1, 1, 1},       {1.5, 1, 1},     {1.51, 1, 2},      {3.4, 1, 2},       {3.6, 1, 5},
        {7.6, 1, 10},    {0.3, 1, 0.2},   {0.36, 1, 0.5},    {0.074, 1, 0.05},  {0.9, 1, 1},
        {1234, 1, 1000}, {kPi, kPi, kPi}, {7, kPi, 2 * kPi}, {1, kPi, kPi / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.o) + " base " + std::to_string(c.base));
        EXPECT_DOUBLE_EQ(nice_step(c.o, c.base), c.expected);
    }
}

TEST(StepChoices, ShowTheValueOrItsMultipleOfPiAndSelectTheCurrentStep) {
    EXPECT_EQ(step_choice_text(0.5, false), "0.5");
    EXPECT_EQ(step_choice_text(20, false), "20");
    EXPECT_EQ(step_choice_text(1e-5, false), "1e-05");
    EXPECT_EQ(step_choice_text(kPi / 2, true), "pi*0.5");
    EXPECT_EQ(step_choice_text(2 * kPi, true), "pi*2");
    EXPECT_EQ(step_choice_text(kPi / 5, true), "pi*0.2");

    const std::vector<double> list{0.2, 0.5, 1};
    EXPECT_EQ(step_choice_index(list, 0.5), 1);
    EXPECT_EQ(step_choice_index(list, 0.3), 0);  // in none of the entries: the first
    EXPECT_EQ(step_choice_index(list, -1), 0);   // not chosen yet
    EXPECT_EQ(step_choice_index({}, 0.5), -1);
}

TEST_F(ViewTest, NoPixelsPerUnitKeepsTheSteps) {
    view->scale = 0;
    g_grid.x_step = 0.25;
    view->choose_automatic_steps(false);
    EXPECT_EQ(g_grid.x_step, 0.25);
    EXPECT_TRUE(g_step_candidates.list(GridAxis::x2d, false).empty());
}

class GridPicture : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        open_window();
        sample("x", -5, 5, 10000);
        take_graph();
    }
    // Whether the label text colour appears in that rectangle of the window.
    bool text_in(int left, int top, int right, int bottom) const {
        return count(kTextColour, left, top, right, bottom) > 0;
    }
};

TEST_F(GridPicture, GridLinesAreDottedInTheGridColourAndEndAtThePlotArea) {
    view->refresh_grid(true);
    paint();
    const double step = g_grid.x_step;
    ASSERT_GT(step, 0);
    const int column = px(2 * step);
    const int rows = plot_bottom() - plot_top() - 1;
    const int dots = count(kGridColour, column, plot_top() + 1, column + 1, plot_bottom());
    EXPECT_GE(dots, rows / 2 - 2);
    EXPECT_LE(dots, rows / 2 + 2);
    // One pixel on, one off.
    for (int y = plot_top() + 2; y < plot_bottom() - 1; ++y) {
        if (at(column, y) == kGridColour) {
            EXPECT_NE(at(column, y + 1), kGridColour) << y;
        }
    }
    // A horizontal line at y = step.
    const int row = py(step);
    EXPECT_GT(count(kGridColour, plot_left() + 1, row, plot_right(), row + 1), (plot_right() - plot_left()) / 2 - 4);
    // Nothing in the margins.
    EXPECT_EQ(count(kGridColour, 0, 0, plot_left(), 800), 0);
    EXPECT_EQ(count(kGridColour, 0, plot_bottom() + 2, 1280, 800), 0);
}

TEST_F(GridPicture, FrameAndMarginsHaveTheirColours) {
    paint();
    const int middle = (plot_top() + plot_bottom()) / 2;
    EXPECT_EQ(at(10, middle), kMarginColour);
    EXPECT_EQ(at(plot_left() - 1, middle), kFrameOuterColour);
    EXPECT_EQ(at(plot_left(), middle), kFrameEdgeColour);
    EXPECT_EQ(at(plot_right(), middle), kFrameEdgeColour);
    EXPECT_EQ(at(plot_right() + 1, middle), kFrameOuterColour);
    EXPECT_EQ(at(200, plot_top()), kFrameEdgeColour);
    EXPECT_EQ(at(200, plot_top() - 1), kFrameOuterColour);
    EXPECT_EQ(at(200, plot_bottom()), kFrameEdgeColour);
    EXPECT_EQ(at(200, plot_bottom() + 1), kFrameOuterColour);
    EXPECT_EQ(at(1270, middle), kMarginColour);
    EXPECT_EQ(at(200, 790), kMarginColour);
}

TEST_F(GridPicture, LabelsSitRightOfTheirLinesBelowThePlotAndLeftOfIt) {
    view->refresh_grid(true);
    paint();
    const double step = g_grid.x_step;
    const int cell_w = 10 * view->label_font.char_width();
    const int cell_h = view->label_font.char_height();
    // The label of x = 2 steps: its cell starts one pixel right of the line, 10 pixels
    // below the plot area.
    const int column = px(2 * step);
    const int label_top = plot_bottom() + 10;
    EXPECT_TRUE(text_in(column + 1, label_top, column + 1 + cell_w, label_top + cell_h));
    EXPECT_FALSE(text_in(column - 3, label_top, column + 1, label_top + cell_h));
    EXPECT_FALSE(text_in(plot_left(), plot_bottom() + 1, 1280, label_top));
    // The label of y = step: 5 pixels from the left edge, its top on the line.
    const int row = py(step);
    EXPECT_TRUE(text_in(5, row, 5 + cell_w, row + cell_h));
    EXPECT_FALSE(text_in(0, row, 5, row + cell_h));
    EXPECT_FALSE(text_in(5, row - 3, plot_left(), row));
}

TEST_F(GridPicture, GridTextOffDrawsLinesWithoutLabels) {
    view->refresh_grid(true);
    g_grid.text_shown = 'n';
    paint();
    EXPECT_GT(count(kGridColour, plot_left(), plot_top(), plot_right(), plot_bottom()), 100);
    EXPECT_FALSE(text_in(0, plot_top(), 1280, 800));  // only the title, in the top margin
    EXPECT_TRUE(text_in(0, 0, 1280, plot_top()));
}

TEST_F(GridPicture, GridOffLeavesFrameAndTitles) {
    paint();
    EXPECT_EQ(count(kGridColour, 0, 0, 1280, 800), 0);
    EXPECT_FALSE(text_in(0, plot_top(), 1280, 800));
    EXPECT_TRUE(text_in(0, 0, 1280, plot_top()));
}

TEST_F(GridPicture, PiUnitsGiveStepsInMultiplesOfPi) {
    g_pi_units.x = true;
    view->refresh_grid(true);
    const double ratio = g_grid.x_step / kPi;
    bool nice = false;
    for (double m : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0}) nice |= std::abs(ratio - m) < 1e-12;
    EXPECT_TRUE(nice) << ratio;
    EXPECT_EQ(g_grid.y_step, 0.5);  // y keeps plain units
}

TEST_F(ViewTest, TitleLineNamesTheGraphShown) {
    char text[256];
    std::strcpy(g_first_function_text, "sin(x)");
    std::strcpy(g_second_function_text, "cos(x)");
    std::strcpy(g_equation_text, "x^2+y^2-1");
    // assign, not resize: GCC 12 at -O3 warns falsely (-Wstringop-overflow) on growing
    // the empty global array with resize.
    g_curves.function.assign(2, CurvePoint{});
    g_curves.function_count = 2;
    view->title_text(text, sizeof text);
    EXPECT_STREQ(text, "y = sin(x)");
    g_curves.second_function.assign(2, CurvePoint{});
    g_curves.second_function_count = 2;
    view->title_text(text, sizeof text);
    EXPECT_STREQ(text, "y = sin(x)   y = cos(x)");
    g_curves.solution_count = 0;
    view->title_text(text, sizeof text);
    EXPECT_STREQ(text, "x^2+y^2-1 = 0");
    view->three_d_graph = 1;
    view->title_text(text, sizeof text);
    EXPECT_STREQ(text, "Z = x^2+y^2-1");
}

}  // namespace
