#include "ui/term_emulator.h"

#include <vterm.h>

#include <algorithm>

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
                cell = Cell{chars[0], e.pen_.fg, e.pen_.bg, 1, e.pen_.attrs};
                if (pos.col >= row.extent) row.extent = pos.col + 1;
                row.dirty = true;
                return 1;
            }
        }
        put_any(e, info, pos);
        return 1;
    }

    [[gnu::noinline]] static void put_any(Emulator& e, VTermGlyphInfo* info, VTermPos pos) {
        int cols = e.grid_.cols();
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
        }
    }

    static int movecursor(VTermPos pos, VTermPos, int visible, void* user) {
        Emulator& e = self(user);
        e.cursor_visible_ = visible != 0;
        // The state layer reports a cursor waiting past the edge as sitting
        // on the last column; anything else ends the pending wrap.
        if (e.wrap_from_ >= 0 && !(pos.row == e.wrap_from_ && pos.col == e.grid_.cols() - 1)) {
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
    vterm_state_reset(state_, 1);
    grid_.mark_all_dirty();
}

Emulator::~Emulator() { vterm_free(vt_); }

void Emulator::feed(const char* bytes, size_t len) {
    if (len == 0) return;
    vterm_input_write(vt_, bytes, len);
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
    return past_edge_ && wrap_from_ == cursor_row() && cursor_col() == grid_.cols() - 1;
}

void Emulator::clear_screen() {
    grid_.clear_screen();
    wrap_from_ = -1;
    past_edge_ = false;
    // Home the cursor through the parser: an escape always starts afresh,
    // whatever sequence the application left unfinished.
    static const char home[] = "\x1b[H";
    vterm_input_write(vt_, home, sizeof home - 1);
    out_.clear();
}

}  // namespace term
