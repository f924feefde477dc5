#include "ui/term_emulator.h"

#include <vterm.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace term {

static Color to_color(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefaultColor;
    if (VTERM_COLOR_IS_INDEXED(&c)) return indexed_color(c.indexed.idx);
    return rgb_color(c.rgb.red, c.rgb.green, c.rgb.blue);
}

static void set_attr(uint8_t& attrs, uint8_t bit, bool on) {
    attrs = static_cast<uint8_t>(on ? attrs | bit : attrs & ~bit);
}

// The state layer's callbacks, bound to the Emulator through `user`.
struct Emulator::Callbacks {
    static Emulator& self(void* user) { return *static_cast<Emulator*>(user); }

    // Most glyphs are narrow, unmarked, land on a narrow cell away from the
    // right edge and follow no pending wrap: those take a short path.
    static int putglyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
        Emulator& e = self(user);
        const uint32_t* chars = info->chars;
        Grid& g = e.grid_;
        if (e.wrap_from_ < 0 && info->width == 1 && chars[1] == 0 && chars[0] != 0 &&
            static_cast<unsigned>(pos.row) < static_cast<unsigned>(g.rows()) &&
            static_cast<unsigned>(pos.col) + 2 < static_cast<unsigned>(g.cols())) {
            Row& row = g.row(pos.row);
            Cell& cell = row.cells[static_cast<size_t>(pos.col)];
            if (cell.width == 1 && !(cell.attrs & AttrMarks)) {
                cell = Cell{cell_char(chars[0]), e.pen_.fg, e.pen_.bg, 1, e.pen_.attrs};
                if (pos.col >= row.extent) row.extent = pos.col + 1;
                row.dirty = true;
                e.last_[0] = chars[0];
                e.last_[1] = 0;
                e.last_width_ = 1;
                return 1;
            }
        }
        put_any(e, info, pos);
        return 1;
    }

    [[gnu::noinline]] static void put_any(Emulator& e, VTermGlyphInfo* info, VTermPos pos) {
        int cols = e.grid_.cols();
        int k = 0;
        for (; k < kLastChars - 1 && info->chars[k]; ++k) e.last_[k] = info->chars[k];
        e.last_[k] = 0;
        e.last_width_ = info->width;
        if (e.wrap_from_ >= 0) {
            if (pos.col == 0 && pos.row == e.wrap_from_ + 1 && pos.row < e.grid_.rows())
                e.grid_.row(e.wrap_from_).wrapped = true;
            e.wrap_from_ = -1;
            e.past_edge_ = false;
        }
        e.grid_.put(pos.row, pos.col, info->chars, info->width, e.pen_);
        int end = pos.col + std::max(info->width, 1);
        if (end >= cols - 1) {
            e.wrap_from_ = pos.row;
            e.past_edge_ = end >= cols;
            // Past the edge the cursor stays on the glyph (a wide one too).
            e.wrap_col_ = e.past_edge_ ? pos.col : end;
        }
    }

    static int movecursor(VTermPos pos, VTermPos, int visible, void* user) {
        Emulator& e = self(user);
        e.cursor_visible_ = visible != 0;
        // The state layer reports a cursor waiting past the edge as sitting
        // on the last glyph; anything else ends the pending wrap.
        if (e.wrap_from_ >= 0 && !(pos.row == e.wrap_from_ && pos.col == e.wrap_col_)) {
            e.wrap_from_ = -1;
            e.past_edge_ = false;
        }
        return 1;
    }

    static int scrollrect(VTermRect rect, int downward, int rightward, void* user) {
        Emulator& e = self(user);
        // Partial-width scrolls (insert/delete characters, left and right
        // margins) go back to the state layer, which does them with
        // moverect and erase.
        if (rightward != 0 || rect.start_col > 0 || rect.end_col < e.grid_.cols()) return 0;
        if (downward > 0) e.grid_.scroll_up(rect.start_row, rect.end_row, downward, e.pen_.bg);
        else if (downward < 0) e.grid_.scroll_down(rect.start_row, rect.end_row, -downward, e.pen_.bg);
        if (e.wrap_from_ >= rect.start_row && e.wrap_from_ < rect.end_row) {
            e.wrap_from_ -= downward;
            if (e.wrap_from_ < rect.start_row || e.wrap_from_ >= rect.end_row) {
                e.wrap_from_ = -1;
                e.past_edge_ = false;
            }
        }
        return 1;
    }

    static int moverect(VTermRect dest, VTermRect src, void* user) {
        Emulator& e = self(user);
        e.grid_.move_rect(dest.start_row, dest.end_row, dest.start_col, dest.end_col, src.start_row,
                          src.start_col);
        int w = e.wrap_from_;
        if (w >= 0 && ((w >= dest.start_row && w < dest.end_row) || (w >= src.start_row && w < src.end_row))) {
            e.wrap_from_ = -1;
            e.past_edge_ = false;
        }
        return 1;
    }

    static int erase(VTermRect rect, int, void* user) {
        Emulator& e = self(user);
        for (int r = rect.start_row; r < rect.end_row; ++r)
            e.grid_.erase(r, rect.start_col, rect.end_col, e.pen_.bg);
        return 1;
    }

    static int initpen(void* user) {
        self(user).pen_ = Pen{};
        return 1;
    }

    static int setpenattr(VTermAttr attr, VTermValue* val, void* user) {
        Pen& p = self(user).pen_;
        switch (attr) {
            case VTERM_ATTR_BOLD: set_attr(p.attrs, AttrBold, val->boolean); break;
            case VTERM_ATTR_UNDERLINE: set_attr(p.attrs, AttrUnderline, val->number != 0); break;
            case VTERM_ATTR_ITALIC: set_attr(p.attrs, AttrItalic, val->boolean); break;
            case VTERM_ATTR_BLINK: set_attr(p.attrs, AttrBlink, val->boolean); break;
            case VTERM_ATTR_REVERSE: set_attr(p.attrs, AttrReverse, val->boolean); break;
            case VTERM_ATTR_STRIKE: set_attr(p.attrs, AttrStrike, val->boolean); break;
            case VTERM_ATTR_FOREGROUND: p.fg = to_color(val->color, true); break;
            case VTERM_ATTR_BACKGROUND: p.bg = to_color(val->color, false); break;
            default: break;
        }
        return 1;
    }

    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        Emulator& e = self(user);
        switch (prop) {
            case VTERM_PROP_ALTSCREEN:
                e.grid_.set_alt(val->boolean);
                e.wrap_from_ = -1;
                e.past_edge_ = false;
                break;
            case VTERM_PROP_CURSORVISIBLE:
                e.cursor_visible_ = val->boolean;
                e.grid_.row(e.cursor_row()).dirty = true;
                break;
            case VTERM_PROP_REVERSE:
                e.reverse_video_ = val->boolean;
                e.grid_.mark_all_dirty();
                break;
            default:
                // Titles are not shown, and never reported back.
                break;
        }
        return 1;
    }

    static int bell(void* user) {
        Emulator& e = self(user);
        if (e.on_bell) e.on_bell();
        return 1;
    }

    static int resize(int rows, int cols, VTermPos* delta, void* user) {
        Emulator& e = self(user);
        // Only sizes we asked for; the grid is the pane's, not the application's.
        if (!e.resizing_) return 1;
        VTermPos pos;
        vterm_state_get_cursorpos(e.state_, &pos);
        int dr = 0;
        e.grid_.resize(rows, cols, pos.row, &dr);
        delta->row += dr;
        e.wrap_from_ = -1;
        e.past_edge_ = false;
        return 1;
    }

    static int setlineinfo(int, const VTermLineInfo*, const VTermLineInfo*, void*) {
        return 1;   // double-width lines are drawn single width
    }

    // Sequences the state layer does not know: window reports, colour and
    // clipboard queries (OSC 52 included), other DCS. Refused: no reply.
    static int fb_csi(const char*, const long[], int, const char*, char, void*) { return 1; }
    static int fb_osc(const char*, size_t, void*) { return 1; }
    static int fb_dcs(const char*, size_t, void*) { return 1; }

    static void output(const char* s, size_t len, void* user) { self(user).out_.append(s, len); }

    static void install(Emulator& e) {
        static const VTermStateCallbacks state = {
            putglyph, movecursor, scrollrect, moverect, erase,       initpen,
            setpenattr, settermprop, bell,     resize,   setlineinfo,
        };
        static const VTermParserCallbacks fallbacks = {
            nullptr, nullptr, nullptr,   // text, control, escape: all known
            fb_csi,  fb_osc,  fb_dcs,
            nullptr,                     // resize
        };
        vterm_output_set_callback(e.vt_, output, &e);
        vterm_state_set_callbacks(e.state_, &state, &e);
        vterm_state_set_unrecognised_fallbacks(e.state_, &fallbacks, &e);
    }
};

