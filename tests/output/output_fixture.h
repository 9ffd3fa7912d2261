/*
 * Puts a graph on a screen view, exports it through a second, bitmap view, and turns files and
 * surfaces alike into a Picture so that the two can be compared. A drawing test calls open_window
 * first, then show_function or show_equation, which end in a paint, and then save or single_pass.
 * The curve data, grid settings and formula texts are globals shared with the code under test, so
 * SetUp resets them before each test.
 */
#ifndef TESTS_OUTPUT_OUTPUT_FIXTURE_H
#define TESTS_OUTPUT_OUTPUT_FIXTURE_H

// A graph on a screen view of the test's own, a bitmap view to export it with, a private
// folder for the files, and the files read back as pixels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "analysis/equation_solver.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "output/export_render.h"
#include "view2d/graph_view.h"

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before they read fields.
inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, without a bounds check: the hex bytes 36 04 00 00 give 54 + 1024 = 1078. The top
// byte is made unsigned first because 128 or more shifted by 24 does not fit an int.
inline std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A BMP file's picture, top row first; empty when the file is not a BMP file of 24 or 8 bits.
struct Picture {
    int width = 0, height = 0;
    std::vector<Colour> pixels;
    Colour at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Picture&) const = default;
    // Keeps the message of a failed comparison to the size instead of a dump of the pixels.
    friend void PrintTo(const Picture& p, std::ostream* out) { *out << p.width << " x " << p.height << " picture"; }
};

inline Picture decode_bmp(const std::vector<std::uint8_t>& file) {
    Picture picture;
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return picture;
    const int width = static_cast<int>(get32(file, 18)), height = static_cast<int>(get32(file, 22));
    const int bits = file[28];
    const std::size_t offset = get32(file, 10);
    // Rows are padded to a multiple of 4 bytes: 1030 pixels take 3092 bytes at 24 bits and 1032 at
    // 8.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (file.size() < offset + row_bytes * height) return picture;
    // Set only after the checks, so a rejected or cut-off file leaves a picture of 0 x 0.
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The file holds its bottom row first.
        const std::uint8_t* row = file.data() + offset + row_bytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // At 8 bits the byte is an index into the palette of 4-byte entries behind the 54
            // header bytes; both forms store blue, green, red.
            const std::uint8_t* p = bits == 8 ? file.data() + 54 + 4 * row[x] : row + 3 * x;
            picture.pixels[static_cast<std::size_t>(y) * width + x] = rgb(p[2], p[1], p[0]);
        }
    }
    return picture;
}

inline Picture picture_of(const Surface& surface) {
    Picture picture;
    picture.width = surface.width();
    picture.height = surface.height();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(surface.pixel(x, y));
    return picture;
}

