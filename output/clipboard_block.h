#ifndef OUTPUT_CLIPBOARD_BLOCK_H
#define OUTPUT_CLIPBOARD_BLOCK_H

// What Copy puts on the clipboard: the pixels strictly inside the selection rectangle,
// exactly as the screen view shows them, as a device-independent bitmap block - a 40-byte
// information header (width, a positive height, 1 plane, 24 bits, no compression, the
// image size, 4000 pixels per metre both ways, no colour counts) followed by the rows,
// bottom row first, blue, green, red per pixel, each row padded to a multiple of 4 bytes.

#include <cstdint>
#include <functional>
#include <vector>

class GraphView;

inline constexpr int kDibHeaderBytes = 40;

// The block of the screen view's selection; empty without a selection (or one with no
// inside). `progress`, when given, follows the copy: 30, 60 and 99.
std::vector<std::uint8_t> selection_block(const GraphView& screen, const std::function<void(int)>& progress = {});

#endif
