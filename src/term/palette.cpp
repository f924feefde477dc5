/*
 * Builds the default colour table and translates between the colour specifications applications
 * send and packed 0xRRGGBB values. Indexed and special colours share one array, so an OSC number
 * is first turned into an index past 255 and then used like any other. Parsing reduces each part
 * to 8 bits and packs the three at the end; reporting widens them to 16 bits again, and a reported
 * colour parses back to the same value. Nothing here keeps state between calls.
 */
#include "term/palette.h"

#include <cstdio>
#include <utility>

namespace term {

Palette Palette::xterm() {
    static constexpr Rgb named[16] = {
        0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
        0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff,
    };
    static constexpr Rgb level[6] = {0, 95, 135, 175, 215, 255};
    Palette p{};
    for (int i = 0; i < 16; ++i) p.rgb[i] = named[i];
    for (int i = 16; i < 232; ++i) {
        const int k = i - 16;
        // The index less 16 is a base-6 number whose digits are red, green and blue. For 208, k is
        // 192, with digits 5, 2, 0, which gives levels 255, 135, 0, or ff8700.
        p.rgb[i] = level[k / 36] << 16 | level[k / 6 % 6] << 8 | level[k % 6];
    }
    for (int i = 232; i < 256; ++i) {
        // 24 greys in steps of 10, from 8 at 232 to 238 at 255; pure black and white are in the
        // cube.
        const Rgb g = static_cast<Rgb>(8 + 10 * (i - 232));
        p.rgb[i] = g << 16 | g << 8 | g;
    }
    // Clears the numbers between the special colours that have no name too, so the whole array is
    // defined. Text and cursor keep this black.
    for (int i = 256; i < kSize; ++i) p.rgb[i] = 0x000000;
    p.rgb[Background] = 0xffffff;
    p.rgb[SelectionBackground] = 0x000000;
    p.rgb[SelectionForeground] = 0xffffff;
    return p;
}

int Palette::special_of_osc(int osc) {
    switch (osc) {
        case 10:
        case 11:
        case 12:
        case 17:
        case 19:
            // OSC 17 gives 263, which is SelectionBackground; the enum in the header is laid out
            // by the same sum.
            return 256 + osc - 10;
        default:
            return -1;
    }
}

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// n hex digits (1..4) as a part of 8 bits: "f" is ff, "1234" is 12.
bool part(std::string_view s, Rgb& out) {
    if (s.empty() || s.size() > 4) return false;
    unsigned v = 0;
    for (char c : s) {
        const int d = hex_digit(c);
        if (d < 0) return false;
        v = v << 4 | static_cast<unsigned>(d);
    }
    const unsigned max = (1u << (4 * s.size())) - 1;
    // Scales to 0..255 with rounding, so that full scale stays full whatever the number of digits:
    // "8" gives (8 * 255 + 7) / 15 = 136, or 88 in hex.
    out = (v * 255 + max / 2) / max;
    return true;
}

}  // namespace

// out is written only on success, so a caller's colour survives a bad specification.
bool parse_colour(std::string_view spec, Rgb& out) {
    Rgb r = 0, g = 0, b = 0;
    if (spec.substr(0, 4) == "rgb:") {
        spec.remove_prefix(4);
        const size_t s1 = spec.find('/');
        if (s1 == std::string_view::npos) return false;
        const size_t s2 = spec.find('/', s1 + 1);
        if (s2 == std::string_view::npos) return false;
        if (!part(spec.substr(0, s1), r) || !part(spec.substr(s1 + 1, s2 - s1 - 1), g) ||
            !part(spec.substr(s2 + 1), b))
            return false;
    } else if (spec.size() > 1 && spec[0] == '#') {
        // #rgb and the like: each part's digits are its high bits.
        spec.remove_prefix(1);
        if (spec.size() % 3 || spec.size() > 12) return false;
        const size_t n = spec.size() / 3;
        Rgb v[3];
        for (size_t k = 0; k < 3; ++k) {
            unsigned x = 0;
            for (size_t i = 0; i < n; ++i) {
                const int d = hex_digit(spec[k * n + i]);
                if (d < 0) return false;
                x = x << 4 | static_cast<unsigned>(d);
            }
            // Here the digits are shifted, not scaled: "#fff" gives f0f0f0, while "rgb:f/f/f"
            // gives ffffff. With three digits, "abc" loses its last and gives ab.
            v[k] = n >= 2 ? x >> (4 * (n - 2)) : x << 4;
        }
        r = v[0], g = v[1], b = v[2];
    } else {
        // The X names of the basic colours, in any case.
        static constexpr std::pair<std::string_view, Rgb> names[] = {
            {"black", 0x000000}, {"white", 0xffffff},  {"red", 0xff0000},  {"green", 0x00ff00},
            {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"cyan", 0x00ffff}, {"magenta", 0xff00ff},
            {"gray", 0xbebebe},  {"grey", 0xbebebe},
        };
        for (auto [name, rgb] : names) {
            if (name.size() != spec.size()) continue;
            bool same = true;
            // Setting bit 0x20 lowers an ASCII capital. The names are all lower-case letters, so
            // only the two cases of a letter can match.
            for (size_t i = 0; i < name.size() && same; ++i) same = name[i] == (spec[i] | 0x20);
            if (!same) continue;
            out = rgb;
            return true;
        }
        return false;
    }
    out = r << 16 | g << 8 | b;
    return true;
}

std::string colour_report(Rgb c) {
    char s[32];
    const unsigned r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
    // Each byte is written twice, which is the exact 16-bit scaling (cd becomes cdcd, 257 times as
    // much).
    std::snprintf(s, sizeof s, "rgb:%02x%02x/%02x%02x/%02x%02x", r, r, g, g, b, b);
    return s;
}

}  // namespace term
