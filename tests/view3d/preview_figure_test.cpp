// The preview figure: its visible faces, the look of each drawing mode, the light vector it
// stores back; and the colour wheel and the scheme swatches of the "Colors" tab.

#include "view3d/preview_figure.h"

#include "three_d_fixture.h"
#include "view3d/colour_previews.h"
#include "view3d/lighting.h"

namespace {

class Preview : public ThreeDTest {
protected:
    void SetUp() override {
        ThreeDTest::SetUp();
        open_window(800, 600);
        show("sin(x)*cos(y)", -3, 3, -3, 3);
        take_working_copy();
        figure.working = &g_three_d_working;
        preview_bitmap(figure, 200, 200);
        preview_setup(figure, main_preview_source());
    }

    // The horizontal gaps between drawn pixels along row y, between columns x0 and x1.
    std::vector<int> gaps_along_row(int y, int x0, int x1) const {
        std::vector<int> gaps;
        int last = -1;
        for (int x = x0; x < x1; ++x) {
            if (figure.bitmap.pixel(x, y) == kWhite) continue;
            if (last >= 0 && x - last > 1) gaps.push_back(x - last);
            last = x;
        }
        return gaps;
    }
    int drawn(int x0, int y0, int x1, int y1) const {
        return (x1 - x0) * (y1 - y0) - count(figure.bitmap, kWhite, x0, y0, x1, y1);
    }

    PreviewFigure figure;
};

TEST_F(Preview, TheUnrotatedViewShowsTheTopAndTheTwoNearFaces) {
    PreviewFace faces[3];
    preview_faces(figure, faces);
    bool top = false, x_end = false, y_end = false;
    for (const PreviewFace& f : faces) {
        top |= f.axis == 'z' && f.high;
        x_end |= f.axis == 'x' && f.high;
        y_end |= f.axis == 'y' && f.high;
    }
    EXPECT_TRUE(top && x_end && y_end);

    preview_render(figure, 'n');
    // The filled figure: the box's middle is solid, its corners of the area white.
    EXPECT_EQ(drawn(90, 90, 110, 110), 400);
    EXPECT_EQ(figure.bitmap.pixel(1, 1), kWhite);
}

TEST_F(Preview, PixelsAreDotsAndLinesAGridAboutSixPixelsApart) {
    g_three_d_working.settings.drawing_mode = 'p';
    preview_render(figure, 'n');
    const int dots = drawn(30, 110, 70, 150);  // inside the face x = x_end
    EXPECT_GT(dots, 40 * 40 / 9);
    EXPECT_LT(dots, 40 * 40 / 3);
    for (int gap : gaps_along_row(130, 25, 85)) EXPECT_LE(gap, 6);

    g_three_d_working.settings.drawing_mode = 'l';
    preview_render(figure, 'n');
    const std::vector<int> gaps = gaps_along_row(130, 25, 85);
    ASSERT_GE(gaps.size(), 5u);
    // The row crosses the lines along z every 6 pixels or so, and the slanted lines along y.
    double mean = 0;
    for (int gap : gaps) mean += gap;
    mean /= static_cast<double>(gaps.size());
    EXPECT_GE(mean, 2.5);
    EXPECT_LE(mean, 7);
    // Lines are continuous: a column of the face crosses every line along y.
    EXPECT_LT(drawn(50, 110, 51, 150), 40 / 2);
    EXPECT_GT(drawn(50, 110, 51, 150), 40 / 12);
}

TEST_F(Preview, APositiveLightVectorIsStoredBackNegative) {
    g_three_d_working.settings.light[0] = 0.7;
    g_three_d_working.settings.light[1] = 0.3;
    preview_render(figure, 'n');
    EXPECT_EQ(g_three_d_working.settings.light[0], -0.7);
    EXPECT_EQ(g_three_d_working.settings.light[1], -0.3);
}

TEST_F(Preview, TheRotatedFigureFollowsItsOwnAngle) {
    preview_render(figure, 'n');
    Surface unrotated;
    unrotated.create_bitmap(200, 200);
    unrotated.copy_from(figure.bitmap, 0, 0, 200, 200, 0, 0);
    figure.angle = 40;
    preview_render(figure, 'y');
    EXPECT_GT(200 * 200 - count(figure.bitmap, kWhite, 0, 0, 200, 200), 1000);
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) differing += figure.bitmap.pixel(x, y) != unrotated.pixel(x, y);
    EXPECT_GT(differing, 1000);
}

TEST(ColourWheel, CentreIsLightGreyAndOnlyTheDiscCounts) {
    const ColourWheel wheel{100};  // radius 40 about (50, 50)
    double c[3];
    wheel.colour_at(50, 50, c);  // 63 + 192 * (1 - 0.5^2.2) at the centre
    for (double channel : c) EXPECT_EQ(channel, 213);
    wheel.colour_at(50, 10, c);  // red on the rim: 192, the others 192 * (1 - (sqrt(3) / 2)^2.2)
    EXPECT_NEAR(c[0], 192, 1);
    EXPECT_NEAR(c[1], 52, 1);
    EXPECT_EQ(c[1], c[2]);

    EXPECT_TRUE(wheel.contains(50, 50));
    EXPECT_FALSE(wheel.contains(2, 2));   // the square's corner
    EXPECT_FALSE(wheel.contains(50, 8));  // just outside the rim

    Surface bitmap;
    bitmap.create_bitmap(100, 100);
    draw_colour_wheel(bitmap, wheel, std::nullopt);
    EXPECT_EQ(bitmap.pixel(2, 2), rgb(255, 255, 255));
    EXPECT_NE(bitmap.pixel(50, 50), rgb(255, 255, 255));
}

TEST(Swatches, BandsOfTheSchemeAndACustomStripOnlyWhileSelected) {
    Surface strip;
    strip.create_bitmap(100, 10);
    ThreeDSettings settings;
    draw_swatch(strip, 'r', settings);
    EXPECT_EQ(strip.pixel(0, 5), rgb(255, 68, 68));     // level 85
    EXPECT_EQ(strip.pixel(99, 5), rgb(255, 197, 197));  // level 247
    draw_swatch(strip, 'o', settings);
    EXPECT_EQ(strip.pixel(50, 5), rgb(255, 255, 255));
    settings.scheme = 'o';
    draw_swatch(strip, 'o', settings);
    EXPECT_EQ(strip.pixel(0, 5), custom_blend(191, 65, 41, 127));
}

}  // namespace