class OutputTest : public testing::Test {
protected:
    void SetUp() override {
        g_curves = CurveData{};
        g_pi_units = PiUnitSettings{};
        g_grid = GridSettings{};
        g_first_function_text[0] = g_second_function_text[0] = g_equation_text[0] = '\0';
        g_second_function_flag = 0;
        screen = std::make_unique<GraphView>(ViewKind::screen);
        bitmap = std::make_unique<GraphView>(ViewKind::bitmap);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process number keep tests that run at the same time out of each
        // other's files.
        folder = std::filesystem::path(testing::TempDir()) /
                 ("quorvane_output_" + std::string(test->name()) + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        screen->destroy_surface();
        bitmap->destroy_surface();
        std::filesystem::remove_all(folder);
    }

    // The main window: a drawable client area of width x height, no toolbar, the screen
    // as wide as the window. A plot of W0 = width - 2 * 65 pixels at zoom 1.
    void open_window(int width = 1031, int height = 680) {
        // The view is made larger by the scroll bars, so that the client area left over has the
        // size of the bitmap that paint draws into.
        const int t = screen->scroll_bar_thickness;
        screen->toolbar_shown = 0;
        screen->create_surface(width + t, height + t);
        screen->on_resize(width + t, height + t);
        // A failed ASSERT in a helper returns from the helper alone; the test goes on with the
        // failure recorded.
        ASSERT_TRUE(window.create_bitmap(width, height));
    }

    // The 2D dialog's OK for the first function, and the screen's paint.
    void show_function(const char* formula, double x0, double x1, int n = 20000) {
        // The formula must have at most kMaxTypedLength characters, since strcpy does not check.
        char text[kMaxTypedLength + 1];
        std::strcpy(text, formula);
        ASSERT_TRUE(g_formula.validate(text, ValidationMode::function)) << g_formula.validation_message;
        g_formula.compile(SlotId::first_function);
        std::strcpy(g_first_function_text, formula);
        g_curves.x_begin = x0;
        g_curves.x_end = x1;
        allocate_curve_arrays(g_curves, n);
        g_formula.border_tolerance = 10;
        g_formula.keep_interval = 10;
        g_formula.stop = 0;
        ASSERT_TRUE(sample_curve(g_formula, g_curves, ProgressSink{}));
        reset_view_state_after_sampling();
        take_graph();
    }

    // The Equation dialog's OK: the equation graph in place of whatever was shown.
    void show_equation(const char* formula, double x0, double x1, double y0, double y1, int points = 300) {
        // Drops the curve and painted area of an earlier show_function, which the assignments
        // below would leave in place.
        g_curves = CurveData{};
        screen->set_integral_shown(0);
        char text[kMaxTypedLength + 1];
        std::strcpy(text, formula);
        ASSERT_TRUE(g_formula.validate(text, ValidationMode::equation)) << g_formula.validation_message;
        g_formula.compile(SlotId::equation);
        std::strcpy(g_equation_text, formula);
        g_curves.eq_x_begin = x0;
        g_curves.eq_x_end = x1;
        g_curves.eq_y_begin = y0;
        g_curves.eq_y_end = y1;
        g_formula.equation_points_x = g_formula.equation_points_y = points;
        g_formula.precision_exponent = 3;
        EquationSolutions result;
        AtomicFlag running(1);
        solve_equation(g_formula, g_curves, ProgressSink{}, result, running);
        install_solutions(g_curves, std::move(result));
        take_graph();
    }

    // Both show functions end here, once g_curves is filled. The paint comes last so that the
    // window shows the finished setup.
    void take_graph() {
        screen->graph_shown = 1;
        screen->setup_new_graph();
        screen->reset_display_order();
        screen->update_title_font();
        paint();
    }

    // A test that changes the zoom, scroll or selection calls this before it looks at window,
    // which does not follow by itself.
    void paint() { screen->paint_2d(window); }

    // The full-screen client size the tests fit into.
    PictureSize full() const { return {1600, 1050}; }

    // Exports the choice into the folder; the outcome.
    ExportOutcome save(const ExportChoice& choice, const std::string& name, const AtomicFlag& cancel = AtomicFlag(0),
                       const ProgressSink& progress = ProgressSink{}) {
        ExportJob job;
        job.choice = choice;
        job.path = (folder / name).string();
        // The type is taken from the path, so the path must be set first.
        job.type = picture_type_of(job.path);
        prepare_export(job, *bitmap, *screen, full());
        return run_export(job, *bitmap, cancel, progress);
    }

    // The same picture drawn in one pass into one bitmap of the whole picture.
    static Picture single_pass(const ExportChoice& choice, GraphView& bitmap, const GraphView& screen,
                               PictureSize full) {
        ExportJob job;
        job.choice = choice;
        // Fills in job.size, which the bitmap below needs. The job has no path because no file is
        // written.
        prepare_export(job, bitmap, screen, full);
        Surface& s = bitmap.surface;
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(s.create_bitmap(job.size.width, job.size.height));
        s.set_text_background(kMarginColour);
        draw_export_picture(bitmap, job);
        Picture picture = picture_of(s);
        // The pixels are copied by now, so the view can give up its bitmap before the next export.
        s.release();
        return picture;
    }
    Picture single_pass(const ExportChoice& choice) { return single_pass(choice, *bitmap, *screen, full()); }

    // The names of the files in the folder, sorted, separated by spaces.
    std::string listing() const {
        // A directory iterator promises no order, hence the sort; the contents of subfolders are
        // not listed.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
        return out;
    }

    std::unique_ptr<GraphView> screen, bitmap;
    Surface window;
    std::filesystem::path folder;
};

#endif
