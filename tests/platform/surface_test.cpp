// The drawing surface: its pixel rules, read-back, block copies and device-independent rows.

#include "platform/surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// These tests draw on small in-memory surfaces and read the pixels back, so what they pin down is
// exact pixels. One group compares the whole bitmap, turned into text, with a hand-drawn grid.
// Another draws random polygons on one surface and builds the expected pixels on a second from a
// slow point-in-polygon rule and plain lines. The rest check the recorded drawn area, block
// copies, text colours, font sizes and the padded byte rows with their palette. Nearly all rely on
// a new bitmap being white and on rectangles being half-open: left and top belong, right and
// bottom do not.
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kInk = rgb(0, 0, 255);

// The pixels of a small surface as text: '#' for ink, '.' for white, 'o' for anything else.
std::string picture(const Surface& s, int w, int h) {
    std::string text;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Colour c = s.pixel(x, y);
            text += c == kInk ? '#' : c == kWhite ? '.' : 'o';
        }
        text += '\n';
    }
    return text;
}

class SurfaceTest : public testing::Test {
protected:
    // A failed fatal assertion here keeps the test body from running, so no test draws on a
    // surface without a bitmap. Pen and brush share one colour, so an outline and its fill cannot
    // be told apart unless a test selects something else.
    void SetUp() override {
        ASSERT_TRUE(surface.create_bitmap(12, 6));
        surface.select_pen(solid_pen(kInk));
        surface.select_brush(solid_brush(kInk));
    }
    Surface surface;
};

TEST_F(SurfaceTest, ShapesExcludeTheirRightAndBottomEdgeAndLinesTheirEndPixel) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas that capture nothing, so each case has to
        // hold its own points and settings.
        void (*draw)(Surface&);
        const char* expected;
    };
    // The first rectangle runs from (2,1) to (6,4) and so covers columns 2 to 5 and rows 1 to 3.
    const Case cases[] = {
        {"rectangle", [](Surface& s) { s.rectangle(2, 1, 6, 4); },
         "............\n"
         "..####......\n"
         "..####......\n"
         "..####......\n"
         "............\n"
         "............\n"},
        {"fill", [](Surface& s) { s.fill_rect(0, 0, 3, 2, kInk); },
         "###.........\n"
         "###.........\n"
         "............\n"
         "............\n"
         "............\n"
         "............\n"},
        {"hollow rectangle",
         [](Surface& s) {
             // The true makes the brush hollow: the outline is still drawn with the pen, and the
             // pixels within it stay white.
             s.select_brush({true, 0});
             s.rectangle(1, 1, 6, 5);
         },
         "............\n"
         ".#####......\n"
         ".#...#......\n"
         ".#...#......\n"
         ".#####......\n"
         "............\n"},
        {"horizontal line", [](Surface& s) { s.line(1, 2, 6, 2); },
         "............\n"
         "............\n"
         ".#####......\n"
         "............\n"
         "............\n"
         "............\n"},
        {"vertical line upward", [](Surface& s) { s.line(3, 5, 3, 1); },
         "............\n"
         "............\n"
         "...#........\n"
         "...#........\n"
         "...#........\n"
         "...#........\n"},
        {"diagonal line", [](Surface& s) { s.line(0, 0, 4, 4); },
         "#...........\n"
         ".#..........\n"
         "..#.........\n"
         "...#........\n"
         "............\n"
         "............\n"},
        {"polyline",
         [](Surface& s) {
             // Each segment leaves out its end pixel, but the next one starts there, so the corner
             // (5,1) is drawn. Only the last point, (5,4), stays white.
             const SurfacePoint p[] = {{1, 1}, {5, 1}, {5, 4}};
             s.polyline(p, 3);
         },
         "............\n"
         ".#####......\n"
         ".....#......\n"
         ".....#......\n"
         "............\n"
         "............\n"},
        {"dotted line",
         [](Surface& s) {
             // The dots start at the line's first pixel and take every second one, so x is 0, 2
             // and so on up to 10; the gaps are left as they were.
             s.select_pen(dotted_pen(kInk));
             s.line(0, 3, 11, 3);
         },
         "............\n"
         "............\n"
         "............\n"
         "#.#.#.#.#.#.\n"
         "............\n"
         "............\n"},
        {"clipped fill",
         [](Surface& s) {
             // The clip is half-open too: of the full fill only columns 2 and 3 of row 2 remain,
             // and the single pixel at (0,0) is dropped.
             s.set_clip_rect(2, 2, 4, 3);
             s.fill_rect(0, 0, 12, 6, kInk);
             s.set_pixel(0, 0, kInk);
         },
         "............\n"
         "............\n"
         "..##........\n"
         "............\n"
         "............\n"
         "............\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one surface, and some leave a hollow brush, a dotted pen or a clip
        // behind. Everything is set back before each case so that none depends on its place in the
        // table.
        surface.fill(kWhite);
        surface.clear_clip();
        surface.select_pen(solid_pen(kInk));
        surface.select_brush(solid_brush(kInk));
        c.draw(surface);
        EXPECT_EQ(picture(surface, 12, 6), c.expected);
    }
}

