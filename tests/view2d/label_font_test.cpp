// The grid labels' font: digits at least as tall as the desktop's small font, at the
// font's own width, in 2D and 3D, on the screen and in exports at their scale.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "view_fixture.h"

namespace {

class LabelFont : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        open_window();
        sample("sin(x)", -5, 5, 2000);
        take_graph();
        g_screen_view.margin_x = view->margin_x;
        g_screen_view.margin_y = view->margin_y;
        g_screen_view.canvas_width = view->canvas_width;
    }
    void TearDown() override {
        g_screen_view.three_d_graph = 0;
        ViewTest::TearDown();
    }
};

TEST_F(LabelFont, DigitsAreAsTallAsTheDesktopsSmallFontAtTheViewsScale) {
    const int small = SurfaceFont::small_font_digit_height();
    ASSERT_GT(small, 4);
    struct Case {
        const char* name;
        bool three_d;
        double margin_factor;  // the view's margins against the screen's
        double canvas_factor;  // its canvas against the screen's
    };
    const Case cases[] = {
        {"2D screen", false, 1, 1},
        {"3D screen", true, 1, 1},
        {"2D document at 50 %", false, 1, 0.5},
        {"3D document at 50 %", true, 1, 0.5},
        {"3D document at 200 %", true, 1, 2},
        {"2D screen fitted at 200 %", false, 2, 2},
        {"3D screen fitted at 200 %", true, 2, 2},
        {"3D screen fitted at 50 %", true, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphView export_view(ViewKind::bitmap);
        export_view.three_d_graph = c.three_d;
        export_view.margin_x = view->margin_x * c.margin_factor;
        export_view.margin_y = view->margin_y * c.margin_factor;
        export_view.scale = view->scale * c.canvas_factor;
        export_view.canvas_width = view->canvas_width * c.canvas_factor;
        export_view.update_label_font();
        const SurfaceFont& font = export_view.label_font;
        EXPECT_GE(font.digit_height(), std::lround(small * c.margin_factor));
        // Never squashed: as wide as the font is at its height.
        EXPECT_EQ(font.char_width(), SurfaceFont::courier_new(font.char_height(), 0).char_width());
    }
}

TEST_F(LabelFont, TheLabelsOnTheScreenHaveDigitsOfThatHeight) {
    view->refresh_grid(true);
    paint();
    // The y labels in the left margin: the tallest run of rows with label ink beside one
    // grid line is a digit's height at least.
    const int small = SurfaceFont::small_font_digit_height();
    int tallest = 0, run = 0;
    for (int y = plot_top(); y < plot_bottom(); ++y) {
        const bool ink = count(kTextColour, 0, y, plot_left() - 2, y + 1) > 0;
        run = ink ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    EXPECT_GE(tallest, small);
}

}  // namespace
