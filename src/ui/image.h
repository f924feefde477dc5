// One-bit 16-by-16 images for icon buttons and list glyphs.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

struct Image {
    const char* name;
    uint16_t rows[16];   // bit 15 is the leftmost pixel
};

}  // namespace ui
