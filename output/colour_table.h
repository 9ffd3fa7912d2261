#ifndef OUTPUT_COLOUR_TABLE_H
#define OUTPUT_COLOUR_TABLE_H

// The colour table of an 8-bit picture. Every colour keeps an exact entry of its own while
// the picture has at most 256 colours (every 2D and equation graph has far fewer); a
// picture with more (a lit 3D surface) maps each pixel to the nearest colour of the fixed
// palette instead (Surface::palette_8: the 6 x 6 x 6 colour cube and 40 greys).

#include <array>
#include <cstdint>

#include "platform/surface.h"

class ColourTable {
public:
    ColourTable();

    // The entry of that colour, a new one while there is room; -1 for the 257th colour,
    // after which the table stays full and exact lookups of new colours keep failing.
    int exact_index(Colour colour);
    int size() const { return size_; }
    Colour colour(int index) const { return colours_[static_cast<std::size_t>(index)]; }

    // The 1024 bytes of a BMP colour table (blue, green, red, 0): the exact entries padded
    // with zeros, or the fixed palette.
    static void exact_bytes(const ColourTable& table, std::uint8_t* out);
    static void fixed_bytes(std::uint8_t* out);

private:
    static constexpr int kSlots = 1024;  // open addressing, at most a quarter used
    std::array<Colour, kSlots> keys_;
    std::array<std::int16_t, kSlots> values_;
    std::array<Colour, 256> colours_{};
    int size_ = 0;
    Colour last_colour_ = kNoPixel;
    int last_index_ = -1;
};

#endif
