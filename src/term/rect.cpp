// Rectangular areas: copying (DECCRA), filling (DECFRA), erasing (DECERA,
// DECSERA) and changing or reversing the attributes (DECCARA, DECRARA) of
// the characters in them.
#include <algorithm>

#include "term/emulator.h"

namespace term {

// Top, left, bottom, right at k (from 1, the screen's edges by default,
// from the region's origin in origin mode), clipped to the screen; false
// for an empty rectangle.
bool Emulator::rect_of(const Sequence& s, int k, Rect& out) const {
    const bool origin = modes_.origin;
    const int top0 = origin ? region_top_ : 0, left0 = origin ? margin_left_ : 0;
    const int bottom_max = origin ? region_bottom_ : grid_.rows();
    const int right_max = origin ? margin_right_ : grid_.cols();
    out.top = std::min(top0 + s.count(k) - 1, bottom_max);
    out.left = std::min(left0 + s.count(k + 1) - 1, right_max);
    out.bottom = std::min(top0 + s.count(k + 2, bottom_max - top0), bottom_max);
    out.right = std::min(left0 + s.count(k + 3, right_max - left0), right_max);
    return out.top < out.bottom && out.left < out.right;
}

void Emulator::rect_csi(const Sequence& s) {
    Rect r;
    switch (s.final) {
        case 'v': {  // DECCRA: source rectangle, its page, destination top, left, page
            if (!rect_of(s, 0, r)) return;
            const int top0 = modes_.origin ? region_top_ : 0;
            const int left0 = modes_.origin ? margin_left_ : 0;
            const int dt = top0 + s.count(5) - 1, dl = left0 + s.count(6) - 1;
            if (dt >= grid_.rows() || dl >= grid_.cols()) return;
            grid_.move_rect(dt, dt + (r.bottom - r.top), dl, dl + (r.right - r.left), r.top,
                            r.left);
            return;
        }
        case 'x': {  // DECFRA: the character first, then the rectangle
            const int ch = s.value(0);
            if (!((ch >= 32 && ch <= 126) || (ch >= 160 && ch <= 255)) || !rect_of(s, 1, r)) return;
            const uint32_t chars[2] = {static_cast<uint32_t>(ch), 0};
            for (int row = r.top; row < r.bottom; ++row) {
                for (int c = r.left; c < r.right; ++c) grid_.put(row, c, chars, 1, pen_);
                if (pen_.fg & FgUnderlineColor)
                    grid_.row(row).set_underline(r.left, r.right, pen_.underline);
            }
            return;
        }
        case 'z':  // DECERA
        case '{':  // DECSERA
            if (!rect_of(s, 0, r)) return;
            for (int row = r.top; row < r.bottom; ++row)
                erase_cells(row, r.left, r.right, s.final == '{');
            return;
        case 'r':  // DECCARA
        case 't':  // DECRARA
            change_attributes(s, s.final == 't');
            return;
        default:
            return;
    }
}

// The attributes after the rectangle: DECCARA sets (1 bold, 4 underline,
// 5 blink, 7 reverse, 8 concealed) or clears them (0 all, 22, 24, 25, 27,
// 28); DECRARA turns them over (0 all). On the rectangle, or on the stream
// of characters from its first position to its last (DECSACE).
void Emulator::change_attributes(const Sequence& s, bool reverse) {
    Rect r;
    // On the stream too the last column may not be left of the first, as
    // xterm has it.
    if (!rect_of(s, 0, r)) return;
    uint8_t set = 0, clear = 0;
    uint32_t fg_set = 0, fg_clear = 0;
    constexpr uint8_t kAll = AttrBold | AttrUnderline | AttrBlink | AttrReverse;
    for (int k = 4; k < std::max(s.param_count, 5); ++k) {
        switch (s.value(k)) {
            case 0:
                clear |= kAll;
                if (!reverse) fg_clear |= FgConceal;
                break;
            case 1:
                set |= AttrBold;
                break;
            case 4:
                set |= AttrUnderline;
                break;
            case 5:
                set |= AttrBlink;
                break;
            case 7:
                set |= AttrReverse;
                break;
            case 8:
                fg_set |= FgConceal;
                break;
            case 22:
                clear |= AttrBold;
                break;
            case 24:
                clear |= AttrUnderline;
                break;
            case 25:
                clear |= AttrBlink;
                break;
            case 27:
                clear |= AttrReverse;
                break;
            case 28:
                fg_clear |= FgConceal;
                break;
            default:
                break;
        }
    }
    if (reverse) {  // DECRARA turns over what it names; 0 names all four
        set |= clear & kAll;
        clear = 0;
        fg_set |= fg_clear;
        fg_clear = 0;
    }
    const int cols = grid_.cols();
    for (int row = r.top; row < r.bottom; ++row) {
        int c0 = r.left, c1 = r.right;
        if (!attr_rectangle_) {
            if (row != r.top) c0 = 0;
            if (row != r.bottom - 1) c1 = cols;
        }
        Row& line = grid_.row(row);
        for (int c = c0; c < c1; ++c) {
            Cell& x = line.cells[static_cast<size_t>(c)];
            if (reverse) {
                x.attrs = x.attrs ^ set;
                x.fg ^= fg_set;
            } else {
                x.attrs = (x.attrs & ~clear) | set;
                x.fg = (x.fg & ~fg_clear) | fg_set;
            }
        }
        line.extent = std::max(line.extent, c1);
        line.dirty = true;
    }
}

}  // namespace term