static int clamp_rows(int r) { return std::clamp(r, 1, Emulator::kMaxRows); }
static int clamp_cols(int c) { return std::clamp(c, 2, Emulator::kMaxCols); }

Emulator::Emulator(int rows, int cols) : grid_(clamp_rows(rows), clamp_cols(cols)) {
    vt_ = vterm_new(grid_.rows(), grid_.cols());
    vterm_set_utf8(vt_, 1);
    state_ = vterm_obtain_state(vt_);
    Callbacks::install(*this);
    vterm_state_set_bold_highbright(state_, 0);
    // libvterm 0.1 repeats the last glyph for REP (CSI b) in steps of its
    // width; before the first glyph that width is 0 and the loop never ends.
    // One glyph, then a hard reset, leaves a blank screen and a width of 1.
    vterm_state_reset(state_, 1);
    vterm_input_write(vt_, " ", 1);
    vterm_state_reset(state_, 1);
    wrap_from_ = -1;
    past_edge_ = false;
    grid_.mark_all_dirty();
}

Emulator::~Emulator() { vterm_free(vt_); }

// --- the fast lane ----------------------------------------------------------
//
// libvterm spends most of its time per byte: its parser, then its state
// layer, then a callback per glyph. Most output is printable ASCII, carriage
// returns, line feeds and SGR colour changes; in the parser's ground state,
// with the ASCII set shifted in, no insert, origin, newline or left/right
// margin mode and no double-size lines, all libvterm would do with those is
// put glyphs in rows, move the cursor, scroll the scrolling region (which we
// ask it for, DECRQSS, when the stream may have changed it) and set the pen:
// that much we do ourselves, with our own cursor and pen, and tell libvterm
// where they ended (CUP, SGR) when we hand back. Colour changes of other
// kinds go to libvterm as they are (they move no cursor). The row's last two
// columns and the wrap are left to libvterm, and so is ASCII text that
// touches non-ASCII text (libvterm's UTF-8 decoders keep state; see
// Shadow::text). libvterm joins a combining mark to the last glyph it put,
// so the last glyph the lane put is put again through libvterm when handing
// back, and the cell it lands on is given back what it held. Shadow follows
// just enough of the byte stream to know when all that holds; where it is
// unsure it says no.

void Emulator::Shadow::reset_modes() {
    for (bool& a : ascii) a = true;
    gl = 0;
    irm = lrmm = decom = single_shift = lnm = false;
    region_known = false;
    for (int g = 0; g < 4; ++g) {   // a reset makes every slot UTF-8 again
        table[g] = false;
        left[g] = 0;
    }
}

