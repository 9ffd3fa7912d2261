// Processes, the clipboard, the connection query and bitmap resources.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/network.h"
#include "platform/process.h"

namespace {

// Checks the services around the windows: finding and starting programs, the clipboard, the
// connection query and numbered bitmaps. The program starter and the connection query can be
// replaced by a callback, and passing an empty one afterwards restores the built-in behaviour for
// later tests. The clipboard test builds its bitmap in memory with a helper and then damages the
// same block to reach the rejections.
TEST(ServicesTest, ProgramsAreFoundOnThePathAndStartedWithArguments) {
    EXPECT_FALSE(find_on_path("sh").empty());
    EXPECT_EQ(find_on_path("no-such-program-quorvane"), "");
    EXPECT_EQ(find_on_path("/bin/sh"), "/bin/sh");
    EXPECT_EQ(start_program("no-such-program-quorvane", {}), StartResult::not_found);
    EXPECT_EQ(start_program("true", {"a b", ";rm -rf /"}), StartResult::started);
    EXPECT_FALSE(program_file_path().empty());
    // A reverse search limited to position 0 is a prefix test: the program's path must begin with
    // its directory.
    EXPECT_EQ(program_file_path().rfind(program_directory(), 0), 0u);

    std::vector<std::string> seen;
    set_program_starter([&](const std::string& program, const std::vector<std::string>& arguments) {
        seen.push_back(program);
        seen.insert(seen.end(), arguments.begin(), arguments.end());
        return StartResult::failed;
    });
    // The callback takes the place of a real start and its result is passed back, so xcalc need
    // not be installed.
    EXPECT_EQ(start_program("xcalc", {"-rpn"}), StartResult::failed);
    set_program_starter({});
    EXPECT_EQ(seen, (std::vector<std::string>{"xcalc", "-rpn"}));
}

// Builds a 24-bit bitmap block without a file header: 40 header bytes, then rows padded to a
// multiple of 4. A width of 3 needs 9 bytes, padded to 12, so 3 by 2 gives 40 + 24 = 64 bytes.
std::vector<std::uint8_t> dib(int width, int height) {
    int row = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> block(40 + static_cast<std::size_t>(row) * height, 0);
    // Writes the value low byte first, as the header's 32-bit fields require.
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    block[12] = 1;
    block[14] = 24;
    // The bottom row (stored first) is red, every other one blue.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are stored blue, green, red, so index 2 is red and index 0 blue.
            std::uint8_t* p = &block[40 + y * row + 3 * x];
            if (y == 0) p[2] = 255;
            else p[0] = 255;
        }
    }
    return block;
}

TEST(ServicesTest, DeviceIndependentBitmapsGoOnTheClipboard) {
    std::vector<std::uint8_t> block = dib(3, 2);
    ASSERT_TRUE(put_dib_on_clipboard(block.data(), block.size()));
    QImage image = clipboard_image();
    ASSERT_EQ(image.size(), QSize(3, 2));
    // A positive height stores rows bottom up, so stored row 0 becomes y = 1 in the image.
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0xFF0000u);  // the bottom row
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0x0000FFu);

    EXPECT_FALSE(put_dib_on_clipboard(block.data(), block.size() - 1));  // rows cut short
    // The block has its full length again; only the depth of 8 bits is there to be refused.
    block[14] = 8;
    EXPECT_FALSE(put_dib_on_clipboard(block.data(), block.size()));
    EXPECT_FALSE(put_dib_on_clipboard(nullptr, 0));
}

TEST(ServicesTest, TheConnectionQueryCanBeAnsweredForTests) {
    set_connection_query([] { return false; });
    EXPECT_FALSE(internet_connection_available());
    set_connection_query([] { return true; });
    EXPECT_TRUE(internet_connection_available());
    set_connection_query({});
    internet_connection_available();  // the system's answer, whatever it is, without failing
}

TEST(ServicesTest, BitmapResourcesByNumber) {
    EXPECT_TRUE(bitmap_exists(9104));
    QImage picture = load_bitmap(9104);
    ASSERT_EQ(picture.size(), QSize(40, 20));
    EXPECT_EQ(picture.pixel(20, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(load_bitmap(9104, QSize(80, 40)).size(), QSize(80, 40));
    // An unknown number yields a null image.
    EXPECT_TRUE(load_bitmap(4711).isNull());
}

}  // namespace
