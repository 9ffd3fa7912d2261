// The colours of the cells: the scheme table, the custom colour's blend, ambient light and
// fog, the shadow colour, and the cast shadows of the shading.

#include "view3d/lighting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "three_d_fixture.h"
#include "view3d/shadows.h"

namespace {

TEST(Colours, TheSchemeTableAtChosenLevels) {
    struct Case {
        char scheme;
        int level;
        Colour expected;
    };
    const Case cases[] = {
        {'r', 0, rgb(255, 0, 0)},       {'r', 255, rgb(255, 204, 204)}, {'g', 100, rgb(80, 255, 80)},
        {'b', 101, rgb(80, 80, 255)},   {'y', 200, rgb(200, 200, 120)}, {'c', 10, rgb(6, 10, 10)},
        {'m', 255, rgb(255, 153, 255)}, {'1', 0, rgb(0, 0, 0)},         {'1', 77, rgb(77, 77, 77)},
        {'o', 0, rgb(191, 65, 41)},
    };
    for (const Case& c : cases) {
        ThreeDSettings settings;
        settings.scheme = c.scheme;
        EXPECT_EQ(scheme_color(settings, c.level), c.expected) << c.scheme << " " << c.level;
    }
}

TEST(Colours, TheCustomBlendRunsADarkColourToWhiteAndALightOneFromGrey) {
    EXPECT_EQ(custom_blend(191, 65, 41, 0), rgb(191, 65, 41));
    EXPECT_EQ(custom_blend(191, 65, 41, 255), rgb(250, 250, 250));
    EXPECT_EQ(custom_blend(191, 65, 41, 128), rgb(191 + 128 * 59 / 255, 65 + 128 * 185 / 255, 41 + 128 * 209 / 255));
    EXPECT_EQ(custom_blend(200, 220, 100, 0), rgb(50, 50, 50));
    EXPECT_EQ(custom_blend(200, 220, 100, 255), rgb(200, 220, 100));
}

TEST(Colours, TheShadowColourIsTheSchemeAtAmbientPlusSixty) {
    ThreeDSettings settings;
    EXPECT_EQ(shadow_color(settings), rgb(255, 88, 88));  // 'r', A = 50: level 110
    settings.scheme = '1';
    settings.ambient = 0;
    EXPECT_EQ(shadow_color(settings), rgb(60, 60, 60));
}

// cell_color of the grid's cell (i, j) under the settings and the default light.
Colour colour_of(const SurfaceGrid& grid, const ThreeDSettings& settings, int i, int j) {
    ViewGeometry geometry;
    setup_geometry(geometry, grid, settings.horizontal, settings.vertical);
    ThreeDSettings lit = settings;
    reset_light_vector(lit, grid.x_beg, grid.x_end, grid.y_beg, grid.y_end);
    LightValues light;
    light_setup(light, lit, geometry, 'a');
    const Rotation rotation;
    return cell_color({&grid, &lit, &light, &rotation, geometry.eye}, i, j);
}

TEST(Colours, AmbientLightAndFogSetTheLevelsFromTheNearCornerToTheFar) {
    ThreeDSettings settings;
    settings.scheme = '1';
    settings.ambient = 100;
    settings.fog = 10;  // the diffuse range 255 - A - 15 F is 5
    // A flat surface is lit edge-on by the horizontal default light (c = 0): the level is
    // 150 g + 100, with g = 1 at the near corner and 0.25 at the cell (1, 1) of 4 x 4.
    SurfaceGrid flat;
    compute_grid(flat, "0*x", 0, 1, 0, 1, 4, 4);
    EXPECT_EQ(colour_of(flat, settings, 4, 4), rgb(250, 250, 250));
    EXPECT_EQ(colour_of(flat, settings, 1, 1), rgb(137, 137, 137));
    // The plane z = x + y meets the light at c = 2 / sqrt(6): 250 + 5 c near the viewer, and
    // never below A anywhere.
    SurfaceGrid tilted;
    compute_grid(tilted, "x+y", 0, 1, 0, 1, 4, 4);
    const int near_level = static_cast<int>(250 + 5 * 2 / std::sqrt(6.0));
    EXPECT_EQ(colour_of(tilted, settings, 4, 4), rgb(near_level, near_level, near_level));
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_GE(red_of(colour_of(tilted, settings, i, j)), 100);
    // The defaults (A = 50, F = 5, diffuse range 130): a face seen edge-on near the viewer
    // gets 50 + 75.
    settings = ThreeDSettings{};
    settings.scheme = '1';
    EXPECT_EQ(colour_of(flat, settings, 4, 4), rgb(125, 125, 125));
}

TEST(Shadows, AStraightDownLightShadowsNothingOfAFunctionsSurface) {
    SurfaceGrid grid;
    compute_grid(grid, "sin(x)*cos(y)", -3, 3, -3, 3, 40, 40);
    ShadowRecords records;
    const double down[3] = {0, 0, -1};
    const AtomicFlag cancel(1);
    ASSERT_TRUE(compute_shadows(grid, records, down, Rotation{}, 'n', cancel, ProgressSink{}));
    int shadowed = 0;
    for (const auto& row : grid.rows)
        for (const view3d::SurfacePoint& p : row) shadowed += p.shadowed;
    EXPECT_EQ(shadowed, 0);

    // Turned on its side (a quarter turn about x), the surface overhangs itself: now the
    // light straight down finds points under other cells.
    Rotation side;
    side.state = 'P';
    const double quarter[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) side.matrix[a][b] = quarter[a][b];
    ASSERT_TRUE(compute_shadows(grid, records, down, side, 'y', cancel, ProgressSink{}));
    for (const auto& row : grid.rows)
        for (const view3d::SurfacePoint& p : row) shadowed += p.shadowed;
    EXPECT_GT(shadowed, 0);
}

TEST(Shadows, ABumpShadowsItsLeeSide) {
    SurfaceGrid grid;
    compute_grid(grid, "4/(1+x^2)", -5, 5, -1, 1, 100, 4);
    ShadowRecords records;
    const double low_light[3] = {-1, 0, -0.3};  // from the +x side, low
    const AtomicFlag cancel(1);
    ASSERT_TRUE(compute_shadows(grid, records, low_light, Rotation{}, 'n', cancel, ProgressSink{}));
    // x = -1.5 (row 35) lies behind the bump, x = 2 (row 70) before it.
    EXPECT_EQ(grid.at(35, 2).shadowed, 1);
    EXPECT_EQ(grid.at(70, 2).shadowed, 0);
    EXPECT_EQ(grid.at(50, 2).shadowed, 0);  // the top

    // Without the cancel flag set the sweep does not run.
    const AtomicFlag cleared(0);
    EXPECT_FALSE(compute_shadows(grid, records, low_light, Rotation{}, 'n', cleared, ProgressSink{}));
    EXPECT_EQ(grid.at(35, 2).shadowed, 0);
}

// The sweep as a plain scan along the sorted records, for every cell the records after it
// while their b stays below the cell's largest b and those before it while it stays above
// its smallest: the shadowed flags it gives for the records compute_shadows left sorted.
std::vector<std::uint8_t> plain_sweep(const ShadowRecords& records) {
    double a_min = 1e300, a_max = -1e300;
    for (const ShadowRecord& r : records) {
        a_min = std::min(a_min, r.a);
        a_max = std::max(a_max, r.a);
    }
    const double delta = std::fabs(a_max - a_min) / 20;
    std::vector<std::uint8_t> shadowed(records.size(), 0);
    for (std::size_t t = 0; t < records.size(); ++t) {
        const ShadowRecord& cell = records[t];
        if (cell.point->undefined || !cell.has_cell) continue;
        const double b_min = *std::min_element(cell.corner_b, cell.corner_b + 4);
        const double b_max = *std::max_element(cell.corner_b, cell.corner_b + 4);
        const double c_min = *std::min_element(cell.corner_c, cell.corner_c + 4);
        const double c_max = *std::max_element(cell.corner_c, cell.corner_c + 4);
        auto test = [&](std::size_t w) {
            const ShadowRecord& other = records[w];
            if (!(other.c > c_min && other.c < c_max && other.a >= cell.a + delta)) return;
            bool inside = false;
            for (int k = 0, previous = 3; k < 4; previous = k++) {
                const double bk = cell.corner_b[k], ck = cell.corner_c[k];
                const double bp = cell.corner_b[previous], cp = cell.corner_c[previous];
                if ((ck > other.c) != (cp > other.c) && other.b < bk + (other.c - ck) * (bp - bk) / (cp - ck))
                    inside = !inside;
            }
            if (inside) shadowed[w] = 1;
        };
        for (std::size_t w = t + 1; w < records.size() && records[w].b < b_max; ++w) test(w);
        for (std::size_t w = t; w-- > 0 && records[w].b > b_min;) test(w);
    }
    return shadowed;
}

TEST(Shadows, TheBucketedSweepMarksWhatThePlainScanMarks) {
    struct Case {
        const char* formula;
        double light[3];
        char rotated;
    };
    const Case cases[] = {{"sin(x)*cos(y)", {-1, -1, -0.2}, 'n'},
                          {"4/(1+x^2+y^2)", {-1, 0, -0.3}, 'n'},
                          {"Sqr(x^2+y^2-1)*sin(x)", {-0.3, -1, -0.5}, 'y'}};
    Rotation turned;
    turned.state = 'r';
    turned.sa = std::sin(0.7);
    turned.ca = std::cos(0.7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        SurfaceGrid grid;
        compute_grid(grid, c.formula, -3, 3, -3, 3, 40, 30);
        ShadowRecords records;
        const AtomicFlag cancel(1);
        ASSERT_TRUE(compute_shadows(grid, records, c.light, turned, c.rotated, cancel, ProgressSink{}));
        const std::vector<std::uint8_t> expected = plain_sweep(records);
        int marked = 0, differing = 0;
        for (std::size_t w = 0; w < records.size(); ++w) {
            marked += records[w].point->shadowed;
            differing += records[w].point->shadowed != expected[w];
        }
        EXPECT_GT(marked, 10);
        EXPECT_EQ(differing, 0);
    }
}

class Shading : public ThreeDTest {};

TEST_F(Shading, TheButtonSwitchesCastShadowsOnAndOff) {
    open_window(800, 600);
    show("4/(1+x^2)", -5, 5, -1, 1, 100, 20);
    g_three_d_settings.light[0] = -1;
    g_three_d_settings.light[1] = 0;
    g_three_d_settings.light[2] = -0.3;
    int pictures = 0;
    bool last_picture = false;
    g_three_d.host.shading_picture = [&](bool on) {
        ++pictures;
        last_picture = on;
    };
    const Colour shadow = shadow_color(g_three_d_settings);
    toggle_shading();
    EXPECT_EQ(g_three_d_settings.shading, 1);
    EXPECT_TRUE(last_picture);
    EXPECT_EQ(g_three_d.shadow_cancel.get(), 0);
    const int shadowed = count(canvas(), shadow, 0, 0, canvas().width(), canvas().height());
    toggle_shading();
    EXPECT_EQ(g_three_d_settings.shading, 0);
    EXPECT_GT(shadowed, count(canvas(), shadow, 0, 0, canvas().width(), canvas().height()) + 100);
    EXPECT_FALSE(last_picture);
    EXPECT_EQ(pictures, 2);
    g_three_d.host.shading_picture = nullptr;
}

}  // namespace