void Emulator::Shadow::escape(unsigned char c) {
    if (ninter == 1 && inter >= '(' && inter <= '+') {
        ascii[inter - '('] = c == 'B';
        // The sets libvterm knows replace the slot's decoder with a table.
        if (c == 'B' || c == 'A' || c == '0') table[inter - '('] = true;
        return;
    }
    // DECDHL, DECDWL: libvterm keeps line sizes per row and moves them when
    // it scrolls; once any was asked for, it does every line feed itself.
    if (ninter == 1 && inter == '#' && (c == '3' || c == '4' || c == '6')) line_sizes = true;
    if (ninter) return;
    switch (c) {
        case 'c': reset_modes(); break;   // RIS
        case 'n': gl = 2; break;          // LS2
        case 'o': gl = 3; break;          // LS3
        default: break;
    }
}

void Emulator::Shadow::control(unsigned char c1) {
    // A single shift decodes the next character in another set, and so
    // leaves the GL decoder as it was: the run after it stays whole. (A
    // cut UTF-8 sequence in between keeps the shift waiting in libvterm, so
    // only a run of ASCII, which certainly takes it, ends it here.)
    if (c1 == 0x8e || c1 == 0x8f) single_shift = true;
}

// A UTF-8 decoder keeps a cut sequence across controls, escapes and calls;
// an ASCII byte or a lead byte settles it. Which decoder a byte reaches
// depends on how the text call began (see the header).
void Emulator::Shadow::text(unsigned char c) {
    if (single_shift) {   // decoded by G2 or G3 for one character: not followed
        for (int& l : left) l = kUnsure;
        call = -1;
        return;
    }
    if (call < 0) call = c >= 0x80 ? kMain : gl;
    else if (call != kMain && table[call] && c >= 0x80) call = kMain;
    if (call != kMain && table[call]) return;
    int& l = left[call];
    if (c < 0x80) l = 0;
    else if (c >= 0xc0 && c < 0xfe) l = c < 0xe0 ? 1 : c < 0xf0 ? 2 : c < 0xf8 ? 3 : c < 0xfc ? 4 : 5;
    else if (c < 0xc0 && l > 0 && l != kUnsure) --l;
}

void Emulator::Shadow::csi(unsigned char final) {
    if (final == 'b' && !leader && !leader_bad && !csi_inter && !inter_bad) {
        repeat = np > 0 && params[0] > 0 ? params[0] : 1;   // REP, done by write()
        return;
    }
    // (libvterm 0.1 takes DECSTR, CSI ! p, for a leader and never matches
    // it, so a soft reset changes nothing here either.)
    if (final == 'r' || final == 'p') {   // DECSTBM, or anything like it (a reset)
        region_known = false;
        return;
    }
    if (leader_bad || inter_bad || csi_inter || (final != 'h' && final != 'l')) return;
    // libvterm sets only the first mode of a list; setting counts for any
    // (we may think a mode on that is off, never the reverse).
    struct Mode {
        char leader;
        int number;
        bool Shadow::*flag;
    };
    static const Mode modes[] = {
        {0, 4, &Shadow::irm}, {0, 20, &Shadow::lnm}, {'?', 69, &Shadow::lrmm}, {'?', 6, &Shadow::decom}};
    for (const Mode& m : modes) {
        if (m.leader != leader) continue;
        if (final == 'h') {
            for (int k = 0; k < np; ++k)
                if (params[k] == m.number) this->*m.flag = true;
        } else if (np > 0 && params[0] == m.number) {
            this->*m.flag = false;
        }
    }
}

void Emulator::Shadow::step(unsigned char c) {
    if (c == 0x00 || c == 0x7f) return;
    after_text = s == Ground && c >= 0x20;
    if (c == 0x18 || c == 0x1a) {
        s = Ground;
        return;
    }
    if (c == 0x1b) {
        s = s == Str ? StrEsc : Esc;
        ninter = 0;
        inter = 0;
        return;
    }
    if (c == 0x07 && s == Str) {
        s = Ground;
        return;
    }
    if (c < 0x20) {   // executed in every state
        if (c == 0x0e) gl = 1;
        else if (c == 0x0f) gl = 0;
        return;
    }
    switch (s) {
        case Ground:
        case Str:
            return;
        case StrEsc:
            if (c == '\\') {
                s = Ground;
                return;
            }
            s = Esc;
            [[fallthrough]];
        case Esc:
            if (c == 'P' || c == ']') {
                s = Str;
            } else if (c == '[') {
                s = CsiLeader;
                leader = 0;
                leader_bad = inter_bad = false;
                csi_inter = 0;
                np = 0;
                cur = -1;
            } else if (c >= 0x20 && c <= 0x2f) {
                if (!ninter) inter = static_cast<char>(c);
                ++ninter;
            } else if (!ninter && c >= 0x40 && c < 0x60) {
                control(c + 0x40);
                s = Ground;
            } else if (c >= 0x30 && c < 0x7f) {
                escape(c);
                s = Ground;
            }
            return;
        case CsiLeader:
            if (c >= 0x3c && c <= 0x3f) {
                if (leader) leader_bad = true;
                leader = static_cast<char>(c);
                return;
            }
            s = CsiArgs;
            [[fallthrough]];
        case CsiArgs:
            if (c >= '0' && c <= '9') {
                cur = cur < 0 ? c - '0' : std::min(cur * 10 + (c - '0'), 100000);
                return;
            }
            if (c == ';' || c == ':') {
                if (np < kParams) params[np++] = cur;
                cur = -1;
                return;
            }
            if (np < kParams) params[np++] = cur;
            s = CsiInter;
            [[fallthrough]];
        case CsiInter:
            if (c >= 0x20 && c <= 0x2f) {
                if (csi_inter) inter_bad = true;
                csi_inter = static_cast<char>(c);
                return;
            }
            if (c >= 0x40 && c <= 0x7e) csi(c);
            s = Ground;
            return;
    }
}