// Lines whose ends lie near the ends of the int range (the frame of a picture two billion
// pixels tall) draw their visible part, at once, without leaving the int range.
TEST_F(SurfaceTest, LinesReachingFarBeyondThePictureDrawTheirVisiblePart) {
    // The ends are four billion apart, more than a 32-bit int holds, so a plain subtraction of the
    // coordinates would overflow. Row 4 is inked across the whole width.
    surface.line(-2000000000, 4, 2000000000, 4);
    surface.line(3, 1, 3, 2000000000);
    // Drawn upward, this line ends at row 2 and leaves that pixel out, so column 9 is inked in
    // rows 3 to 5 only. The line in column 3 starts at row 1 and includes it.
    surface.line(9, 2000000000, 9, 2);
    surface.line(-2000000000, -2000000000, -1999999000, 2000000000);  // never on the picture
    EXPECT_EQ(picture(surface, 12, 6),
              "............\n"
              "...#........\n"
              "...#........\n"
              "...#.....#..\n"
              "############\n"
              "...#.....#..\n");
}

TEST_F(SurfaceTest, AdjacentRectanglesJoinWithoutOverlap) {
    const Colour other = rgb(10, 20, 30);
    surface.rectangle(0, 0, 5, 6);
    surface.select_pen(solid_pen(other));
    surface.select_brush(solid_brush(other));
    // The second rectangle starts at the first one's right edge, 5. Column 4 must keep the first
    // colour and column 5 take the second, which holds only if the right edge is excluded; column
    // 10 stays white for the same reason.
    surface.rectangle(5, 0, 10, 6);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(surface.pixel(4, y), kInk);
        EXPECT_EQ(surface.pixel(5, y), other);
        EXPECT_EQ(surface.pixel(9, y), other);
        EXPECT_EQ(surface.pixel(10, y), kWhite);
    }
}

TEST_F(SurfaceTest, PolygonFillsItsInsideAndOutline) {
    // At the centre of row 2 the slanted edge lies at x = 7 - 6 * 2.5 / 5 = 4, so pixel (2,2) is
    // well inside.
    const SurfacePoint triangle[] = {{1, 0}, {7, 0}, {1, 5}};
    surface.polygon(triangle, 3);
    EXPECT_EQ(surface.pixel(1, 0), kInk);
    EXPECT_EQ(surface.pixel(7, 0), kInk);  // the outline includes every vertex
    EXPECT_EQ(surface.pixel(2, 2), kInk);
    EXPECT_EQ(surface.pixel(8, 4), kWhite);
}

// What a polygon fill must cover: the pixels whose centre lies inside by the even-odd rule,
// within the clip [left, right) x [top, bottom), drawn into `expected`.
void fill_inside_centres(Surface& expected, const SurfacePoint* points, int count, int left, int top, int right,
                         int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            bool inside = false;
            // Walks the edges with j one vertex behind i, starting with the closing edge from the
            // last vertex to the first.
            for (int i = 0, j = count - 1; i < count; j = i++) {
                const SurfacePoint a = points[j], b = points[i];
                // An edge counts only if its ends lie on different sides of the row's centre line.
                // Horizontal edges are skipped here, so the division below never has a zero
                // divisor. Vertices are whole numbers and centres lie at a half, so a centre line
                // never runs through a vertex.
                if ((a.y <= y + 0.5) == (b.y <= y + 0.5)) continue;
                // Flips for each edge crossed to the right of the centre; an odd number of flips
                // means inside. For the triangle (1,0), (7,0), (1,5) and pixel (2,2), the centre
                // is (2.5,2.5): the edge at x = 1 is to its left, the slanted one at x = 4 to its
                // right, so there is one flip and the pixel is inside.
                inside ^= x + 0.5 < a.x + (y + 0.5 - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            }
            if (inside) expected.set_pixel(x, y, kInk);
        }
}

