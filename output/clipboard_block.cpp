#include "output/clipboard_block.h"

#include <cstring>

#include "output/bmp_file.h"
#include "view2d/graph_view.h"

std::vector<std::uint8_t> selection_block(const GraphView& screen, const std::function<void(int)>& progress) {
    if (!screen.has_selection()) return {};
    const SelectionRect& s = screen.selection;
    const int width = s.x2 - s.x1 - 1;
    const int height = s.y2 - s.y1 - 1;
    if (width < 1 || height < 1) return {};
    auto report = [&progress](int percent) {
        if (progress) progress(percent);
    };
    // The selection is kept in canvas pixels; on the surface it lies shifted by the scroll.
    const int left = s.x1 - pixel_int(screen.scroll_x) + 1;
    const int top = s.y1 - pixel_int(screen.scroll_y) + 1;
    Surface copy;
    if (!copy.create_bitmap(width, height)) return {};
    copy.copy_from(screen.surface, left, top, width, height, 0, 0);
    report(30);

    const BmpLayout layout = bmp_layout(width, height, 24);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kDibHeaderBytes + layout.image_bytes));
    report(60);
    // The info header is the BMP file's, after its 14-byte file header.
    std::uint8_t headers[kBmpHeaderBytes];
    bmp_headers(layout, headers);
    std::memcpy(block.data(), headers + kBmpHeaderBytes - kDibHeaderBytes, kDibHeaderBytes);
    for (int y = 0; y < height; ++y)
        copy.dib_row_24(height - 1 - y, block.data() + kDibHeaderBytes + y * layout.row_bytes);
    report(99);
    return block;
}