static bool printable(unsigned char c) { return static_cast<unsigned char>(c - 0x20) < 0x5f; }

// The length of a complete SGR (ESC [ numbers m, no leader or intermediate)
// at p, or 0.
static size_t sgr_length(const char* p, size_t n) {
    constexpr size_t kLongest = 96;
    if (n < 3 || p[0] != 0x1b || p[1] != '[') return 0;
    size_t k = 2;
    while (k < n && k < kLongest && ((p[k] >= '0' && p[k] <= '9') || p[k] == ';' || p[k] == ':')) ++k;
    return k < n && p[k] == 'm' ? k + 1 : 0;
}

// At least kMinRun bytes the lane can take start at p.
bool Emulator::fast_ahead(const char* p, size_t n) {
    size_t k = 0;
    while (k < n && k < kMinRun) {
        unsigned char c = static_cast<unsigned char>(p[k]);
        if (printable(c) || (c >= '\n' && c <= '\r')) {   // text, LF, VT, FF, CR
            ++k;
            continue;
        }
        size_t m = c == 0x1b ? sgr_length(p + k, n - k) : 0;
        if (!m) break;
        k += m;
    }
    return k >= kMinRun;
}

// "ESC [ row ; col H" for a 0-based position.
static char* put_cup(char* out, int row, int col) {
    auto num = [&](int v) {
        char d[12];
        int n = 0;
        for (++v; v > 0; v /= 10) d[n++] = static_cast<char>('0' + v % 10);
        while (n > 0) *out++ = d[--n];
    };
    *out++ = '\x1b';
    *out++ = '[';
    num(row);
    *out++ = ';';
    num(col);
    *out++ = 'H';
    return out;
}

// The lane's cursor, and what libvterm has not seen.
struct Emulator::Lane {
    int row = 0, col = 0;
    bool moved = false;        // the cursor is not where libvterm has it
    bool glyph = false;        // the lane put a glyph (at grow, gcol)...
    bool glyph_last = false;   // ...and did nothing after it
    int grow = 0, gcol = 0;
    char gch = 0;
    // The pen fields the lane changed that libvterm has not been told,
    // and whether the lane reset the pen since it last told.
    enum : uint8_t { Bold = 1, Italic = 2, Underline = 4, Blink = 8, Reverse = 16, Strike = 32, Fg = 64, Bg = 128 };
    uint8_t touched = 0;
    bool reset = false;
    // The attributes SGR turns on and off, with their pen bits.
    struct Attr {
        uint8_t field, bit;
        unsigned on, off;
    };
    static constexpr Attr kAttrs[] = {
        {Bold, AttrBold, 1, 22},  {Italic, AttrItalic, 3, 23},   {Underline, AttrUnderline, 4, 24},
        {Blink, AttrBlink, 5, 25}, {Reverse, AttrReverse, 7, 27}, {Strike, AttrStrike, 9, 29},
    };

    // The SGR at p (as sgr_length finds them), read and applied in one pass:
    // returns its length, or 0 when p holds none.
    static size_t sgr(Emulator& e, Lane& l, const char* p, size_t n) {
        constexpr size_t kLongest = 96;
        constexpr int kMax = 32;
        if (n < 3 || p[1] != '[') return 0;
        long v[kMax];
        int nv = 0;
        long cur = -1;
        bool ours = true;
        size_t k = 2;
        for (; k < n && k < kLongest; ++k) {
            char c = p[k];
            if (c >= '0' && c <= '9') {
                cur = cur < 0 ? c - '0' : std::min(cur * 10 + (c - '0'), 100000L);
            } else if (c == ';' || c == ':') {
                if (c == ':' || nv == kMax - 1) ours = false;
                else v[nv++] = cur;
                cur = -1;
            } else {
                break;
            }
        }
        if (k >= n || p[k] != 'm') return 0;
        const size_t m = k + 1;
        v[nv++] = cur;
        if (!ours || !apply(e, l, v, nv)) {
            // Not one of ours: libvterm sets the pen (the cursor may lag).
            if (l.touched || l.reset) {
                char buf[96];
                char* o = pen_sync(e, l, buf);
                vterm_input_write(e.vt_, buf, static_cast<size_t>(o - buf));
                l.touched = 0;
                l.reset = false;
            }
            vterm_input_write(e.vt_, p, m);
        }
        return m;
    }