// Small quadrilaterals, as the 3D surface's cells are: a polygon is exactly its pixel centres
// inside (even-odd) and its outline as line() draws it, in a fill and outline of one colour;
// with a hollow brush only that outline, and within the clip.
TEST(SurfacePolygonTest, CellsAreTheirInsideCentresAndTheirOutlineLines) {
    // A fixed seed repeats the same shapes on a given C library, so the case number in a failure
    // message leads back to the same polygon.
    std::srand(7);
    for (int n = 0; n < 300; ++n) {
        SurfacePoint quad[4];
        // All four points are drawn even for a triangle, so the choice of count does not shift the
        // random sequence for later cases. Coordinates run from 10 to 22, well within the 40 by 40
        // bitmap.
        for (SurfacePoint& p : quad) p = {10 + std::rand() % 13, 10 + std::rand() % 13};
        const int count = n % 3 == 0 ? 3 : 4;
        const bool hollow = n % 7 == 0;
        // The divisors 3, 7 and 5 share no factor, so every mix of triangle, hollow and clipped
        // comes up within 105 cases.
        const bool clipped = n % 5 == 0;
        Surface polygon, expected;
        ASSERT_TRUE(polygon.create_bitmap(40, 40));
        ASSERT_TRUE(expected.create_bitmap(40, 40));
        // Both surfaces get the same pen and clip, because the expected outline is drawn with
        // line() and must be cut in the same way.
        for (Surface* s : {&polygon, &expected}) {
            s->select_pen(solid_pen(kInk));
            s->select_brush(hollow ? SurfaceBrush{true, kInk} : solid_brush(kInk));
            if (clipped) s->set_clip_rect(14, 12, 20, 30);
        }
        polygon.polygon(quad, count);
        if (!hollow) {
            if (clipped) fill_inside_centres(expected, quad, count, 14, 12, 20, 30);
            else fill_inside_centres(expected, quad, count, 0, 0, 40, 40);
        }
        // The closing edge comes first, and each line runs from the earlier vertex to the later.
        // The end pixel a line leaves out is the start of the next, so the outline closes.
        for (int i = 0, j = count - 1; i < count; j = i++) expected.line(quad[j].x, quad[j].y, quad[i].x, quad[i].y);
        ASSERT_EQ(picture(polygon, 40, 40), picture(expected, 40, 40)) << "case " << n;
    }
}

// Larger and self-crossing polygons of up to eight vertices (as a cell cut at the clip has),
// long and steep edges, and vertices off the bitmap: the fill is still exactly the inside
// centres, cut at the bitmap's edges and at the clip.
TEST(SurfacePolygonTest, AnyPolygonIsItsInsideCentresWithinTheBitmapAndTheClip) {
    std::srand(11);
    for (int n = 0; n < 400; ++n) {
        SurfacePoint points[8];
        // Count, spread and clip all follow from n % 6. Counts 3 to 8 come in turn, even n gets
        // the small spread, and the clip falls on counts 3 and 6. Changing one divisor changes
        // which combinations are tested.
        const int count = 3 + n % 6;
        const int spread = n % 2 == 0 ? 50 : 400;
        // Coordinates start at -20 and reach 29 or 379 on a bitmap of 60 by 50, so vertices fall
        // off it on the left and top, and with the wide spread also far to the right and below.
        for (int k = 0; k < count; ++k) points[k] = {-20 + std::rand() % spread, -20 + std::rand() % spread};
        const bool clipped = n % 3 == 0;
        Surface polygon, expected;
        ASSERT_TRUE(polygon.create_bitmap(60, 50));
        ASSERT_TRUE(expected.create_bitmap(60, 50));
        // Without an outline the fill stands alone; a pen would also ink edge pixels whose centres
        // lie outside.
        polygon.select_pen(SurfacePen{PenStyle::none, 1, kInk});
        polygon.select_brush(solid_brush(kInk));
        if (clipped) polygon.set_clip_rect(7, 9, 41, 33);
        polygon.polygon(points, count);
        if (clipped) fill_inside_centres(expected, points, count, 7, 9, 41, 33);
        else fill_inside_centres(expected, points, count, 0, 0, 60, 50);
        ASSERT_EQ(picture(polygon, 60, 50), picture(expected, 60, 50)) << "case " << n;
    }
}

