// One-bit 16-by-16 images for icon buttons and list glyphs.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

struct Image {
    const char* name;
    uint16_t rows[16];  // bit 15 is the leftmost pixel
};

// An image drawn as sixteen rows of text: "#" is a set pixel, "." a clear one.
constexpr ui::Image picture(const char* name, const char* const (&rows)[16]) {
    ui::Image img{name, {}};
    for (int r = 0; r < 16; ++r) {
        uint16_t bits = 0;
        for (int c = 0; c < 16 && rows[r][c]; ++c)
            if (rows[r][c] == '#') bits = static_cast<uint16_t>(bits | (1u << (15 - c)));
        img.rows[r] = bits;
    }
    return img;
}

}  // namespace ui
