// The BMP encoder: sizes, headers and rows of 24- and 8-bit files, read back.

#include "output/bmp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/replacing_file.h"
#include "platform/surface.h"

namespace {

// Reads raw bytes through stream buffer iterators, which skip no whitespace. A file that cannot be
// opened gives an empty vector, so the tests assert the size before they index into the result.
std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read: bytes 54, 4, 0, 0 give 54 + 4 * 256 = 1078. The top byte is cast before its
// shift because a uint8_t promotes to signed int, where a value of 128 or more shifted by 24 would
// reach the sign bit.
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint32_t get16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// Each test passes its own name, so tests run side by side do not overwrite each other's files.
std::string temp_path(const char* name) { return testing::TempDir() + name; }

TEST(BmpLayout, SizesFollowWidthHeightAndDepth) {
    struct Case {
        int width, height, bits;
        std::int64_t row_bytes, pixel_offset, file_size;
    };
    // Rows are padded to a multiple of 4 bytes, and 8-bit files carry 256 palette entries of 4
    // bytes between headers and pixels: 54 + 1024 = 1078. For 3 x 2 at 8 bits, 3 bytes become 4
    // and the file takes 1078 + 2 * 4 = 1086.
    const Case cases[] = {
        {1030, 680, 24, 3092, 54, 54 + 3092 * 680},  // 3090 bytes of pixels padded to 3092
        {1030, 680, 8, 1032, 1078, 1078 + 1032 * 680},
        {1000, 480, 8, 1000, 1078, 1078 + 1000 * 480},
        {1, 1, 24, 4, 54, 58},
        {3, 2, 8, 4, 1078, 1086},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits));
        const BmpLayout layout = bmp_layout(c.width, c.height, c.bits);
        EXPECT_EQ(layout.row_bytes, c.row_bytes);
        EXPECT_EQ(layout.pixel_offset, c.pixel_offset);
        EXPECT_EQ(layout.file_size, c.file_size);
        EXPECT_EQ(layout.image_bytes, c.row_bytes * c.height);
    }
}

TEST(BmpHeaders, HoldEveryFieldAtItsOffset) {
    for (int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        const BmpLayout layout = bmp_layout(1030, 680, bits);
        std::vector<std::uint8_t> h(kBmpHeaderBytes);
        bmp_headers(layout, h.data());
        EXPECT_EQ(h[0], 'B');
        EXPECT_EQ(h[1], 'M');
        EXPECT_EQ(get32(h, 2), layout.file_size);
        EXPECT_EQ(get32(h, 6), 0u);
        EXPECT_EQ(get32(h, 10), bits == 8 ? 1078u : 54u);
        EXPECT_EQ(get32(h, 14), 40u);
        EXPECT_EQ(get32(h, 18), 1030u);
        // A positive height marks the rows as stored bottom first, the order the row tests below
        // expect.
        EXPECT_EQ(get32(h, 22), 680u);
        EXPECT_EQ(get16(h, 26), 1u);
        EXPECT_EQ(get16(h, 28), static_cast<std::uint32_t>(bits));
        EXPECT_EQ(get32(h, 30), 0u);
        EXPECT_EQ(get32(h, 34), layout.image_bytes);
        EXPECT_EQ(get32(h, 38), 4000u);
        EXPECT_EQ(get32(h, 42), 4000u);
        // The full table is declared even when a picture uses fewer colours, which keeps the pixel
        // offset at 1078 for every 8-bit file.
        EXPECT_EQ(get32(h, 46), bits == 8 ? 256u : 0u);
        EXPECT_EQ(get32(h, 50), 0u);
    }
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
void draw_sample(Surface& s) {
    // ASSERT_TRUE needs a void function, so the surface is filled in place instead of returned. A
    // failure here leaves only this helper, not the calling test.
    ASSERT_TRUE(s.create_bitmap(3, 2));
    s.set_pixel(0, 0, rgb(255, 0, 0));
    s.set_pixel(1, 0, rgb(0, 255, 0));
    s.set_pixel(2, 0, rgb(0, 0, 255));
    s.set_pixel(0, 1, rgb(255, 255, 255));
    s.set_pixel(1, 1, rgb(0, 0, 0));
    s.set_pixel(2, 1, rgb(230, 230, 230));
}

TEST(BmpFile, TwentyFourBitRowsAreBottomFirstBlueGreenRedPadded) {
    Surface s;
    draw_sample(s);
    const std::string path = temp_path("quorvane_24.bmp");
    ASSERT_TRUE(write_bmp_file(path.c_str(), s, 24));
    const std::vector<std::uint8_t> file = read_file(path);
    // Three pixels take 9 bytes, padded to 12 per row.
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(get32(file, 2), file.size());
    const std::vector<std::uint8_t> rows(file.begin() + 54, file.end());
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{255, 255, 255, 0, 0,   0, 230, 230, 230, 0, 0, 0,  // bottom row
                                               0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0}));
}