// Every drawing call keeps what it changed within the drawn area, so that erasing that area
// leaves the bitmap as it was made; a call drawn wholly outside the clip adds nothing.
TEST(SurfaceDrawnAreaTest, HoldsEveryPixelDrawnAndItsEraseLeavesTheBitmapWhite) {
    const SurfacePoint zigzag[] = {{3, 30}, {20, 5}, {28, 33}, {45, 2}};
    const SurfacePoint star[] = {{30, 2}, {40, 35}, {12, 12}, {50, 12}, {20, 35}};
    // Unlike the table of shapes above, this one uses std::function, since some calls capture the
    // point arrays by reference.
    const std::function<void(Surface&)> calls[] = {
        [](Surface& s) { s.line(4, 30, 50, 6); },
        [](Surface& s) { s.line(50, 6, 4, 30); },
        [&](Surface& s) { s.polyline(zigzag, 4); },
        [&](Surface& s) {
            s.select_pen(dotted_pen(kInk));
            s.polyline(zigzag, 4);
        },
        [](Surface& s) {
            s.select_pen(solid_pen(kInk, 5));
            s.line(10, 10, 40, 25);
        },
        [&](Surface& s) { s.polygon(star, 5); },
        [&](Surface& s) {
            s.select_pen(solid_pen(kInk, 3));
            s.polygon(star, 5);
        },
        [](Surface& s) { s.rectangle(5, 6, 30, 20); },
        [](Surface& s) {
            s.select_pen(solid_pen(kInk, 4));
            s.ellipse(8, 8, 40, 30);
        },
        [](Surface& s) { s.fill_rect(-5, -5, 12, 9, kInk); },
        [](Surface& s) { s.set_pixel(59, 39, kInk); },
        [](Surface& s) {
            s.select_font(SurfaceFont::courier_new(20, 9, 700));
            s.set_text_colour(kInk);
            s.set_text_background_mode(TextBackground::transparent);
            s.text(2, 12, "Wjgy|_@");
        },
        [](Surface& s) {
            Surface source;
            source.create_bitmap(10, 10);
            source.fill(kInk);
            s.copy_from(source, 0, 0, 10, 10, 45, 32);
        },
    };
    Surface blank;
    ASSERT_TRUE(blank.create_bitmap(60, 40));
    const std::string white = picture(blank, 60, 40);
    int k = 0;
    for (const auto& call : calls) {
        Surface s;
        ASSERT_TRUE(s.create_bitmap(60, 40));
        EXPECT_TRUE(s.drawn_area().empty());
        s.select_pen(solid_pen(kInk));
        s.select_brush(solid_brush(kInk));
        call(s);
        const SurfaceRect area = s.drawn_area();
        int drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                if (s.pixel(x, y) == kWhite) continue;
                ++drawn;
                // The area is half-open, so right and bottom are one past the last column and row.
                // It may be larger than what was drawn, but no changed pixel may lie outside it.
                EXPECT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                    << "call " << k << " drew (" << x << ", " << y << ") outside the drawn area";
            }
        // Without this, a call that drew nothing would pass the loop above unnoticed.
        EXPECT_GT(drawn, 0) << "call " << k;
        s.erase_drawn_area(kWhite);
        EXPECT_TRUE(s.drawn_area().empty());
        EXPECT_EQ(picture(s, 60, 40), white) << "call " << k;

        // The clip leaves only columns 57 to 59 of rows 0 and 1, which none of the calls reaches;
        // a new call in the table must keep clear of that corner. The check needs the area emptied
        // by the erase above.
        s.set_clip_rect(57, 0, 60, 2);
        call(s);
        EXPECT_TRUE(s.drawn_area().empty()) << "call " << k << " outside the clip";
        ++k;
    }

    // Lines, rectangles and single pixels keep their drawn area to the pixel.
    Surface s;
    ASSERT_TRUE(s.create_bitmap(60, 40));
    s.select_pen(solid_pen(kInk));
    s.line(50, 6, 4, 30);
    s.set_pixel(55, 35, kInk);
    const SurfaceRect area = s.drawn_area();
    // The left bound is the x of the line's end point, so the area takes that point in although a
    // line leaves its end pixel undrawn. Right and bottom come from the single pixel (55,35), plus
    // one.
    EXPECT_EQ(area.left, 4);
    EXPECT_EQ(area.top, 6);
    EXPECT_EQ(area.right, 56);
    EXPECT_EQ(area.bottom, 36);
}

