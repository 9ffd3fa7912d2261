// The 3D graph's export: a banded file of the lit surface holds exactly the picture drawn
// in one pass, in 24 bits and in 8 (its own colours, or the fixed palette's nearest ones
// when the light gives it more than 256).

#include <cstring>
#include <set>

#include "output_fixture.h"
#include "view3d/surface_grid.h"
#include "view3d/three_d_graph.h"

namespace {

class ThreeDExportTest : public OutputTest {
protected:
    // The surface Z = formula on the program's own screen view, as the ThreeD Function
    // dialog's OK leaves it (the 3D graph reads the screen view itself).
    void show_surface(const char* formula, int intervals) {
        GraphView& view = g_screen_view;
        const int t = view.scroll_bar_thickness;
        view.toolbar_shown = 0;
        view.create_surface(1031 + t, 680 + t);
        view.on_resize(1031 + t, 680 + t);
        view.graph_shown = 1;
        char text[kMaxTypedLength + 1];
        std::strcpy(text, formula);
        std::strcpy(g_equation_text, formula);
        ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation)) << g_formula.validation_message;
        g_formula.compile(SlotId::equation);
        g_curves.eq_x_begin = g_curves.eq_y_begin = -3;
        g_curves.eq_x_end = g_curves.eq_y_end = 3;
        view3d::SurfaceGrid grid;
        grid.allocate(intervals, intervals, -3, 3, -3, 3);
        ASSERT_EQ(view3d::compute_surface(grid, g_formula, ProgressSink{}, AtomicFlag(1), 1),
                  view3d::SurfaceResult::done);
        view3d::take_new_surface(std::move(grid));
        view.update_title_font();
    }
    void TearDown() override {
        view3d::release_surface();
        g_screen_view.destroy_surface();
        g_bitmap_view.destroy_surface();
        OutputTest::TearDown();
    }
};

TEST_F(ThreeDExportTest, ABandedSurfaceEqualsThePictureDrawnInOnePass) {
    show_surface("sin(x)*cos(y)", 200);
    for (int bits : {24, 8}) {
        SCOPED_TRACE(bits);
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