    // SGR parameters applied to the pen, if every one is common; otherwise
    // nothing changes.
    static bool apply(Emulator& e, Lane& l, const long* v, int nv) {
        Pen pen = e.pen_;
        uint8_t touched = 0;
        bool reset = false;
        auto byte = [](long x) { return x >= 0 && x <= 255; };
        // Parameter a (30..39, 90..97 or 40..49, 100..107: base 30 or 40)
        // and those after it that belong to it; i moves past them.
        auto colour = [&](long a, long base, int& i, Color& out) {
            if (a == base + 9) out = kDefaultColor;
            else if (a >= base + 60) out = indexed_color(static_cast<unsigned>(a - base - 60 + 8));
            else if (a <= base + 7) out = indexed_color(static_cast<unsigned>(a - base));
            else if (i + 2 < nv && v[i + 1] == 5 && byte(v[i + 2])) out = indexed_color(static_cast<unsigned>(v[i += 2]));
            else if (i + 4 < nv && v[i + 1] == 2 && byte(v[i + 2]) && byte(v[i + 3]) && byte(v[i + 4])) {
                out = rgb_color(static_cast<unsigned>(v[i + 2]), static_cast<unsigned>(v[i + 3]), static_cast<unsigned>(v[i + 4]));
                i += 4;
            } else {
                return false;
            }
            return true;
        };
        auto attr = [&](uint8_t bit, uint8_t field, bool on) {
            pen.attrs = static_cast<uint8_t>(on ? pen.attrs | bit : pen.attrs & ~bit);
            touched |= field;
        };
        for (int i = 0; i < nv; ++i) {
            long a = v[i];
            if (a <= 0) {
                pen = Pen{};
                reset = true;
                touched = 0;
            } else if (a < 30) {
                const Attr* t = std::find_if(std::begin(kAttrs), std::end(kAttrs),
                                             [a](const Attr& x) { return a == x.on || a == x.off; });
                if (t == std::end(kAttrs)) return false;
                attr(t->bit, t->field, a == t->on);
            } else if ((a >= 30 && a <= 39) || (a >= 90 && a <= 97)) {
                if (!colour(a, 30, i, pen.fg)) return false;
                touched |= Fg;
            } else if ((a >= 40 && a <= 49) || (a >= 100 && a <= 107)) {
                if (!colour(a, 40, i, pen.bg)) return false;
                touched |= Bg;
            } else {
                return false;
            }
        }
        e.pen_ = pen;
        if (reset) {
            l.reset = true;
            l.touched = 0;
        }
        l.touched |= touched;
        return true;
    }

    // The SGR that tells libvterm what the lane did to the pen.
    static char* pen_sync(const Emulator& e, const Lane& l, char* o) {
        auto num = [&](unsigned v) {
            char d[4];
            int n = 0;
            do d[n++] = static_cast<char>('0' + v % 10);
            while ((v /= 10) > 0);
            while (n > 0) *o++ = d[--n];
            *o++ = ';';
        };
        auto color = [&](Color c, unsigned base) {
            if (is_default(c)) {
                num(base + 9);
            } else if (is_indexed(c)) {
                num(base + 8);
                num(5);
                num(color_index(c));
            } else {
                num(base + 8);
                num(2);
                num((c >> 16) & 0xff);
                num((c >> 8) & 0xff);
                num(c & 0xff);
            }
        };
        const Pen& p = e.pen_;
        uint8_t t = l.touched;
        *o++ = '\x1b';
        *o++ = '[';
        if (l.reset) {
            num(0);
            // After a reset only what is not the default needs saying.
            t = 0;
            if (p.attrs & AttrBold) t |= Bold;
            if (p.attrs & AttrItalic) t |= Italic;
            if (p.attrs & AttrUnderline) t |= Underline;
            if (p.attrs & AttrBlink) t |= Blink;
            if (p.attrs & AttrReverse) t |= Reverse;
            if (p.attrs & AttrStrike) t |= Strike;
            if (!is_default(p.fg)) t |= Fg;
            if (!is_default(p.bg)) t |= Bg;
        }
        for (const Attr& a : kAttrs)
            if (t & a.field) num(p.attrs & a.bit ? a.on : a.off);
        if (t & Fg) color(p.fg, 30);
        if (t & Bg) color(p.bg, 40);
        o[-1] = 'm';   // the last ';'
        return o;
    }

    // Hands the cursor, the pen (unless only glyphs follow) and the last
    // glyph to libvterm (see above).
    static void hand_over(Emulator& e, Lane& l, bool pen = true) {
        char buf[160];
        char* o = buf;
        if (pen && (l.touched || l.reset)) {
            o = pen_sync(e, l, o);
            l.touched = 0;
            l.reset = false;
        }
        if (l.glyph) {
            o = put_cup(o, l.grow, l.gcol);
            *o++ = l.gch;
            if (l.glyph_last && l.row == l.grow && l.col == l.gcol + 1) {
                vterm_input_write(e.vt_, buf, static_cast<size_t>(o - buf));
            } else {
                o = put_cup(o, l.row, l.col);
                Row& row = e.grid_.row(l.grow);
                const Cell keep = row.cells[static_cast<size_t>(l.gcol)];
                const int extent = row.extent;
                bool simple = keep.width == 1 && !(keep.attrs & AttrMarks);
                if (!simple) e.saved_row_ = row;
                vterm_input_write(e.vt_, buf, static_cast<size_t>(o - buf));
                if (simple) {
                    row.cells[static_cast<size_t>(l.gcol)] = keep;
                    row.extent = extent;
                } else {
                    row = e.saved_row_;
                }
                row.dirty = true;
            }
        } else {
            if (l.moved) o = put_cup(o, l.row, l.col);
            if (o > buf) vterm_input_write(e.vt_, buf, static_cast<size_t>(o - buf));
        }
        l.glyph = l.glyph_last = l.moved = false;
    }

    // n ASCII glyphs at the cursor with the pen, short of the row's last
    // two columns.
    static void put(Emulator& e, Lane& l, const char* p, int n) {
        Row& row = e.grid_.row(l.row);
        Cell* cells = row.cells.data() + l.col;
        bool simple = true;
        if (!row.simple)
            for (int t = 0; t < n && simple; ++t) simple = cells[t].width == 1 && !(cells[t].attrs & AttrMarks);
        if (simple) {
            // The code point is the low bits of the cell's first word.
            const Cell proto{0, e.pen_.fg, e.pen_.bg, 1, e.pen_.attrs};
            uint32_t word;
            __builtin_memcpy(&word, &proto, sizeof word);
            for (int t = 0; t < n; ++t) {
                char* cell = reinterpret_cast<char*>(cells + t);
                uint32_t w = word | static_cast<unsigned char>(p[t]);
                __builtin_memcpy(cell, &w, sizeof w);
                __builtin_memcpy(cell + sizeof w, reinterpret_cast<const char*>(&proto) + sizeof w, sizeof proto - sizeof w);
            }
        } else {
            // Over wide characters or marks: the careful way.
            uint32_t ch[2] = {0, 0};
            for (int t = 0; t < n; ++t) {
                ch[0] = static_cast<unsigned char>(p[t]);
                e.grid_.put(l.row, l.col + t, ch, 1, e.pen_);
            }
        }
        row.extent = std::max(row.extent, l.col + n);
        row.dirty = true;
        l.col += n;
        l.moved = l.glyph = l.glyph_last = true;
        l.grow = l.row;
        l.gcol = l.col - 1;
        l.gch = p[n - 1];
        e.last_[0] = static_cast<unsigned char>(l.gch);
        e.last_[1] = 0;
        e.last_width_ = 1;
    }
};

