// The kinds of output real programs make, for a screen of a given size
// (80x24 unless told), each a byte
// stream made from a fixed seed (so every terminal and every run sees the
// same bytes): dense cells, a vim-like redraw (medium and light), scattered
// cursor motion, full-screen scrolling, scrolling in a large and in a
// one-line region at the top and at the bottom, unicode text and a redraw
// inside synchronized updates, and some 46,600 distinct symbols (most of them
// wide, many without a glyph in any font installed) on the alternate screen.
// bench/terminals.sh times each one from inside every terminal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "term/grid.h"
#include "term_inputs.h"

namespace bench {

// The screen the streams are made for: frames fill it, the cursor and the
// regions stay inside it and no row wraps.
struct Screen {
    int rows = 24;
    int cols = 80;
};

struct Workload {
    const char* name;
    std::string bytes;
};

namespace detail {

inline void cup(std::string& out, int row, int col) {
    char b[32];
    std::snprintf(b, sizeof b, "\x1b[%d;%dH", row, col);
    out += b;
}

inline char printable(Rng& r) {
    return static_cast<char>('!' + r.below(94));
}

// Words up to `width` columns, plain.
inline std::string words(Rng& r, size_t width) {
    std::string s;
    while (s.size() < width) {
        s += kWords[r.below(kWordCount)];
        s += ' ';
    }
    s.resize(width);
    return s;
}

// A line of half the screen's width up to all of it but one column (less
// one more without `longer`).
inline size_t line_width(Rng& r, Screen sc, unsigned longer) {
    const unsigned half = static_cast<unsigned>(sc.cols / 2);
    return half + r.below(half - 1 + longer);
}

// Every cell its own 256-colour pair, bold, italic and underlined.
inline void dense_frame(Rng& r, std::string& out, Screen sc) {
    out += "\x1b[H";
    char sgr[48];
    for (int row = 0; row < sc.rows; ++row)
        for (int col = 0; col < sc.cols; ++col) {
            std::snprintf(sgr, sizeof sgr, "\x1b[0;1;3;4;38;5;%u;48;5;%um", r.below(256),
                          r.below(256));
            out += sgr;
            out += printable(r);
        }
    out += "\x1b[0m";
}

// A source file in an editor: each row erased to its end, `spans` colour
// changes a row on the text rows, '~' rows past the end of the file and a
// status line at the bottom.
inline void editor_frame(Rng& r, std::string& out, unsigned spans, Screen sc) {
    static const char* const colours[] = {"\x1b[33m", "\x1b[1;34m",     "\x1b[32m", "\x1b[35m",
                                          "\x1b[36m", "\x1b[38;5;208m", "\x1b[31m"};
    out += "\x1b[H";
    const int text_rows = sc.rows - 3 - static_cast<int>(r.below(4));
    for (int row = 1; row < sc.rows; ++row) {
        detail::cup(out, row, 1);
        if (row > text_rows) {
            out += "\x1b[1;34m~\x1b[0m\x1b[K";
            continue;
        }
        const size_t len = r.below(static_cast<unsigned>(sc.cols - 4));
        std::string text = std::string(r.below(4) * 4, ' ') + words(r, len);
        text.resize(std::min<size_t>(text.size(), static_cast<size_t>(sc.cols - 1)));
        size_t at = 0;
        for (unsigned s = 0; s < spans && at < text.size(); ++s) {
            const size_t plain = r.below(10), coloured = 1 + r.below(10);
            out.append(text, at, plain);
            at = std::min(text.size(), at + plain);
            out += colours[r.below(7)];
            out.append(text, at, coloured);
            at = std::min(text.size(), at + coloured);
            out += "\x1b[0m";
        }
        if (at < text.size()) out.append(text, at, std::string::npos);
        out += "\x1b[K";
    }
    detail::cup(out, sc.rows, 1);
    out += "\x1b[7m";
    out += words(r, static_cast<size_t>(sc.cols - 1));
    out += "\x1b[0m";
    detail::cup(out, 1 + static_cast<int>(r.below(static_cast<unsigned>(sc.rows - 1))),
                1 + static_cast<int>(r.below(static_cast<unsigned>(sc.cols))));
}

// A region [top, bottom] scrolled a line at a time by line feeds at its
// bottom margin, the rest of the screen left alone; lines of half the
// screen's width to all of it.
inline std::string region_scroll(Rng& r, size_t bytes, int top, int bottom, Screen sc) {
    std::string out = "\x1b[2J";
    char b[32];
    std::snprintf(b, sizeof b, "\x1b[%d;%dr", top, bottom);
    out += b;
    detail::cup(out, bottom, 1);
    while (out.size() < bytes) {
        out += "\r\n";
        out += words(r, line_width(r, sc, 0));
    }
    out += "\x1b[r";
    return out;
}

// Box drawing, accented Latin, symbols, CJK wide characters and combining
// marks, in lines that fit a row.
inline std::string unicode(Rng& r, size_t bytes, Screen sc) {
    static const char* const pieces[][2] = {
        // text, columns
        {"\u250c\u2500\u2500\u252c\u2500\u2500\u2510", "7"},
        {"\u2502 ", "2"},
        {"\u2514\u2500\u2534\u2500\u2518", "5"},
        {"caf\u00e9 ", "5"},
        {"na\u00efve ", "6"},
        {"\u00e5ngstr\u00f6m ", "9"},
        {"\u0141\u00f3d\u017a ", "5"},
        {"\u2192 \u2713 \u2605 \u00b1 ", "8"},
        {"\u20ac\u00a3\u00a5 ", "4"},
        {"\u65e5\u672c\u8a9e ", "7"},
        {"\u4e2d\u6587\u5b57 ", "7"},
        {"\ud55c\uad6d\uc5b4 ", "7"},
        {"e\u0301a\u0300o\u0308 ", "4"},
        {"n\u0303u\u0323\u0302 ", "3"},
        {"plain ", "6"},
    };
    constexpr unsigned count = sizeof(pieces) / sizeof(pieces[0]);
    std::string out;
    while (out.size() < bytes) {
        int width = 0;
        const int target = 10 + static_cast<int>(r.below(static_cast<unsigned>(sc.cols - 12)));
        while (true) {
            const auto& p = pieces[r.below(count)];
            const int w = std::atoi(p[1]);
            if (width + w > target) break;
            out += p[0];
            width += w;
        }
        out += '\n';
    }
    return out;
}

// Every symbol of the CJK ideographs, their first extension, the Hangul
// syllables, Tangut, some emoji and cuneiform, once each in an order of
// their own, in rows that fit the screen (counting a wide one as two), on
// the alternate screen; the whole file again until `bytes`. A font for
// Tangut and cuneiform is rarely installed, and without CJK fonts most of
// the rest have no glyph either: what the fall-back search costs.
inline std::string glyphs(Rng& r, size_t bytes, Screen sc) {
    static const char32_t ranges[][2] = {
        {0x4e00, 0x9fff},   {0x3400, 0x4dbf},   {0xac00, 0xd7a3},   {0x17000, 0x187f7},
        {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x12000, 0x1224f},
    };
    std::vector<char32_t> all;
    for (const auto& g : ranges)
        for (char32_t c = g[0]; c <= g[1]; ++c) all.push_back(c);
    for (size_t k = all.size() - 1; k > 0; --k)
        std::swap(all[k], all[r.below(static_cast<unsigned>(k + 1))]);
    // Counted wide but the cuneiform: an emoji that is narrow only leaves
    // its row shorter, and no row wraps.
    auto columns = [](char32_t c) { return c >= 0x12000 && c <= 0x1224f ? 1 : 2; };
    std::string file;
    int col = 0;
    for (char32_t c : all) {
        if (col + columns(c) > sc.cols - 2) {
            file += "\r\n";
            col = 0;
        }
        term::append_utf8(file, c);
        col += columns(c);
    }
    file += "\r\n";
    std::string out = "\x1b[?1049h\x1b[2J\x1b[H";
    while (out.size() < bytes) out += file;
    out += "\x1b[?1049l";
    return out;
}

}  // namespace detail

// Every workload at about `bytes` bytes (whole frames or lines), the symbols
// at twice that. At 80x24 the streams are those of every earlier run; the
// same seed makes the other sizes'.
inline std::vector<Workload> make_workloads(size_t bytes, Screen sc = {}) {
    std::vector<Workload> w;
    Rng r(0x80c24ULL);
    auto frames = [&](auto frame) {
        std::string out = "\x1b[2J";
        while (out.size() < bytes) frame(out);
        return out;
    };
    w.push_back({"dense", frames([&](std::string& o) { detail::dense_frame(r, o, sc); })});
    w.push_back({"medium", frames([&](std::string& o) { detail::editor_frame(r, o, 6, sc); })});
    w.push_back({"light", frames([&](std::string& o) { detail::editor_frame(r, o, 1, sc); })});
    w.push_back({"cursor", frames([&](std::string& o) {
                     for (int k = 0; k < 64; ++k) {
                         detail::cup(o,
                                     1 + static_cast<int>(r.below(static_cast<unsigned>(sc.rows))),
                                     1 + static_cast<int>(r.below(static_cast<unsigned>(sc.cols))));
                         if (r.below(4) == 0) o += "\x1b[3" + std::to_string(r.below(8)) + "m";
                         o += detail::printable(r);
                     }
                 })});
    w.push_back({"scroll", frames([&](std::string& o) {
                     detail::cup(o, sc.rows, 1);
                     for (int k = 0; k < sc.rows; ++k)
                         o += "\r\n" + detail::words(r, detail::line_width(r, sc, 1));
                 })});
    w.push_back({"region-top", detail::region_scroll(r, bytes, 1, sc.rows - 2, sc)});
    w.push_back({"region-bottom", detail::region_scroll(r, bytes, 3, sc.rows, sc)});
    w.push_back({"line-top", detail::region_scroll(r, bytes, 1, 1, sc)});
    w.push_back({"line-bottom", detail::region_scroll(r, bytes, sc.rows, sc.rows, sc)});
    w.push_back({"unicode", detail::unicode(r, bytes, sc)});
    w.push_back({"glyphs", detail::glyphs(r, 2 * bytes, sc)});
    w.push_back({"sync", frames([&](std::string& o) {
                     o += "\x1b[?2026h";
                     detail::editor_frame(r, o, 6, sc);
                     o += "\x1b[?2026l";
                 })});
    return w;
}

}  // namespace bench
