// The 3D graph's export: a banded file of the lit surface, with and without its box, holds
// exactly the picture drawn in one pass, in 24 bits and in 8 (its own colours, or the fixed
// palette's nearest ones when the light gives it more than 256).

#include <cmath>
#include <cstring>
#include <set>

#include "formula/number_display.h"
#include "three_d_output_fixture.h"

namespace {

TEST_F(ThreeDExportTest, ABandedSurfaceEqualsThePictureDrawnInOnePass) {
    show_surface("sin(x)*cos(y)", 200);
    // With the grid on, the box's edges at a hidden corner run across the bands, each part
    // solid or dotted by the colour under its midpoint, which may lie in another band: the
    // surface, a bullet (the fine z step puts one under each part of the z edge), or, turned
    // about the x axis, another edge of the box.
    struct Case {
        int bits;
        int grid;
        int degrees_about_x;
    };
    for (const Case& row : {Case{24, 0, 0}, {8, 0, 0}, {24, 1, 0}, {8, 1, 0}, {24, 1, 33}}) {
        SCOPED_TRACE(testing::Message() << row.bits << " bits, grid " << row.grid << ", " << row.degrees_about_x
                                        << " degrees about x");
        const int bits = row.bits;
        g_screen_view.grid_on = row.grid;
        g_grid.z_step = 0.1;
        view3d::Rotation& rotation = view3d::g_rotation.rotation;
        rotation.state = row.degrees_about_x == 0 ? 'a' : 'X';
        rotation.sa = std::sin(row.degrees_about_x * kPi / 180);
        rotation.ca = std::cos(row.degrees_about_x * kPi / 180);
        const ExportChoice choice{ExportSource::document, 1.5, bits};
        ExportJob job;
        job.choice = choice;
        job.path = (folder / "surface.bmp").string();
        prepare_export(job, g_bitmap_view, g_screen_view, full());
        ASSERT_GE(static_cast<std::int64_t>(job.size.width) * (job.size.height - 80), kBandPixels);
        ASSERT_EQ(run_export(job, g_bitmap_view, AtomicFlag(0), ProgressSink{}), ExportOutcome::written);
        const std::vector<std::uint8_t> file = read_bytes(folder / "surface.bmp");
        EXPECT_EQ(static_cast<std::int64_t>(file.size()), estimate_size(g_screen_view, choice, full()));
        const Picture written = decode_bmp(file);
        Picture expected = single_pass(choice, g_bitmap_view, g_screen_view, full());
        const std::set<Colour> colours(expected.pixels.begin(), expected.pixels.end());
        const auto& palette = Surface::palette_8();
        const bool fixed = std::equal(palette.begin(), palette.end(), file.begin() + 54);
        if (bits == 8) {
            EXPECT_EQ(fixed, colours.size() > 256) << colours.size() << " colours";
        }
        if (bits == 8 && fixed) {
            // More than 256 colours: each pixel is the fixed palette's nearest colour.
            for (Colour& c : expected.pixels) {
                const int i = Surface::palette_index(c);
                c = rgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]);
            }
        }
        ASSERT_EQ(written.width, expected.width);
        ASSERT_EQ(written.height, expected.height);
        int differing = 0, surface = 0;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            differing += written.pixels[i] != expected.pixels[i];
            surface += written.pixels[i] != kPlotColour && written.pixels[i] != kMarginColour;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(surface, written.width * written.height / 10);  // the surface is there
    }
}

}  // namespace
