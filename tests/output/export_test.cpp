// The export: sizes and estimates of every choice, the strips of a banded picture, the
// pixels of banded, 8-bit and PNG files against the picture drawn in one pass, and what a
// cancelled or failed export leaves behind.

#include <QImage>

#include "output_fixture.h"
#include "tests/support/file_faults.h"

namespace {

// Checks the export at two levels. The first tests pass plain numbers to the size, refusal and
// strip calculations and compare the results with figures worked out by hand. The later ones open
// a window, show a graph, save it into the fixture's folder, then read the file back and decode
// it, taking as reference a single-pass drawing, the window's own picture or another saved file.
// The last two make exports stop or fail over an existing file and check that its bytes and the
// folder's listing are unchanged. A scale of 0 stands for fitting the picture into the full size.
ExportChoice choice_of(ExportSource source, double scale, int bits = 24) { return {source, scale, bits}; }

TEST_F(OutputTest, EverySourceAndSizeChoiceHasItsSizeAndTheEstimateOfItsFile) {
    screen->margin_x = 65;
    screen->margin_y = 40;
    screen->client_width = 1000;
    screen->client_height = 700;
    screen->base_canvas_width = 900;
    screen->base_canvas_height = 600;
    screen->selection = {100, 301, 50, 152};  // dx 201, dy 102
    struct Case {
        ExportSource source;
        double scale;
        int width, height;
    };
    // Margins of 65 and 40 are added on both sides after scaling and are not scaled themselves:
    // the document at 0.5 is 450 + 130 by 300 + 80. A selection at scale 1 loses one pixel each
    // way, 200 + 130 by 101 + 80, while at scale 2 the whole differences count, 402 + 130 by 204 +
    // 80. Fitted sizes are cut to whole pixels, so 825.97 becomes 825.
    const Case cases[] = {
        {ExportSource::screen, 1, 1000, 700},
        {ExportSource::screen, 0, 1500, 1050},  // q = 1.5 keeps it inside 1600 x 1050
        {ExportSource::document, 1, 1030, 680},
        {ExportSource::document, 0.5, 580, 380},
        {ExportSource::document, 0, 1585, 1050},  // 970 high: 970 * 900 / 600 + 130
        {ExportSource::selection, 1, 330, 181},   // the inside of the rectangle and the margins
        {ExportSource::selection, 2, 532, 284},
        {ExportSource::selection, 0, 1600, 825},  // 1470 * 102 / 201 + 80
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.source)) + " at " + std::to_string(c.scale));
        const PictureSize size = export_size(*screen, choice_of(c.source, c.scale), full());
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
        for (int bits : {24, 8}) {
            const BmpLayout layout = bmp_layout(c.width, c.height, bits);
            EXPECT_EQ(estimate_size(*screen, choice_of(c.source, c.scale, bits), full()), layout.file_size);
        }
    }
    // Worked by hand, so that an error shared by the layout and the estimate still shows. A row is
    // padded to a multiple of 4 bytes: 1030 pixels take 3090 bytes, stored as 3092, or 1030 stored
    // as 1032 in 8 bits. The 8-bit header grows from 54 to 1078 bytes by a palette of 256 entries
    // of 4 bytes.
    EXPECT_EQ(estimate_size(*screen, choice_of(ExportSource::document, 1), full()), 54 + 3092 * 680);
    EXPECT_EQ(estimate_size(*screen, choice_of(ExportSource::document, 1, 8), full()), 1078 + 1032 * 680);
}