// Takes what it can from p (see above) and leaves libvterm where the lane
// ended. Returns the bytes taken.
// DECRQSS "r" answers "DCS 1 $ r top ; bottom r ST" (seven- or eight-bit);
// the answer is taken back before anything reads the replies.
void Emulator::learn_region() {
    const size_t before = out_.size();
    static const char ask[] = "\x1bP$qr\x1b\\";
    vterm_input_write(vt_, ask, sizeof ask - 1);
    std::string reply = out_.substr(before);
    out_.resize(before);
    size_t at = reply.find("1$r");
    if (at == std::string::npos) return;
    int top = 0, bottom = 0;
    const char* q = reply.c_str() + at + 3;
    while (*q >= '0' && *q <= '9') top = top * 10 + (*q++ - '0');
    if (*q++ != ';') return;
    while (*q >= '0' && *q <= '9') bottom = bottom * 10 + (*q++ - '0');
    if (*q != 'r' || top < 1 || bottom <= top - 1 || bottom > grid_.rows()) return;
    region_top_ = top - 1;
    region_bottom_ = bottom;
    shadow_.region_known = true;
}

size_t Emulator::fast_lane(const char* p, size_t n) {
    if (!shadow_.simple_lines() || wrap_from_ >= 0) return 0;
    if (!shadow_.region_known) learn_region();
    if (!shadow_.region_known) return 0;
    const int rows = grid_.rows(), cols = grid_.cols();
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    if (pos.row < 0 || pos.row >= rows || pos.col < 0 || pos.col >= cols - 1) return 0;
    Lane l;
    l.row = pos.row;
    l.col = pos.col;
    size_t k = 0;
    while (k < n) {
        unsigned char c = static_cast<unsigned char>(p[k]);
        if (printable(c)) {
            size_t j = k + 1;
            while (j < n && printable(static_cast<unsigned char>(p[j]))) ++j;
            // Non-ASCII text right after: libvterm decodes it differently
            // when its text call began with ASCII, so the run's last byte
            // goes to libvterm with it.
            if (j < n && static_cast<unsigned char>(p[j]) >= 0x80 && --j == k) break;
            shadow_.after_text = true;
            long room = cols - 2 - l.col;
            if (room > 0) {
                long m = std::min(static_cast<long>(j - k), room);
                Lane::put(*this, l, p + k, static_cast<int>(m));
                k += static_cast<size_t>(m);
                if (k == j) continue;
            }
            // The row's end and the wrap: libvterm puts the glyphs up to the
            // first one of the next row (with our pen: it need not know it).
            Lane::hand_over(*this, l, false);
            size_t give = std::min(j - k, static_cast<size_t>(cols - l.col + 1));
            vterm_input_write(vt_, p + k, give);
            k += give;
            vterm_state_get_cursorpos(state_, &pos);
            if (wrap_from_ >= 0 || pos.col >= cols - 1) {
                Lane::hand_over(*this, l);   // the pen
                return k;
            }
            l.row = pos.row;
            l.col = pos.col;
            continue;
        }
        if (c == '\r') {
            l.col = 0;
        } else if (c >= '\n' && c <= '\f') {   // LF, VT, FF
            if (l.row == region_bottom_ - 1) grid_.scroll_up(region_top_, region_bottom_, 1, pen_.bg);
            else if (l.row < rows - 1) ++l.row;
        } else {
            size_t m = c == 0x1b ? Lane::sgr(*this, l, p + k, n - k) : 0;
            if (!m) break;
            shadow_.after_text = false;
            l.glyph_last = false;
            k += m;
            continue;
        }
        shadow_.after_text = false;
        l.moved = true;
        l.glyph_last = false;
        ++k;
    }
    Lane::hand_over(*this, l);
    return k;
}

void Emulator::write(const char* bytes, size_t len) {
    size_t from = 0, i = 0;
    shadow_.call = -1;   // a call of libvterm's own begins
    while (i < len) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (shadow_.s == Shadow::Ground) {
            bool text = printable(c);
            // (Checked before anything goes to libvterm: cutting its text
            // call in two may change how the second part is decoded.)
            // The lane's text must not cut a text call libvterm began with
            // its main decoder (the rest would reach another one).
            if (shortcut_ && shadow_.simple_lines() && shadow_.settled() &&
                !(text && shadow_.call == Shadow::kMain) && fast_ahead(bytes + i, len - i)) {
                if (i > from) vterm_input_write(vt_, bytes + from, i - from);
                from = i;
                size_t used = fast_lane(bytes + i, len - i);
                shadow_.call = -1;   // what follows starts a call of its own
                if (used) {
                    i += used;
                    from = i;
                    continue;
                }
            }
            if (text) {   // for libvterm, with what went before
                size_t j = i + 1;
                while (j < len && printable(static_cast<unsigned char>(bytes[j]))) ++j;
                shadow_.text(c);
                if (j > i + 1) shadow_.text(static_cast<unsigned char>(bytes[j - 1]));
                shadow_.after_text = true;
                shadow_.single_shift = false;
                i = j;
                continue;
            }
        }
        shadow_.step(c);
        if (shadow_.after_text && c >= 0x80) shadow_.text(c);
        else if (!shadow_.after_text || c == 0 || c == 0x7f) shadow_.call = -1;
        if (shadow_.repeat) {
            // libvterm 0.1 repeats in steps of the last glyph's width, which
            // is 0 after a lone combining mark: that loop never ends. The
            // final byte becomes one it ignores, and the glyph is printed
            // again as text, as xterm does.
            vterm_input_write(vt_, bytes + from, i - from);
            vterm_input_write(vt_, "x", 1);
            repeat_last(shadow_.repeat);
            shadow_.repeat = 0;
            for (int& l : shadow_.left) l = Shadow::kUnsure;   // the glyph went through one
            shadow_.call = -1;
            from = i + 1;
        }
        ++i;
    }
    if (from < len) vterm_input_write(vt_, bytes + from, len - from);
}