TEST_F(SurfaceTest, PixelsReadBackExactlyAndOutsideGivesNoPixel) {
    const Colour odd = rgb(1, 254, 3);
    // The last pixel of the 12 by 6 bitmap; x = 12 below is the first one outside.
    surface.set_pixel(11, 5, odd);
    EXPECT_EQ(surface.pixel(11, 5), odd);
    EXPECT_EQ(surface.pixel(0, 0), kWhite);
    EXPECT_EQ(surface.pixel(12, 0), kNoPixel);
    EXPECT_EQ(surface.pixel(-1, 0), kNoPixel);
    surface.set_pixel(40, 40, odd);  // ignored
    // A surface for which no bitmap was made answers as if every position were outside.
    Surface none;
    EXPECT_EQ(none.pixel(0, 0), kNoPixel);
}

TEST_F(SurfaceTest, BlockCopiesMovePixelsBetweenAndWithinSurfaces) {
    surface.fill_rect(0, 0, 2, 2, kInk);
    Surface target;
    ASSERT_TRUE(target.create_bitmap(5, 5));
    // The 3 by 3 block at (0,0) lands at (2,2). Its inked 2 by 2 corner covers (2,2) to (3,3),
    // while (4,4) receives the white source pixel (2,2).
    target.copy_from(surface, 0, 0, 3, 3, 2, 2);
    EXPECT_EQ(target.pixel(2, 2), kInk);
    EXPECT_EQ(target.pixel(3, 3), kInk);
    EXPECT_EQ(target.pixel(4, 4), kWhite);
    EXPECT_EQ(target.pixel(1, 1), kWhite);
    // Overlapping copy within one surface.
    surface.copy_from(surface, 0, 0, 4, 4, 1, 1);
    // The corner (0,0) lies outside the destination and keeps its ink. Pixel (3,3) must get what
    // (2,2) held before the copy, which was white. A copy running forward in place would already
    // have inked (2,2) and would carry that ink on.
    EXPECT_EQ(surface.pixel(0, 0), kInk);
    EXPECT_EQ(surface.pixel(2, 2), kInk);
    EXPECT_EQ(surface.pixel(3, 3), kWhite);
}

TEST_F(SurfaceTest, TextUsesExactlyTheTextAndBackgroundColours) {
    Surface s;
    ASSERT_TRUE(s.create_bitmap(60, 30));
    const SurfaceFont font = SurfaceFont::courier_new(15, 5, 500);
    const Colour text = rgb(0, 0, 120), background = rgb(230, 230, 230);
    s.select_font(font);
    s.set_text_colour(text);
    s.set_text_background(background);
    s.text(3, 4, "-12.5");
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const Colour c = s.pixel(x, y);
            // The text's cell box starts at the position given to text(), is as wide as the
            // measured string and as high as one character. No background mode has been set yet,
            // and the box is still filled with the background colour.
            const bool in_cell = x >= 3 && x < 3 + s.text_width("-12.5") && y >= 4 && y < 4 + font.char_height();
            if (in_cell) {
                // Only the two exact colours may appear, so text drawn with antialiasing would
                // fail here.
                EXPECT_TRUE(c == text || c == background) << x << "," << y;
            } else {
                EXPECT_EQ(c, kWhite) << x << "," << y;
            }
            ink += c == text;
        }
    // Guards against a box that is filled but holds no readable glyphs.
    EXPECT_GT(ink, 10);

    s.fill(kWhite);
    // In this mode the pixels between the strokes keep the white beneath, so the grey background
    // colour must not show up anywhere.
    s.set_text_background_mode(TextBackground::transparent);
    s.text(3, 4, "8");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) EXPECT_TRUE(s.pixel(x, y) == text || s.pixel(x, y) == kWhite);
}

