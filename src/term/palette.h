// The colours a pane draws with: the 256 indexed colours and the special
// ones (text, background, cursor, selection), as the application may set
// them (OSC 4, 10..19) and reset them (OSC 104, 110..119). What a reset
// goes back to is the base: xterm's colours for the indexed ones, the
// view's own for the special ones (it sets them from the desktop's theme).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace term {

// 0xRRGGBB.
using Rgb = uint32_t;

struct Palette {
    // Entries beyond the 256 indexed colours, in the order of their OSC
    // numbers less 10: text (10), background (11), cursor (12), ...
    enum Special : int {
        Foreground = 256,
        Background,
        Cursor,
        SelectionBackground = 256 + 17 - 10,
        SelectionForeground = 256 + 19 - 10,
        kSize
    };
    Rgb rgb[kSize];

    // xterm's default colours: the 16 named, the 6x6x6 cube, the grey ramp;
    // black on white with a black cursor, the selection in reverse.
    static Palette xterm();

    // The special entry an OSC number (10..19) names, or -1 for one the
    // pane does not keep.
    static int special_of_osc(int osc);
};

// A colour as X names it for OSC 4 and 10..19: "#rgb", "#rrggbb",
// "#rrrgggbbb", "#rrrrggggbbbb", "rgb:r/g/b" with 1 to 4 hex digits a
// part, or the name of a basic colour (black, white, red, green, blue,
// yellow, cyan, magenta, gray). False for anything else.
bool parse_colour(std::string_view spec, Rgb& out);

// "rgb:rrrr/gggg/bbbb", as xterm answers a colour query.
std::string colour_report(Rgb c);

}  // namespace term