void Emulator::repeat_last(int count) {
    if (last_width_ < 1 || !last_[0]) return;
    std::string one;
    for (int k = 0; k < kLastChars && last_[k]; ++k) append_utf8(one, last_[k]);
    long n = std::min<long>(count, static_cast<long>(grid_.rows()) * grid_.cols());
    std::string text;
    text.reserve(one.size() * static_cast<size_t>(n));
    for (long k = 0; k < n; ++k) text += one;
    vterm_input_write(vt_, text.data(), text.size());
    shadow_.after_text = true;
}

// DECRQSS settings the state layer answers by itself.
static bool known_request(std::string_view what) {
    return what == "m" || what == "r" || what == "s" || what == " q" || what == "\"q";
}

// U+0080..U+009F written in UTF-8 reach libvterm 0.1 as glyphs of width -1:
// the cursor goes left, even to column -1 (where a tab stop set lands
// outside its table), and a repeat (REP) after one never ends. They are
// shown as U+FFFD instead.
static const char kReplacement[] = "\xef\xbf\xbd";

// The first byte from `from` on that feed() must look at: an escape that
// may open a DCS, a 0xc2 that may begin a C1 code point, or either cut by
// the end of the read; len when there is none.
size_t Emulator::scan(const char* bytes, size_t from, size_t len) {
    size_t esc = from, lead = from;
    bool esc_done = false, lead_done = false;
    auto next = [&](size_t at, unsigned char b, size_t& pos, bool& done) {
        const void* p = at < len ? std::memchr(bytes + at, b, len - at) : nullptr;
        if (p) pos = static_cast<size_t>(static_cast<const char*>(p) - bytes);
        else done = true;
    };
    next(from, 0x1b, esc, esc_done);
    next(from, 0xc2, lead, lead_done);
    while (!esc_done || !lead_done) {
        if (!esc_done && (lead_done || esc < lead)) {
            size_t m = esc + 1;
            while (m < len && bytes[m] >= 0x20 && bytes[m] <= 0x2f) ++m;
            if (m == len || bytes[m] == 'P') return esc;
            next(esc + 1, 0x1b, esc, esc_done);
        } else {
            if (lead + 1 == len) return lead;
            unsigned char n = static_cast<unsigned char>(bytes[lead + 1]);
            if (n >= 0x80 && n <= 0x9f) return lead;
            next(lead + 1, 0xc2, lead, lead_done);
        }
    }
    return len;
}

// Everything goes to the parser in one call unless an escape that may open
// a DCS (ESC, intermediates, P) is in it. The state layer answers every
// DECRQSS ("DCS $ q ... ST"), and for a setting it does not know it formats
// the reply wrongly (undefined behaviour in libvterm 0.1), so those requests
// are held back until we know what they ask, and only the known ones reach
// it. An escape cut by the end of a read waits for the next one.
void Emulator::feed(const char* bytes, size_t len) {
    size_t i = 0;
    while (i < len) {
        if (guard_ == Guard::Out) {
            size_t open = scan(bytes, i, len);
            write(bytes + i, open - i);
            i = open;
            if (i == len) break;
            if (static_cast<unsigned char>(bytes[i]) == 0xc2) {
                if (i + 1 < len) {
                    write(kReplacement, sizeof kReplacement - 1);
                    i += 2;
                } else {
                    guard_ = Guard::Lead;
                    ++i;
                }
                continue;
            }
            guard_ = Guard::Escape;
            hold_.clear();
        }
        char c = bytes[i];
        switch (guard_) {
            case Guard::Out: break;
            case Guard::Lead:   // a 0xc2 ended the last read
                if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9f) {
                    write(kReplacement, sizeof kReplacement - 1);
                    ++i;
                } else {
                    write("\xc2", 1);
                }
                guard_ = Guard::Out;
                break;
            case Guard::Escape:   // hold_ is ESC and intermediates
                if (hold_.empty() || (c >= 0x20 && c <= 0x2f)) {
                    hold_ += c;
                    ++i;
                } else if (c == 'P') {
                    hold_ += c;
                    ++i;
                    guard_ = Guard::Dcs;
                } else {
                    write(hold_.data(), hold_.size());   // some other escape
                    guard_ = Guard::Out;
                }
                break;
            case Guard::Dcs: {   // hold_ is the DCS opening and what follows
                size_t body = hold_.find('P') + 1;
                std::string_view got(hold_.data() + body, hold_.size() - body);
                bool end = c == 0x07 || c == 0x18 || c == 0x1a || c == 0x1b;
                if (!end && got.size() < 2 && c == "$q"[got.size()]) {
                    hold_ += c;
                    ++i;
                } else if (got.size() < 2) {
                    write(hold_.data(), hold_.size());   // some other DCS
                    guard_ = Guard::Out;
                } else if (end) {
                    if (c == 0x1b) {
                        guard_ = Guard::DcsEscape;
                        ++i;
                    } else {
                        if (c == 0x07 && known_request(got.substr(2))) {
                            hold_ += c;
                            write(hold_.data(), hold_.size());
                        }
                        guard_ = Guard::Out;
                        ++i;
                    }
                } else if (got.size() >= 4) {
                    guard_ = Guard::Drop;   // longer than any setting: unknown
                } else {
                    hold_ += c;
                    ++i;
                }
                break;
            }
            case Guard::DcsEscape: {
                size_t body = hold_.find('P') + 1;
                std::string_view got(hold_.data() + body, hold_.size() - body);
                if (c == '\\') {
                    if (known_request(got.substr(2))) {
                        hold_ += "\x1b\\";
                        write(hold_.data(), hold_.size());
                    }
                    ++i;
                    guard_ = Guard::Out;
                } else {
                    // An escape ends the string without completing it: the
                    // request is void, the escape starts afresh.
                    guard_ = Guard::Escape;
                    hold_.assign(1, '\x1b');
                }
                break;
            }
            case Guard::Drop:
                if (c == 0x1b) {
                    guard_ = Guard::DropEscape;
                } else if (c == 0x07 || c == 0x18 || c == 0x1a) {
                    guard_ = Guard::Out;
                }
                ++i;
                break;
            case Guard::DropEscape:
                if (c == '\\') {
                    ++i;
                    guard_ = Guard::Out;
                } else {
                    guard_ = Guard::Escape;
                    hold_.assign(1, '\x1b');
                }
                break;
        }
    }
    if (!out_.empty()) flush_replies();
}