TEST(PictureRefusal, ABmpFilePastItsSizeFieldsOrADrawingPastTheLargestSurfaceIsRefused) {
    const ExportChoice document = choice_of(ExportSource::document, 1), fitted = choice_of(ExportSource::document, 0);
    struct Case {
        ExportChoice choice;
        PictureSize size;
        PictureType type;
        const char* refusal;
    };
    // The limit for a BMP is on bytes, not pixels: at 8 bits 65000 x 66000 comes to 4.290e9 bytes,
    // just under 2^32 = 4.295e9, and 66000 x 66000 to 4.356e9. The limit on drawing counts the
    // pixels held at one time, so the same PNG size can pass when banded and be refused when
    // fitted.
    const Case cases[] = {
        {document, {37000, 38000}, PictureType::bmp, nullptr},          // 4.22e9 bytes: fits 32 bits
        {document, {37000, 39000}, PictureType::bmp, kTooLargeForBmp},  // 4.33e9 bytes
        {choice_of(ExportSource::document, 1, 8), {65000, 66000}, PictureType::bmp, nullptr},
        {choice_of(ExportSource::document, 1, 8), {66000, 66000}, PictureType::bmp, kTooLargeForBmp},
        {document, {37000, 39000}, PictureType::png, nullptr},  // drawn band by band
        {fitted, {8192, 8192}, PictureType::png, nullptr},      // drawn whole: 64 Mi pixels
        {fitted, {8192, 8193}, PictureType::png, kTooLargeToDraw},
        {document, {70000000, 100}, PictureType::png, kTooLargeToDraw},  // one row past the largest surface
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        // EXPECT_STREQ accepts null pointers: two nulls are equal and a null differs from any
        // text, so a null refusal means the picture is allowed.
        EXPECT_STREQ(picture_refusal(c.choice, c.size, 40, c.type), c.refusal);
    }
}

