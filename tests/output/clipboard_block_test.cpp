// The clipboard's block: the pixels strictly inside the selection rectangle as the screen
// shows them, with the 40-byte header of a 24-bit device-independent bitmap.

#include "output/clipboard_block.h"

#include "output_fixture.h"

namespace {

// The block's pixel at (x, y), y counted from the top.
Colour block_pixel(const std::vector<std::uint8_t>& block, int x, int y) {
    const int width = static_cast<int>(get32(block, 4)), height = static_cast<int>(get32(block, 8));
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::uint8_t* p = block.data() + 40 + row_bytes * (height - 1 - y) + 3 * x;
    return rgb(p[2], p[1], p[0]);
}

TEST_F(OutputTest, TheBlockHoldsTheInsideOfTheSelectionAsTheScreenShowsIt) {
    open_window();
    show_function("sin(x)*3", 0, 9);
    struct Case {
        const char* what;
        SelectionRect selection;
        double scroll_x, scroll_y;
        int width, height, row_bytes;
    };
    const Case cases[] = {
        {"from (100, 50) to (301, 152)", {100, 301, 50, 152}, 0, 0, 200, 101, 600},
        {"three pixels wide", {100, 104, 50, 60}, 0, 0, 3, 9, 12},
        {"after a scroll", {400, 601, 300, 402}, 150, 220, 200, 101, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen->zoom_in_x();
        screen->zoom_in_y();
        screen->scroll_x = c.scroll_x;
        screen->scroll_y = c.scroll_y;
        screen->selection = c.selection;
        paint();
        std::vector<int> percents;
        const std::vector<std::uint8_t> block = selection_block(*screen, [&](int p) { percents.push_back(p); });
        ASSERT_EQ(block.size(), 40u + static_cast<std::size_t>(c.row_bytes) * c.height);
        EXPECT_EQ(get32(block, 0), 40u);
        EXPECT_EQ(get32(block, 4), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(get32(block, 8), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(block[12] | block[13] << 8, 1);   // planes
        EXPECT_EQ(block[14] | block[15] << 8, 24);  // bits per pixel
        EXPECT_EQ(get32(block, 16), 0u);
        EXPECT_EQ(get32(block, 20), static_cast<std::uint32_t>(c.row_bytes * c.height));
        EXPECT_EQ(get32(block, 24), 4000u);
        EXPECT_EQ(get32(block, 28), 4000u);
        EXPECT_EQ(get32(block, 32), 0u);
        EXPECT_EQ(get32(block, 36), 0u);
        EXPECT_EQ(percents, (std::vector<int>{30, 60, 99}));
        // Inside the dotted border, which lies on the rectangle's own lines.
        const int left = c.selection.x1 - static_cast<int>(c.scroll_x) + 1;
        const int top = c.selection.y1 - static_cast<int>(c.scroll_y) + 1;
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) differing += block_pixel(block, x, y) != window.pixel(left + x, top + y);
        EXPECT_EQ(differing, 0);
        int border = 0;  // the dotted border's left line, just outside the block
        for (int y = 0; y < c.height; ++y) border += window.pixel(left - 1, top + y) == kMarkerColour;
        EXPECT_GT(border, 0);
        for (int pad = 3 * c.width; pad < c.row_bytes; ++pad) EXPECT_EQ(block[40 + pad], 0);
        screen->restore();
    }
    screen->selection = SelectionRect{};
    EXPECT_TRUE(selection_block(*screen).empty());
}

}  // namespace