TEST(BmpFile, EightBitFilesKeepEveryColourOfAPictureOfAtMost256Exactly) {
    Surface s;
    draw_sample(s);
    const std::string path = temp_path("quorvane_8.bmp");
    ASSERT_TRUE(write_bmp_file(path.c_str(), s, 8));
    const std::vector<std::uint8_t> file = read_file(path);
    ASSERT_EQ(file.size(), 1078u + 2 * 4);
    EXPECT_EQ(get32(file, 10), 1078u);
    EXPECT_EQ(get32(file, 46), 256u);
    // The six colours in the order the rows met them (bottom row first), then zeros.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.begin() + 54 + 24),
              (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0,   0, 0, 230, 230, 230, 0,
                                         0,   0,   255, 0, 0, 255, 0, 0, 255, 0,   0,   0}));
    EXPECT_TRUE(std::all_of(file.begin() + 54 + 24, file.begin() + 1078, [](std::uint8_t b) { return b == 0; }));
    // Goes from pixel to index to palette entry, flipping y because the bottom row comes first.
    // For (0, 0) the index at 1078 + 4 is 3, and the entry at 54 + 12 holds 0, 0, 255, which is
    // red.
    auto colour_at = [&](int x, int y) {  // y counted from the top, as drawn
        const std::uint8_t index = file[1078 + (1 - y) * 4 + x];
        return rgb(file[54 + 4 * index + 2], file[54 + 4 * index + 1], file[54 + 4 * index]);
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(colour_at(x, y), s.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(file[1078 + 3], 0);  // padding
}

TEST(BmpFile, APictureOfMoreThan256ColoursTakesTheFixedPaletteAlsoInItsEarlierStrips) {
    // 200 colours in the bottom strip, 200 others in the top one.
    Surface top, bottom;
    ASSERT_TRUE(top.create_bitmap(200, 1));
    ASSERT_TRUE(bottom.create_bitmap(200, 1));
    // The blue values 100 and 200 keep the two sets apart. Each strip alone fits in 256 colours,
    // and only the 400 of both together do not, so the switch has to happen during the second
    // strip.
    for (int x = 0; x < 200; ++x) {
        bottom.set_pixel(x, 0, rgb(x, 7, 100));
        top.set_pixel(x, 0, rgb(3, x, 200));
    }
    const std::string path = temp_path("quorvane_many.bmp");
    ReplacingFile out(path);
    ASSERT_TRUE(out.create());
    BmpWriter writer;
    ASSERT_TRUE(writer.open(out.stream(), 200, 2, 8));
    ASSERT_TRUE(writer.write_rows(bottom, 0, 1));
    EXPECT_FALSE(writer.fixed_palette());
    ASSERT_TRUE(writer.write_rows(top, 0, 1));
    EXPECT_TRUE(writer.fixed_palette());
    ASSERT_TRUE(writer.finish());
    ASSERT_TRUE(out.commit());
    // Read back only after finish() and then commit() have succeeded.
    const std::vector<std::uint8_t> file = read_file(path);
    ASSERT_EQ(file.size(), 1078u + 2 * 200);
    const auto& palette = Surface::palette_8();
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.begin() + 54));
    // The bottom strip was handed over while the palette was still being gathered, yet its pixels
    // must also hold fixed palette indices, or they would point at the wrong colours. A width of
    // 200 needs no padding, so the top row starts at 1078 + 200.
    for (int x = 0; x < 200; ++x) {
        EXPECT_EQ(file[1078 + x], Surface::palette_index(bottom.pixel(x, 0))) << x;
        EXPECT_EQ(file[1078 + 200 + x], Surface::palette_index(top.pixel(x, 0))) << x;
    }
}

TEST(BmpFile, StripsWrittenFromTheBottomUpJoinIntoOnePicture) {
    Surface top, bottom;
    ASSERT_TRUE(top.create_bitmap(2, 2));
    ASSERT_TRUE(bottom.create_bitmap(2, 1));
    top.fill_rect(0, 0, 2, 1, rgb(1, 1, 1));
    top.fill_rect(0, 1, 2, 2, rgb(2, 2, 2));
    bottom.fill(rgb(3, 3, 3));
    const std::string path = temp_path("quorvane_strips.bmp");
    ReplacingFile out(path);
    ASSERT_TRUE(out.create());
    BmpWriter writer;
    // The full height of 3 is given up front, and the strips then supply 1 + 2 rows.
    ASSERT_TRUE(writer.open(out.stream(), 2, 3, 24));
    EXPECT_TRUE(writer.write_rows(bottom, 0, 1));
    EXPECT_TRUE(writer.write_rows(top, 0, 2));
    EXPECT_TRUE(writer.finish());
    EXPECT_TRUE(out.commit());
    const std::vector<std::uint8_t> file = read_file(path);
    ASSERT_EQ(file.size(), 54u + 3 * 8);
    EXPECT_EQ(get32(file, 22), 3u);
    // Each row is 6 bytes padded to 8. The greys have equal channels, so the first byte of a row
    // is enough to tell which row it is.
    EXPECT_EQ(file[54], 3);       // bottom row of the picture
    EXPECT_EQ(file[54 + 8], 2);   // then the bottom row of the upper strip
    EXPECT_EQ(file[54 + 16], 1);  // the top row last
}

TEST(BmpFile, AStripOfAnotherWidthIsRefused) {
    Surface narrow;
    ASSERT_TRUE(narrow.create_bitmap(1, 1));
    ReplacingFile out(temp_path("quorvane_width.bmp"));
    ASSERT_TRUE(out.create());
    BmpWriter writer;
    ASSERT_TRUE(writer.open(out.stream(), 2, 1, 24));
    EXPECT_FALSE(writer.write_rows(narrow, 0, 1));
    // The refused strip leaves the picture without its row, so finish() has to fail as well. A
    // caller can therefore rely on its result before committing.
    EXPECT_FALSE(writer.finish());
}

TEST(BmpFile, AFileThatCannotBeCreatedIsReported) {
    Surface s;
    draw_sample(s);
    std::string reason;
    EXPECT_FALSE(write_bmp_file("/nonexistent-folder/x.bmp", s, 24, &reason));
    EXPECT_EQ(reason, "No such file or directory");
    // No bitmap was ever created for this surface, so there is nothing to encode even though the
    // folder exists.
    Surface empty;
    EXPECT_FALSE(write_bmp_file(temp_path("quorvane_empty.bmp").c_str(), empty, 24));
}

}  // namespace