TEST(PictureStrips, BandsOfAtMost480000PixelsFromTheBottomBetweenTheMarginStrips) {
    struct Case {
        int width, height;
        bool banded;
        std::vector<std::pair<int, int>> strips;  // top, rows, in the order written
    };
    // Band height is 480000 divided by the full width, rounded down: 480000 / 1030 gives 466 rows.
    // Strips run from the bottom up, the order in which a BMP stores its rows, so the leftover
    // band lies at the top of the plot, just under the top margin. In the third case the plot is
    // 1000 x 479, which is 1000 pixels short of a full band.
    const Case cases[] = {
        // 1030 x 600 plot pixels: one band of 466 rows, then 134 rows left over.
        {1030, 680, true, {{640, 40}, {174, 466}, {40, 134}, {0, 40}}},
        // A width of 1000 gives bands of 480 rows, and no rows are left over here.
        {1000, 1040, true, {{1000, 40}, {520, 480}, {40, 480}, {0, 40}}},
        // A plot below 480000 pixels, or a choice that is never banded: one pass.
        {1000, 559, true, {{0, 559}}},
        {1030, 680, false, {{0, 680}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<std::pair<int, int>> strips;
        for (const PictureStrip& s : picture_strips(c.width, c.height, 40, c.banded)) strips.push_back({s.top, s.rows});
        EXPECT_EQ(strips, c.strips);
    }
}

TEST_F(OutputTest, BandedFilesHoldExactlyThePictureDrawnInOnePass) {
    open_window();
    struct Case {
        const char* name;
        bool equation;
        ExportChoice choice;
    };
    const Case cases[] = {
        {"function.bmp", false, choice_of(ExportSource::document, 1)},
        {"function8.bmp", false, choice_of(ExportSource::document, 1, 8)},
        {"selection.bmp", false, choice_of(ExportSource::selection, 4)},
        {"equation8.bmp", true, choice_of(ExportSource::document, 1, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.equation) {
            show_equation("x^2+y^2-4", -3, 3, -3, 3);
        } else {
            show_function("sin(x)/x*80", -20, 20);
            screen->refresh_grid(true);
            // The painted area's polygons and its title line cross the bands too.
            g_curves.defined_begin = -15;
            g_curves.defined_end = 15;
            std::strcpy(g_curves.integral_title, "S(-15, 15) = 123.4");
            screen->set_integral_shown(1);
            screen->update_title_font();
            paint();
        }
        // The selection is 201 by 150, so at scale 4 its plot is 804 x 600 = 482400 pixels even
        // without the side margins, just enough to be banded.
        screen->selection = {300, 501, 100, 250};
        const PictureSize size = export_size(*screen, c.choice, full());
        // Without this guard a smaller picture would be drawn in one pass and the comparison would
        // prove nothing about bands. The 80 is the two margin strips of 40 rows.
        ASSERT_GE(static_cast<std::int64_t>(size.width) * (size.height - 80), kBandPixels);  // banded indeed
        ASSERT_EQ(save(c.choice, c.name), ExportOutcome::written);
        const std::vector<std::uint8_t> file = read_bytes(folder / c.name);
        EXPECT_EQ(static_cast<std::int64_t>(file.size()), estimate_size(*screen, c.choice, full()));
        if (c.choice.bits == 8) {
            // In a BMP header, offset 10 holds where the pixels start and offset 46 the number of
            // palette colours.
            EXPECT_EQ(get32(file, 10), 1078u);
            EXPECT_EQ(get32(file, 46), 256u);
        }
        const Picture expected = single_pass(c.choice);
        const Picture written = decode_bmp(file);
        ASSERT_EQ(written.width, expected.width);
        ASSERT_EQ(written.height, expected.height);
        int differing = 0, painted = 0;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            // Differences are counted rather than expected one by one, so a broken band gives one
            // failure with a total instead of one for each pixel.
            differing += written.pixels[i] != expected.pixels[i];
            painted += written.pixels[i] == kAreaAboveColour;
        }
        EXPECT_EQ(differing, 0);
        // Both ways round: the function's pictures must really contain the painted area, or its
        // crossing of the bands went untested, and the equation's must not.
        EXPECT_EQ(painted > 1000, !c.equation);
    }
}

TEST_F(OutputTest, APngFileHoldsTheSamePixelsAsTheBmpFile) {
    open_window();
    show_function("sin(x)/x*80", -20, 20);
    for (int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        const ExportChoice choice = choice_of(ExportSource::document, 1, bits);
        ASSERT_EQ(save(choice, "graph.bmp"), ExportOutcome::written);
        // The upper-case extension also puts a name that is not in lower case through the choice
        // of file type.
        ASSERT_EQ(save(choice, "graph.PNG"), ExportOutcome::written);
        const QImage png((folder / "graph.PNG").c_str(), "png");
        ASSERT_FALSE(png.isNull());
        // Equal pixels alone would not show that the 8-bit choice was honoured, so the PNG must be
        // indexed for 8 bits and must not be for 24.
        EXPECT_EQ(png.format() == QImage::Format_Indexed8, bits == 8);
        const Picture bmp = decode_bmp(read_bytes(folder / "graph.bmp"));
        ASSERT_EQ(png.width(), bmp.width);
        ASSERT_EQ(png.height(), bmp.height);
        int differing = 0;
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) differing += (png.pixel(x, y) & 0xFFFFFFu) != bmp.at(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(OutputTest, TheScreenAsItIsIsTheScreensOwnPictureAndTheDocumentIgnoresZoom) {
    open_window();
    show_function("sin(x)*3", 0, 9);
    ASSERT_EQ(save(choice_of(ExportSource::document, 1), "before.bmp"), ExportOutcome::written);
    screen->zoom_in_x();
    screen->zoom_in_y();
    screen->scroll_x = 120;
    screen->scroll_y = 40;
    // The window has to be repainted after the zoom and scroll, since its own picture is the
    // reference for the screen export below.
    paint();
    ASSERT_EQ(save(choice_of(ExportSource::screen, 1), "screen.bmp"), ExportOutcome::written);
    EXPECT_EQ(decode_bmp(read_bytes(folder / "screen.bmp")), picture_of(window));
    ASSERT_EQ(save(choice_of(ExportSource::document, 1), "zoomed.bmp"), ExportOutcome::written);
    EXPECT_EQ(read_bytes(folder / "zoomed.bmp"), read_bytes(folder / "before.bmp"));
}

TEST_F(OutputTest, ACancelledOrFailedExportLeavesWhatStoodUnderTheNameAsItWas) {
    open_window();
    show_function("sin(x)/x*80", -20, 20);
    const std::string old = "the user's own file";
    std::ofstream(folder / "graph.bmp") << old;
    // A folder under the target name cannot be replaced by a file. The file inside it shows later
    // that the folder was not emptied to make way.
    std::filesystem::create_directory(folder / "folder.bmp");
    std::ofstream(folder / "folder.bmp" / "inside") << "x";
    const ExportChoice choice = choice_of(ExportSource::document, 1);
    // Run after each export that must not succeed. It compares the whole listing, so a stray file
    // under any name fails it, not just a changed graph.bmp.
    auto old_file_stands = [&] {
        const std::vector<std::uint8_t> bytes = read_bytes(folder / "graph.bmp");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
        EXPECT_EQ(listing(), "folder.bmp graph.bmp");  // no temporary file is left
    };

    // The flag is already set when the export starts, so it has to stop without any progress
    // report.
    EXPECT_EQ(save(choice, "graph.bmp", AtomicFlag(1)), ExportOutcome::cancelled);
    old_file_stands();

    // Cancel pressed while the bands are written.
    AtomicFlag cancel;
    struct Canceller {
        static void moved(void* flag, int percent) {
            if (percent > 20) *static_cast<AtomicFlag*>(flag) = 1;
        }
    };
    // One flag serves as both the cancel flag and the callback's data, so the export itself sets
    // it from inside a progress report past 20 % and must notice it afterwards.
    EXPECT_EQ(save(choice, "graph.bmp", cancel, ProgressSink{&Canceller::moved, &cancel}), ExportOutcome::cancelled);
    old_file_stands();

    // A name that cannot be replaced, and a folder that does not exist.
    EXPECT_EQ(save(choice, "folder.bmp"), ExportOutcome::failed);
    EXPECT_TRUE(std::filesystem::exists(folder / "folder.bmp" / "inside"));
    old_file_stands();
    EXPECT_EQ(save(choice, "missing/graph.bmp"), ExportOutcome::failed);
    old_file_stands();

    // The same choice and name now succeed, which shows that the earlier outcomes came from the
    // cancelling and the bad names, not from the choice.
    ASSERT_EQ(save(choice, "graph.bmp"), ExportOutcome::written);
    EXPECT_EQ(static_cast<std::int64_t>(read_bytes(folder / "graph.bmp").size()),
              estimate_size(*screen, choice, full()));
    EXPECT_EQ(listing(), "folder.bmp graph.bmp");
}

TEST_F(OutputTest, AFileThatDoesNotFitFailsTheExportAndTheOldFileStaysByteForByte) {
    open_window(400, 300);
    show_function("sin(x)/x*80", -20, 20);
    const std::string old(5000, 'o');
    const ExportChoice choice = choice_of(ExportSource::document, 1, 24);
    for (const char* name : {"graph.png", "graph.bmp"}) {
        // A full export comes first to learn the file's real size, from which the limits below are
        // derived. The old content then replaces it, so a partly written picture cannot pass for
        // the old file.
        ASSERT_EQ(save(choice, name), ExportOutcome::written);
        const rlim_t size = std::filesystem::file_size(folder / name);
        std::ofstream(folder / name, std::ios::binary) << old;
        // Nothing fits, a little, half of it (the rest fails at a later write or only at
        // the flush), and all but the last byte.
        for (rlim_t room : {rlim_t{0}, rlim_t{100}, size / 2, size - 1}) {
            SCOPED_TRACE(std::string(name) + " with room for " + std::to_string(room) + " of " + std::to_string(size));
            ExportJob job;
            job.choice = choice;
            job.path = (folder / name).string();
            job.type = picture_type_of(job.path);
            prepare_export(job, *bitmap, *screen, full());
            std::string reason;
            ExportOutcome outcome;
            {
                // The inner block keeps the limit to the export alone; the checks and the next
                // round's work run after it has gone out of scope.
                FileSizeLimit limit(room);
                outcome = run_export(job, *bitmap, AtomicFlag(0), ProgressSink{}, &reason);
            }
            EXPECT_EQ(outcome, ExportOutcome::failed);
            // This is the system's text for EFBIG, so the reason must come from the write that
            // failed and not from a later clean-up step.
            EXPECT_EQ(reason, "File too large");
            const std::vector<std::uint8_t> bytes = read_bytes(folder / name);
            // Compared inside EXPECT_TRUE so that a failure prints the byte count and not 5000
            // characters.
            EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == old) << bytes.size() << " bytes";
        }
    }
    EXPECT_EQ(listing(), "graph.bmp graph.png");  // no temporary is left
}

}  // namespace
