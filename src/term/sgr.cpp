// SGR: the pen new glyphs are drawn with (attributes and colours).
#include <algorithm>

#include "term/emulator.h"

namespace term {

// SGR: semicolon and colon forms of the extended colours; out-of-range
// colours and unknown attributes change nothing.
void Emulator::sgr(const Sequence& s) {
    // A reset of the look leaves a hyperlink open (OSC 8 ends it) and the
    // protection of new characters (DECSCA is no part of the look).
    const uint8_t link = pen_.attrs & AttrLink;
    // The protection flag shares pen_.fg with the text colour, so it has to be read out before
    // Pen{} overwrites the whole word.
    const Color kept = pen_.fg & FgProtected;
    // An SGR without parameters acts as a single 0.
    if (s.param_count == 0) {
        pen_ = Pen{};
        pen_.attrs = link;
        pen_.fg = kept;
        return;
    }
    auto set = [&](uint8_t bit, bool on) {
        pen_.attrs = static_cast<uint8_t>(on ? pen_.attrs | bit : pen_.attrs & ~bit);
    };
    // Style flags sit in pen_.fg beside the colour bits, so they are switched one bit at a time
    // and the colour stays as it was.
    auto style = [&](Color bit, bool on) { pen_.fg = on ? pen_.fg | bit : pen_.fg & ~bit; };
    auto underline = [&](int how) {  // 0 none, else the style's number + 1
        set(AttrUnderline, how != 0);
        // The style field is cleared first, so a new underline replaces the old style. Single (how
        // 1) and none both store 0 and differ only in AttrUnderline; curly (how 3) stores 2.
        pen_.bg = (pen_.bg & ~kUnderlineMask) |
                  (how > 1 ? static_cast<Color>(how - 1) << kUnderlineShift : 0);
    };
    // Only the bits under kColorMask are replaced: the flags in pen_.fg and the underline style in
    // pen_.bg survive a colour change.
    auto colour = [](Color& c, Color to) { c = (c & ~kColorMask) | to; };
    // No step here: how far k moves depends on how many parameters the case used.
    for (int k = 0; k < s.param_count;) {
        int p = s.value(k);
        int end = k + 1;  // past this parameter's sub-parameters
        while (end < s.param_count && s.is_sub(end)) ++end;
        switch (p) {
            case 0:
                pen_ = Pen{};
                pen_.attrs = link;
                pen_.fg = kept;
                break;
            case 1:
                set(AttrBold, true);
                break;
            case 2:
                style(FgFaint, true);
                break;
            case 3:
                set(AttrItalic, true);
                break;
            case 4: {  // 4:0 none, 4:1 single, 4:2 double, 4:3 curly, 4:4 dotted, 4:5 dashed
                // A bare 4 means single. In 4:3 the sub-parameter picks curly, while 4;3 is two
                // parameters, underline and then italic.
                const int how = end == k + 1 ? 1 : s.value(k + 1);
                // An unknown style such as 4:9 leaves the underline as it is, and its
                // sub-parameter is still skipped.
                if (how <= 5) underline(how);
                break;
            }
            case 5:
            case 6:
                set(AttrBlink, true);
                break;
            case 7:
                set(AttrReverse, true);
                break;
            case 8:
                style(FgConceal, true);
                break;
            case 9:
                set(AttrStrike, true);
                break;
            case 21:
                underline(2);
                break;
            case 22:
                set(AttrBold, false);
                // 22 ends bold and faint together.
                style(FgFaint, false);
                break;
            case 23:
                set(AttrItalic, false);
                break;
            case 24:
                underline(0);
                break;
            case 25:
                set(AttrBlink, false);
                break;
            case 27:
                set(AttrReverse, false);
                break;
            case 28:
                style(FgConceal, false);
                break;
            case 29:
                set(AttrStrike, false);
                break;
            case 39:
                colour(pen_.fg, kDefaultColor);
                break;
            case 49:
                colour(pen_.bg, kDefaultColor);
                break;
            case 53:
                style(FgOverline, true);
                break;
            case 55:
                style(FgOverline, false);
                break;
            case 59:
                pen_.underline = kDefaultColor;
                // The flag goes with the colour, as setting one through 58 turns it on.
                style(FgUnderlineColor, false);
                break;
            case 38:
            case 48:
            case 58: {
                Color c = kDefaultColor;
                bool ok = false;
                int kind, at;       // where the colour's numbers start
                if (end > k + 1) {  // 38:5:n, 38:2:r:g:b or 38:2:cs:r:g:b
                    kind = s.value(k + 1);
                    // Counted from k, 38:2:r:g:b spans 5 parameters and its red is at k + 2; with
                    // a colour space it spans 6, so red is at k + 3.
                    at = kind == 2 && end - k >= 6 ? k + 3 : k + 2;
                } else {  // 38;5;n or 38;2;r;g;b
                    kind = s.value(k + 1, -1);
                    at = k + 2;
                    // The colour's numbers are consumed here; otherwise 38;5;1 would go on to turn
                    // on blink and bold.
                    end = kind == 5 ? k + 3 : kind == 2 ? k + 5 : k + 2;
                    // A sequence cut short, as 38;2;10;20, is clamped to 4 parameters; the length
                    // test below then fails and no colour changes.
                    end = std::min(end, s.param_count);
                }
                if (kind == 5 && at < end) {
                    int i = s.value(at);
                    // An index such as 300 leaves ok false, so the c computed from it is never
                    // stored.
                    ok = i <= 255;
                    c = indexed_color(static_cast<unsigned>(i));
                } else if (kind == 2 && at + 3 <= end) {
                    int r = s.value(at), g = s.value(at + 1), b = s.value(at + 2);
                    ok = r <= 255 && g <= 255 && b <= 255;
                    c = rgb_color(static_cast<unsigned>(r), static_cast<unsigned>(g),
                                  static_cast<unsigned>(b));
                }
                if (ok && p == 38) {
                    colour(pen_.fg, c);
                } else if (ok && p == 48) {
                    colour(pen_.bg, c);
                } else if (ok) {
                    pen_.underline = c;
                    style(FgUnderlineColor, true);
                }
                break;
            }
            default:
                // The bright ranges continue the palette after the first eight: 34 gives index 4,
                // 94 gives 12.
                if (p >= 30 && p <= 37)
                    colour(pen_.fg, indexed_color(static_cast<unsigned>(p - 30)));
                else if (p >= 40 && p <= 47)
                    colour(pen_.bg, indexed_color(static_cast<unsigned>(p - 40)));
                else if (p >= 90 && p <= 97)
                    colour(pen_.fg, indexed_color(static_cast<unsigned>(p - 90 + 8)));
                else if (p >= 100 && p <= 107)
                    colour(pen_.bg, indexed_color(static_cast<unsigned>(p - 100 + 8)));
                break;
        }
        // Continues after everything this parameter used, including the sub-parameters of an
        // unknown one, and by at least one so that the loop ends.
        k = std::max(end, k + 1);
    }
}

}  // namespace term