TEST(SurfaceFontTest, CourierNewTakesTheAskedCellSize) {
    struct Case {
        int height, width;
    };
    // The font may come out up to two pixels lower than asked, but never higher. The width may be
    // off by one, and a width of 0 is not compared at all.
    for (const Case c : {Case{15, 5}, Case{17, 8}, Case{30, 10}, Case{12, 0}}) {
        SCOPED_TRACE(std::to_string(c.height) + " x " + std::to_string(c.width));
        const SurfaceFont font = SurfaceFont::courier_new(c.height, c.width);
        EXPECT_LE(font.char_height(), c.height);
        EXPECT_GE(font.char_height(), c.height - 2);
        if (c.width > 0) {
            EXPECT_NEAR(font.char_width(), c.width, 1);
        }
        EXPECT_EQ(font.text_width("0123456789"), 10 * font.text_width("0"));  // fixed pitch
    }
    const SurfaceFont fixed = SurfaceFont::system_fixed();
    EXPECT_FALSE(fixed.empty());
    EXPECT_GT(fixed.char_width(), 0);
    EXPECT_GT(fixed.char_height(), 0);
}

TEST(SurfaceRowsTest, RowBytesArePaddedToFour) {
    struct Case {
        int width, bits, bytes;
    };
    // Rows are rounded up to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes and take
    // 16, and 1030 pixels are 3090 bytes and take 3092.
    const Case cases[] = {{1, 24, 4},       {2, 24, 8}, {3, 24, 12}, {4, 24, 12}, {5, 24, 16},
                          {1030, 24, 3092}, {1, 8, 4},  {4, 8, 4},   {5, 8, 8},   {1000, 8, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.bits));
        EXPECT_EQ(Surface::dib_row_bytes(c.width, c.bits), c.bytes);
    }
}

TEST(SurfaceRowsTest, RowsAreBlueGreenRedOrPaletteIndicesWithZeroPadding) {
    Surface s;
    ASSERT_TRUE(s.create_bitmap(3, 2));
    s.set_pixel(0, 1, rgb(1, 2, 3));
    s.set_pixel(1, 1, rgb(0, 0, 255));
    s.set_pixel(2, 1, rgb(255, 0, 0));
    // Three pixels take 9 bytes and the row 12. The buffer starts out as 0xAA so that padding left
    // unwritten would show instead of passing as zero.
    std::vector<std::uint8_t> row(12, 0xAA);
    s.dib_row_24(1, row.data());
    EXPECT_EQ(row, (std::vector<std::uint8_t>{3, 2, 1, 255, 0, 0, 0, 0, 255, 0, 0, 0}));
    std::vector<std::uint8_t> row8(4, 0xAA);
    s.dib_row_8(1, row8.data());
    const auto& palette = Surface::palette_8();
    // A palette entry takes four bytes in the order blue, green, red and one that is not looked at
    // here, so the indices are turned round to build the colour.
    auto entry = [&](std::uint8_t i) { return rgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]); };
    EXPECT_EQ(entry(row8[1]), rgb(0, 0, 255));
    EXPECT_EQ(entry(row8[2]), rgb(255, 0, 0));
    EXPECT_EQ(row8[3], 0);
    s.dib_row_8(0, row8.data());
    EXPECT_EQ(entry(row8[0]), rgb(255, 255, 255));
}

TEST(SurfaceRowsTest, EightBitRowsTakeTheNearestPaletteEntry) {
    const auto& palette = Surface::palette_8();
    auto distance = [&](Colour c, int i) {
        // Squared distance gives the same order as the true distance and stays in whole numbers.
        const int db = blue_of(c) - palette[4 * i], dg = green_of(c) - palette[4 * i + 1],
                  dr = red_of(c) - palette[4 * i + 2];
        return db * db + dg * dg + dr * dr;
    };
    // Steps of 17, 23 and 29 give 16 * 12 * 9 = 1728 colours, each compared with all 256 entries,
    // which keeps the test short.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 23)
            for (int b = 0; b < 256; b += 29) {
                const Colour c = rgb(r, g, b);
                const int chosen = Surface::palette_index(c);
                // Compares distances and not indices, so any of several equally near entries is
                // accepted.
                for (int i = 0; i < 256; ++i)
                    ASSERT_LE(distance(c, chosen), distance(c, i)) << r << "," << g << "," << b;
            }
    // The program's picture colours: the grey margins and the primaries come out exact.
    for (Colour c :
         {rgb(230, 230, 230), rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 255, 0), rgb(255, 255, 255), rgb(0, 0, 0)})
        EXPECT_EQ(distance(c, Surface::palette_index(c)), 0) << std::hex << c;
}

}  // namespace