void Emulator::flush_replies() {
    std::string ok = filter_replies(out_);
    out_.clear();
    if (!ok.empty() && on_reply) on_reply(ok.data(), ok.size());
}

// Replies are either CSI reports (parameters, intermediates and a final
// byte, all printable) or DCS answers to DECRQSS, which for libvterm are
// "1$r" and numbers with the final of the setting asked about, or "0$r"
// alone. Eight-bit introducers become their seven-bit forms. At the first
// byte that fits neither shape, the rest is dropped.
std::string Emulator::filter_replies(const std::string& raw) {
    std::string s;
    s.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == 0x9b) s += "\x1b[";
        else if (c == 0x90) s += "\x1bP";
        else if (c == 0x9c) s += "\x1b\\";
        else s += static_cast<char>(c);
    }
    std::string ok;
    size_t i = 0, n = s.size();
    while (i + 1 < n && s[i] == '\x1b') {
        if (s[i + 1] == '[') {
            size_t j = i + 2;
            while (j < n && s[j] >= 0x30 && s[j] <= 0x3f) ++j;
            while (j < n && s[j] >= 0x20 && s[j] <= 0x2f) ++j;
            if (j >= n || s[j] < 0x40 || s[j] > 0x7e) break;
            ok.append(s, i, j + 1 - i);
            i = j + 1;
        } else if (s[i + 1] == 'P') {
            size_t end = s.find("\x1b\\", i + 2);
            if (end == std::string::npos) break;
            std::string body = s.substr(i + 2, end - i - 2);
            bool good = body == "0$r";
            if (!good && body.size() > 3 && body.compare(0, 3, "1$r") == 0) {
                std::string rest = body.substr(3);
                std::string fin;
                for (const char* f : {" q", "\"q", "m", "r", "s"}) {
                    std::string_view fv(f);
                    if (rest.size() >= fv.size() && rest.compare(rest.size() - fv.size(), fv.size(), fv) == 0) {
                        fin = f;
                        break;
                    }
                }
                good = !fin.empty() &&
                       std::all_of(rest.begin(), rest.end() - static_cast<long>(fin.size()), [](char ch) {
                           return (ch >= '0' && ch <= '9') || ch == ';' || ch == ':';
                       });
            }
            if (!good) break;
            ok.append(s, i, end + 2 - i);
            i = end + 2;
        } else {
            break;
        }
    }
    return ok;
}

std::string Emulator::take_output() {
    std::string s = std::move(out_);
    out_.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0x9b) s.replace(i, 1, "\x1b[");
        else if (c == 0x8f) s.replace(i, 1, "\x1bO");
    }
    return s;
}

std::string Emulator::key(VTermKey k, VTermModifier mods) {
    out_.clear();
    vterm_keyboard_key(vt_, k, mods);
    return take_output();
}

std::string Emulator::paste_start() {
    out_.clear();
    vterm_keyboard_start_paste(vt_);
    return take_output();
}

std::string Emulator::paste_end() {
    out_.clear();
    vterm_keyboard_end_paste(vt_);
    return take_output();
}

void Emulator::resize(int rows, int cols) {
    rows = clamp_rows(rows);
    cols = clamp_cols(cols);
    if (rows == grid_.rows() && cols == grid_.cols()) return;
    resizing_ = true;
    vterm_set_size(vt_, rows, cols);
    resizing_ = false;
    shadow_.region_known = false;
}

int Emulator::cursor_row() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return std::clamp(pos.row, 0, grid_.rows() - 1);
}

int Emulator::cursor_col() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return std::clamp(pos.col, 0, grid_.cols() - 1);
}

bool Emulator::cursor_past_edge() const {
    return past_edge_ && wrap_from_ == cursor_row() && cursor_col() == wrap_col_;
}

void Emulator::clear_screen() {
    guard_ = Guard::Out;
    hold_.clear();
    grid_.clear_screen();
    wrap_from_ = -1;
    past_edge_ = false;
    // Home the cursor through the parser: an escape always starts afresh,
    // whatever sequence the application left unfinished.
    static const char home[] = "\x1b[H";
    write(home, sizeof home - 1);
    out_.clear();
}

}  // namespace term
