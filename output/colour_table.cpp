/*
 * Gives each distinct colour the next free index through a hash table with linear probing, and
 * produces the palette bytes for either kind of 8-bit picture.
 */
#include "output/colour_table.h"

#include <cstring>

ColourTable::ColourTable() {
    keys_.fill(kNoPixel);
    values_.fill(-1);
}

int ColourTable::exact_index(Colour colour) {
    // Pictures are long runs of one colour.
    if (colour == last_colour_) return last_index_;
    // The product picks the first slot to try (433 for colour 1), and the probe steps past other
    // colours, 1023 wrapping to 0. It ends because at most 256 of the 1024 slots are filled.
    std::size_t slot = (colour * 2654435761u) % kSlots;
    while (keys_[slot] != kNoPixel && keys_[slot] != colour) slot = (slot + 1) % kSlots;
    int index = values_[slot];
    if (keys_[slot] == kNoPixel) {
        // A refused colour is stored nowhere, so indices already given out stay valid.
        if (size_ == 256) return -1;
        keys_[slot] = colour;
        index = size_++;
        values_[slot] = static_cast<std::int16_t>(index);
        colours_[static_cast<std::size_t>(index)] = colour;
    }
    last_colour_ = colour;
    last_index_ = index;
    return index;
}

void ColourTable::exact_bytes(const ColourTable& table, std::uint8_t* out) {
    std::memset(out, 0, 1024);
    for (int i = 0; i < table.size(); ++i) {
        const Colour c = table.colour(i);
        out[4 * i] = static_cast<std::uint8_t>(blue_of(c));
        out[4 * i + 1] = static_cast<std::uint8_t>(green_of(c));
        out[4 * i + 2] = static_cast<std::uint8_t>(red_of(c));
    }
}

void ColourTable::fixed_bytes(std::uint8_t* out) {
    const auto& palette = Surface::palette_8();
    std::memcpy(out, palette.data(), palette.size());
}
