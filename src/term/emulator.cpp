#include "term/emulator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "term/width.h"

namespace term {

static int clamp_rows(int r) { return std::clamp(r, 1, Emulator::kMaxRows); }
static int clamp_cols(int c) { return std::clamp(c, 2, Emulator::kMaxCols); }

Emulator::Emulator(int rows, int cols) : tok_(*this), grid_(clamp_rows(rows), clamp_cols(cols)) {
    bottom_ = grid_.rows();
    reset_tabs(0);
    grid_.mark_all_dirty();
}

Emulator::~Emulator() = default;

void Emulator::set_shortcut(bool on) {
    shortcut_ = on;
    tok_.set_runs(on);
}

void Emulator::feed(const char* bytes, size_t len) {
    tok_.feed(bytes, len);
    if (replies_.empty()) return;
    std::string out;
    out.swap(replies_);
    if (on_reply) on_reply(out.data(), out.size());
}

void Emulator::reply(const std::string& s) {
    // Made here from numbers and fixed names; checked all the same, so a
    // mistake in this file cannot send the application something else.
    if (!reply_well_formed(s)) return;
    if (replies_.size() + s.size() > kMaxReplyBytes) return;
    replies_ += s;
}

// --- text ----------------------------------------------------------------

void Emulator::reset_tabs(int from) {
    int cols = grid_.cols();
    tabs_.resize(static_cast<size_t>(cols));
    for (int c = std::max(from, 0); c < cols; ++c) tabs_[static_cast<size_t>(c)] = c % 8 == 0 && c > 0;
}

char32_t Emulator::map_charset(char32_t c) {
    int set = gl_;
    if (single_shift_) {
        set = single_shift_;
        single_shift_ = 0;
    }
    switch (g_[set]) {
        case Ascii:
            return c;
        case British:
            return c == '#' ? U'\u00a3' : c;
        case DecGraphics:
            if (c >= 0x5f && c <= 0x7e) {
                static const char16_t table[] = {
                    0x00a0, 0x25c6, 0x2592, 0x2409, 0x240c, 0x240d, 0x240a, 0x00b0, 0x00b1, 0x2424, 0x240b, 0x2518,
                    0x2510, 0x250c, 0x2514, 0x253c, 0x23ba, 0x23bb, 0x2500, 0x23bc, 0x23bd, 0x251c, 0x2524, 0x2534,
                    0x252c, 0x2502, 0x2264, 0x2265, 0x03c0, 0x2260, 0x00a3, 0x00b7,
                };
                return table[c - 0x5f];
            }
            return c;
    }
    return c;
}

void Emulator::wrap_line() {
    grid_.row(row_).wrapped = true;
    index();
    col_ = 0;
    wrap_pending_ = false;
}

// One character through the general path: character sets, insert mode,
// wide characters, combining marks, the pending wrap.
void Emulator::put_char(char32_t c) {
    if (c < 0x80) c = map_charset(c);
    else single_shift_ = 0;
    int w = c < 0x300 ? 1 : char_width(c);
    if (w == 0) {
        add_mark(c);
        return;
    }
    int cols = grid_.cols();
    if (wrap_pending_ && autowrap_) wrap_line();
    if (w == 2 && col_ == cols - 1) {
        // A wide character that does not fit goes whole to the next row.
        if (autowrap_) wrap_line();
        else col_ = cols - 2;
    }
    if (insert_) insert_chars(w);
    uint32_t chars[2] = {static_cast<uint32_t>(c), 0};
    grid_.put(row_, col_, chars, w, pen_);
    last_char_ = c;
    col_ += w;
    if (col_ >= cols) {
        col_ = cols - 1;
        wrap_pending_ = autowrap_;
    }
}

// A zero-width character joins the character before the cursor (a few at
// most: the rest are dropped, so no cell grows without bound).
void Emulator::add_mark(char32_t c) {
    int col = wrap_pending_ ? col_ : col_ - 1;
    if (col < 0) return;
    Row& row = grid_.row(row_);
    if (row.cells[static_cast<size_t>(col)].width == 0 && col > 0) --col;
    Cell& cell = row.cells[static_cast<size_t>(col)];
    if (cell.ch == 0) return;
    std::u32string m;
    if (const std::u32string* old = row.marks_at(col)) m = *old;
    if (m.size() >= 7) return;
    m += c;
    row.set_marks(col, std::move(m));
    cell.attrs |= AttrMarks;
    row.simple = false;
    row.dirty = true;
}

void Emulator::text(const char32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) put_char(p[i]);
}

// Printable ASCII in the usual modes goes into the row's cells directly,
// as much of the run as fits on the row at once.
void Emulator::text_ascii(const char* p, size_t n) {
    if (!shortcut_ || g_[gl_] != Ascii || single_shift_ || insert_ || !autowrap_) {
        for (size_t i = 0; i < n; ++i) put_char(static_cast<unsigned char>(p[i]));
        return;
    }
    const int cols = grid_.cols();
    const Cell look{0, pen_.fg, pen_.bg, 1, pen_.attrs};
    const uint32_t look_word = std::bit_cast<std::array<uint32_t, 3>>(look)[0];
    while (n > 0) {
        if (wrap_pending_) wrap_line();
        Row& row = grid_.row(row_);
        size_t k = std::min(n, static_cast<size_t>(cols - col_));
        if (!row.simple) {
            // Wide characters or marks in the row: each cell as put() does it.
            for (size_t i = 0; i < k; ++i) put_char(static_cast<unsigned char>(p[i]));
            p += k;
            n -= k;
            continue;
        }
        // A cell's first word is its character or'ed into the look's.
        char* cells = reinterpret_cast<char*>(row.cells.data() + col_);
        for (size_t i = 0; i < k; ++i) {
            uint32_t w[3] = {look_word | static_cast<unsigned char>(p[i]), look.fg, look.bg};
            std::memcpy(cells + i * sizeof(Cell), w, sizeof w);
        }
        last_char_ = static_cast<unsigned char>(p[k - 1]);
        col_ += static_cast<int>(k);
        if (col_ > row.extent) row.extent = col_;
        row.dirty = true;
        p += k;
        n -= k;
        if (col_ >= cols) {
            col_ = cols - 1;
            wrap_pending_ = true;
        }
    }
}

// --- cursor and lines -------------------------------------------------------

void Emulator::index() {
    wrap_pending_ = false;
    if (row_ == bottom_ - 1) grid_.scroll_up(top_, bottom_, 1, pen_.bg);
    else if (row_ < grid_.rows() - 1) ++row_;
}

void Emulator::reverse_index() {
    wrap_pending_ = false;
    if (row_ == top_) grid_.scroll_down(top_, bottom_, 1, pen_.bg);
    else if (row_ > 0) --row_;
}

void Emulator::carriage_return() {
    col_ = 0;
    wrap_pending_ = false;
}

void Emulator::move_to(int row, int col) {
    row_ = std::clamp(row, 0, grid_.rows() - 1);
    col_ = std::clamp(col, 0, grid_.cols() - 1);
    wrap_pending_ = false;
}

void Emulator::move_to_origin(int row, int col) {
    if (origin_) move_to(std::clamp(top_ + row, top_, bottom_ - 1), col);
    else move_to(row, col);
}

void Emulator::tab_forward(int n) {
    int cols = grid_.cols();
    wrap_pending_ = false;
    while (n-- > 0 && col_ < cols - 1) {
        do ++col_;
        while (col_ < cols - 1 && !tabs_[static_cast<size_t>(col_)]);
    }
}

void Emulator::tab_back(int n) {
    wrap_pending_ = false;
    while (n-- > 0 && col_ > 0) {
        do --col_;
        while (col_ > 0 && !tabs_[static_cast<size_t>(col_)]);
    }
}

void Emulator::erase_display(int how) {
    int rows = grid_.rows(), cols = grid_.cols();
    wrap_pending_ = false;
    switch (how) {
        case 0:
            grid_.erase(row_, col_, cols, pen_.bg);
            for (int r = row_ + 1; r < rows; ++r) grid_.erase(r, 0, cols, pen_.bg);
            break;
        case 1:
            for (int r = 0; r < row_; ++r) grid_.erase(r, 0, cols, pen_.bg);
            grid_.erase(row_, 0, col_ + 1, pen_.bg);
            break;
        case 2:
            for (int r = 0; r < rows; ++r) grid_.erase(r, 0, cols, pen_.bg);
            break;
        case 3:
            grid_.clear_scrollback();
            break;
        default:
            break;
    }
}

void Emulator::erase_line(int how) {
    int cols = grid_.cols();
    wrap_pending_ = false;
    switch (how) {
        case 0: grid_.erase(row_, col_, cols, pen_.bg); break;
        case 1: grid_.erase(row_, 0, col_ + 1, pen_.bg); break;
        case 2: grid_.erase(row_, 0, cols, pen_.bg); break;
        default: break;
    }
}

void Emulator::insert_chars(int n) {
    int cols = grid_.cols();
    n = std::min(n, cols - col_);
    if (col_ + n < cols) grid_.move_rect(row_, row_ + 1, col_ + n, cols, row_, col_);
    grid_.erase(row_, col_, col_ + n, pen_.bg);
}

void Emulator::delete_chars(int n) {
    int cols = grid_.cols();
    wrap_pending_ = false;
    n = std::min(n, cols - col_);
    if (col_ + n < cols) grid_.move_rect(row_, row_ + 1, col_, cols - n, row_, col_ + n);
    grid_.erase(row_, cols - n, cols, pen_.bg);
}

void Emulator::insert_lines(int n) {
    if (row_ < top_ || row_ >= bottom_) return;
    grid_.scroll_down(row_, bottom_, std::min(n, bottom_ - row_), pen_.bg);
    carriage_return();
}

void Emulator::delete_lines(int n) {
    if (row_ < top_ || row_ >= bottom_) return;
    // Deleted lines are gone: they do not go to the scrollback.
    grid_.scroll_up(row_, bottom_, std::min(n, bottom_ - row_), pen_.bg, false);
    carriage_return();
}

void Emulator::set_region(int top, int bottom) {
    int rows = grid_.rows();
    bottom = std::min(bottom, rows);
    if (top >= bottom - 1 && !(top == 0 && bottom == rows)) return;   // at least two rows
    top_ = top;
    bottom_ = bottom;
    move_to_origin(0, 0);
}

void Emulator::save_cursor() {
    Saved& s = saved_[grid_.alt_active() ? 1 : 0];
    s.row = row_;
    s.col = col_;
    s.pending = wrap_pending_;
    s.origin = origin_;
    s.autowrap = autowrap_;
    s.pen = pen_;
    std::copy(std::begin(g_), std::end(g_), std::begin(s.g));
    s.gl = gl_;
}

void Emulator::restore_cursor() {
    const Saved& s = saved_[grid_.alt_active() ? 1 : 0];
    move_to(s.row, s.col);   // clamped: the size may have changed since
    wrap_pending_ = s.pending && col_ == grid_.cols() - 1;
    origin_ = s.origin;
    autowrap_ = s.autowrap;
    pen_ = s.pen;
    std::copy(std::begin(s.g), std::end(s.g), std::begin(g_));
    gl_ = s.gl;
    single_shift_ = 0;
}

void Emulator::soft_reset() {
    cursor_visible_ = true;
    insert_ = origin_ = cursor_keys_ = keypad_ = false;
    autowrap_ = true;
    top_ = 0;
    bottom_ = grid_.rows();
    pen_ = Pen{};
    for (Charset& g : g_) g = Ascii;
    gl_ = single_shift_ = 0;
    saved_[0] = saved_[1] = Saved{};
    grid_.row(row_).dirty = true;
}

void Emulator::hard_reset() {
    soft_reset();
    grid_.set_alt(false);
    newline_ = reverse_video_ = bracketed_paste_ = false;
    mouse_ = cursor_style_ = 0;
    last_char_ = 0;
    reset_tabs(0);
    grid_.clear_screen();
    move_to(0, 0);
}

// --- controls and sequences -------------------------------------------------

void Emulator::control(unsigned c) {
    switch (c) {
        case 0x07:
            if (on_bell) on_bell();
            break;
        case 0x08:   // from the pending wrap too: the cursor is on the last column
            if (col_ > 0) --col_;
            wrap_pending_ = false;
            break;
        case 0x09: tab_forward(1); break;
        case 0x0a: case 0x0b: case 0x0c:
            index();
            if (newline_) carriage_return();
            break;
        case 0x0d: carriage_return(); break;
        case 0x0e: gl_ = 1; break;
        case 0x0f: gl_ = 0; break;
        case 0x84: index(); break;                             // IND
        case 0x85: index(); carriage_return(); break;          // NEL
        case 0x88: tabs_[static_cast<size_t>(col_)] = 1; break;   // HTS
        case 0x8d: reverse_index(); break;                     // RI
        case 0x8e: single_shift_ = 2; break;                   // SS2
        case 0x8f: single_shift_ = 3; break;                   // SS3
        case 0x9a: reply("\033[?1;2c"); break;                 // DECID
        default: break;
    }
}

void Emulator::escape(const Sequence& s) {
    if (s.ninter == 1 && s.inter[0] >= '(' && s.inter[0] <= '+') {
        Charset set = s.final == '0' ? DecGraphics : s.final == 'A' ? British : Ascii;
        g_[s.inter[0] - '('] = set;
        return;
    }
    if (s.ninter == 1 && s.inter[0] == '#') {
        if (s.final == '8') {   // DECALN: the screen full of E
            top_ = 0;
            bottom_ = grid_.rows();
            Pen plain;
            uint32_t e[2] = {'E', 0};
            for (int r = 0; r < grid_.rows(); ++r)
                for (int c = 0; c < grid_.cols(); ++c) grid_.put(r, c, e, 1, plain);
            move_to(0, 0);
        }
        return;   // double-size lines are drawn single size
    }
    if (s.ninter) return;
    switch (s.final) {
        case '7': save_cursor(); break;
        case '8': restore_cursor(); break;
        case 'c': hard_reset(); break;
        case '=': keypad_ = true; break;
        case '>': keypad_ = false; break;
        case 'n': gl_ = 2; break;
        case 'o': gl_ = 3; break;
        default: break;
    }
}

void Emulator::csi(const Sequence& s) {
    if (s.final == 'm' && !s.leader && !s.ninter) {   // most of them
        sgr(s);
        return;
    }
    const int rows = grid_.rows(), cols = grid_.cols();
    if (s.leader == '?') {
        switch (s.final) {
            case 'h': set_mode(s, true); return;
            case 'l': set_mode(s, false); return;
            case 'J': erase_display(s.value(0)); return;
            case 'K': erase_line(s.value(0)); return;
            case 'n':
                if (s.value(0) == 6)
                    reply("\033[?" + std::to_string(row_ - (origin_ ? top_ : 0) + 1) + ";" + std::to_string(col_ + 1) + "R");
                return;
            case 'p':
                if (s.inters() == '$') {
                    int m = s.value(0);
                    reply("\033[?" + std::to_string(m) + ";" + std::to_string(mode_state(m, true)) + "$y");
                }
                return;
            default: return;
        }
    }
    if (s.leader == '>') {
        if (s.final == 'c' && s.ninter == 0) reply("\033[>0;100;0c");
        return;
    }
    if (s.leader) return;
    if (s.ninter) {
        switch (s.inters()) {
            case '!':
                if (s.final == 'p') soft_reset();
                return;
            case ' ':
                if (s.final == 'q') cursor_style_ = s.value(0);
                return;
            case '$':
                if (s.final == 'p') {
                    int m = s.value(0);
                    reply("\033[" + std::to_string(m) + ";" + std::to_string(mode_state(m, false)) + "$y");
                }
                return;
            default: return;
        }
    }
    // Repeats and sizes are bounded by the screen, so no count makes work
    // without end.
    int n = std::min(s.count(0), rows * cols);
    switch (s.final) {
        case '@': insert_chars(n); wrap_pending_ = false; break;
        case 'A': move_to(std::max(row_ - n, row_ >= top_ ? top_ : 0), col_); break;
        case 'B': case 'e': move_to(std::min(row_ + n, row_ < bottom_ ? bottom_ - 1 : rows - 1), col_); break;
        case 'C': case 'a': move_to(row_, col_ + n); break;
        case 'D': move_to(row_, col_ - n); break;
        case 'E': move_to(std::min(row_ + n, row_ < bottom_ ? bottom_ - 1 : rows - 1), 0); break;
        case 'F': move_to(std::max(row_ - n, row_ >= top_ ? top_ : 0), 0); break;
        case 'G': case '`': move_to(row_, s.count(0) - 1); break;
        case 'H': case 'f': move_to_origin(s.count(0) - 1, s.count(1) - 1); break;
        case 'I': tab_forward(n); break;
        case 'J': erase_display(s.value(0)); break;
        case 'K': erase_line(s.value(0)); break;
        case 'L': insert_lines(n); break;
        case 'M': delete_lines(n); break;
        case 'P': delete_chars(n); break;
        case 'S': grid_.scroll_up(top_, bottom_, std::min(n, bottom_ - top_), pen_.bg); break;
        case 'T':
            if (s.nparams <= 1) grid_.scroll_down(top_, bottom_, std::min(n, bottom_ - top_), pen_.bg);
            break;
        case 'X': {
            wrap_pending_ = false;
            grid_.erase(row_, col_, std::min(cols, col_ + n), pen_.bg);
            break;
        }
        case 'Z': tab_back(n); break;
        case 'b':
            if (last_char_) {
                char32_t c = last_char_;
                for (int k = 0; k < n; ++k) put_char(c);
            }
            break;
        case 'c':
            if (s.value(0) == 0) reply("\033[?1;2c");
            break;
        case 'd': move_to_origin(s.count(0) - 1, col_); break;
        case 'g':
            if (s.value(0) == 0) tabs_[static_cast<size_t>(col_)] = 0;
            else if (s.value(0) == 3) std::fill(tabs_.begin(), tabs_.end(), 0);
            break;
        case 'h': set_mode(s, true); break;
        case 'l': set_mode(s, false); break;
        case 'm': sgr(s); break;
        case 'n':
            if (s.value(0) == 5) reply("\033[0n");
            else if (s.value(0) == 6)
                reply("\033[" + std::to_string(row_ - (origin_ ? top_ : 0) + 1) + ";" + std::to_string(col_ + 1) + "R");
            break;
        case 'r': set_region(s.count(0) - 1, s.count(1, rows)); break;
        case 's':
            if (s.nparams == 0) save_cursor();
            break;
        case 'u':
            if (s.nparams == 0) restore_cursor();
            break;
        default:
            break;   // window reports and the like: refused without a reply
    }
}

void Emulator::set_mode(const Sequence& s, bool on) {
    for (int k = 0; k < std::max(s.nparams, 1); ++k) {
        int m = s.value(k, -1);
        if (s.leader != '?') {
            if (m == 4) insert_ = on;
            else if (m == 20) newline_ = on;
            continue;
        }
        switch (m) {
            case 1: cursor_keys_ = on; break;
            case 5:
                if (reverse_video_ != on) grid_.mark_all_dirty();
                reverse_video_ = on;
                break;
            case 6:
                origin_ = on;
                move_to_origin(0, 0);
                break;
            case 7: autowrap_ = on; if (!on) wrap_pending_ = false; break;
            case 25:
                cursor_visible_ = on;
                grid_.row(row_).dirty = true;
                break;
            case 47: case 1047:
                grid_.set_alt(on);
                wrap_pending_ = false;
                break;
            case 1048:
                if (on) save_cursor();
                else restore_cursor();
                break;
            case 1049:
                if (on) {
                    if (grid_.alt_active()) break;
                    save_cursor();
                    grid_.set_alt(true);
                    wrap_pending_ = false;
                } else {
                    if (!grid_.alt_active()) break;
                    grid_.set_alt(false);
                    restore_cursor();
                }
                break;
            case 9: case 1000: case 1002: case 1003: mouse_ = on ? m : 0; break;
            case 2004: bracketed_paste_ = on; break;
            default: break;
        }
    }
}

int Emulator::mode_state(int m, bool dec) const {
    auto st = [](bool b) { return b ? 1 : 2; };
    if (!dec) {
        if (m == 4) return st(insert_);
        if (m == 20) return st(newline_);
        return 0;
    }
    switch (m) {
        case 1: return st(cursor_keys_);
        case 5: return st(reverse_video_);
        case 6: return st(origin_);
        case 7: return st(autowrap_);
        case 25: return st(cursor_visible_);
        case 47: case 1047: case 1049: return st(grid_.alt_active());
        case 9: case 1000: case 1002: case 1003: return st(mouse_ == m);
        case 2004: return st(bracketed_paste_);
        default: return 0;
    }
}

// SGR: semicolon and colon forms of the extended colours; out-of-range
// colours and unknown attributes change nothing.
void Emulator::sgr(const Sequence& s) {
    if (s.nparams == 0) {
        pen_ = Pen{};
        return;
    }
    auto set = [&](uint8_t bit, bool on) { pen_.attrs = static_cast<uint8_t>(on ? pen_.attrs | bit : pen_.attrs & ~bit); };
    for (int k = 0; k < s.nparams;) {
        int p = s.value(k);
        int end = k + 1;   // past this parameter's sub-parameters
        while (end < s.nparams && s.is_sub(end)) ++end;
        switch (p) {
            case 0: pen_ = Pen{}; break;
            case 1: set(AttrBold, true); break;
            case 3: set(AttrItalic, true); break;
            case 4: set(AttrUnderline, end == k + 1 || s.value(k + 1) != 0); break;
            case 5: case 6: set(AttrBlink, true); break;
            case 7: set(AttrReverse, true); break;
            case 9: set(AttrStrike, true); break;
            case 21: set(AttrUnderline, true); break;
            case 22: set(AttrBold, false); break;
            case 23: set(AttrItalic, false); break;
            case 24: set(AttrUnderline, false); break;
            case 25: set(AttrBlink, false); break;
            case 27: set(AttrReverse, false); break;
            case 29: set(AttrStrike, false); break;
            case 39: pen_.fg = kDefaultColor; break;
            case 49: pen_.bg = kDefaultColor; break;
            case 38: case 48: case 58: {
                Color c = kDefaultColor;
                bool ok = false;
                int kind, at;   // where the colour's numbers start
                if (end > k + 1) {   // 38:5:n, 38:2:r:g:b or 38:2:cs:r:g:b
                    kind = s.value(k + 1);
                    at = kind == 2 && end - k >= 6 ? k + 3 : k + 2;
                } else {             // 38;5;n or 38;2;r;g;b
                    kind = s.value(k + 1, -1);
                    at = k + 2;
                    end = kind == 5 ? k + 3 : kind == 2 ? k + 5 : k + 2;
                    end = std::min(end, s.nparams);
                }
                if (kind == 5 && at < end) {
                    int i = s.value(at);
                    ok = i <= 255;
                    c = indexed_color(static_cast<unsigned>(i));
                } else if (kind == 2 && at + 3 <= end) {
                    int r = s.value(at), g = s.value(at + 1), b = s.value(at + 2);
                    ok = r <= 255 && g <= 255 && b <= 255;
                    c = rgb_color(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b));
                }
                if (ok && p == 38) pen_.fg = c;
                else if (ok && p == 48) pen_.bg = c;
                break;
            }
            default:
                if (p >= 30 && p <= 37) pen_.fg = indexed_color(static_cast<unsigned>(p - 30));
                else if (p >= 40 && p <= 47) pen_.bg = indexed_color(static_cast<unsigned>(p - 40));
                else if (p >= 90 && p <= 97) pen_.fg = indexed_color(static_cast<unsigned>(p - 90 + 8));
                else if (p >= 100 && p <= 107) pen_.bg = indexed_color(static_cast<unsigned>(p - 100 + 8));
                break;
        }
        k = std::max(end, k + 1);
    }
}

// DECRQSS: the pen, the margins and the cursor style are answered from our
// own state; anything else gets no answer, and the request's text is never
// part of one.
void Emulator::decrqss(std::string_view what) {
    std::string body;
    if (what == "m") {
        std::string a;
        auto add = [&](const std::string& part) { a += (a.empty() ? "" : ";") + part; };
        if (pen_.attrs & AttrBold) add("1");
        if (pen_.attrs & AttrItalic) add("3");
        if (pen_.attrs & AttrUnderline) add("4");
        if (pen_.attrs & AttrBlink) add("5");
        if (pen_.attrs & AttrReverse) add("7");
        if (pen_.attrs & AttrStrike) add("9");
        auto colour = [&](Color c, int base) {
            if (is_indexed(c)) add(std::to_string(base) + ";5;" + std::to_string(color_index(c)));
            else if (is_rgb(c))
                add(std::to_string(base) + ";2;" + std::to_string(c >> 16 & 0xff) + ";" + std::to_string(c >> 8 & 0xff) +
                    ";" + std::to_string(c & 0xff));
        };
        colour(pen_.fg, 38);
        colour(pen_.bg, 48);
        body = a + "m";
    } else if (what == "r") {
        body = std::to_string(top_ + 1) + ";" + std::to_string(bottom_) + "r";
    } else if (what == " q") {
        body = std::to_string(cursor_style_ ? cursor_style_ : 2) + " q";
    } else {
        return;
    }
    reply("\033P1$r" + body + "\033\\");
}

void Emulator::dcs(const Sequence& s, std::string_view data) {
    if (!s.leader && s.inters() == '$' && s.final == 'q') decrqss(data);
    // Termcap queries, sixels and the rest: not answered.
}

void Emulator::osc(std::string_view) {
    // Titles are not shown; colour, clipboard (OSC 52) and other queries
    // are refused without a reply.
}

// --- replies and keys ---------------------------------------------------------

bool Emulator::reply_well_formed(std::string_view s) {
    size_t i = 0;
    auto digits = [&](std::string_view extra) {
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';' || extra.find(s[i]) != std::string_view::npos))
            ++i;
    };
    while (i < s.size()) {
        if (s.compare(i, 2, "\033[") == 0) {
            i += 2;
            if (i < s.size() && (s[i] == '?' || s[i] == '>')) ++i;
            digits("");
            if (i < s.size() && s[i] == '$') ++i;
            if (i >= s.size() || std::string_view("cnRy").find(s[i]) == std::string_view::npos) return false;
            ++i;
        } else if (s.compare(i, 5, "\033P1$r") == 0) {
            i += 5;
            digits("");
            if (s.compare(i, 1, "m") == 0 || s.compare(i, 1, "r") == 0) ++i;
            else if (s.compare(i, 2, " q") == 0) i += 2;
            else return false;
            if (s.compare(i, 2, "\033\\") != 0) return false;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

std::string Emulator::key(SpecialKey k, unsigned mods) const {
    unsigned m = mods & (KeyModShift | KeyModAlt | KeyModCtrl);
    std::string mod = m ? ";" + std::to_string(m + 1) : "";
    auto cursor = [&](char c) {
        if (m) return "\033[1" + mod + c;
        return std::string(cursor_keys_ ? "\033O" : "\033[") + c;
    };
    auto tilde = [&](int n) { return "\033[" + std::to_string(n) + mod + "~"; };
    auto ss3 = [&](char c) { return m ? "\033[1" + mod + c : std::string("\033O") + c; };
    switch (k) {
        case SpecialKey::Up: return cursor('A');
        case SpecialKey::Down: return cursor('B');
        case SpecialKey::Right: return cursor('C');
        case SpecialKey::Left: return cursor('D');
        case SpecialKey::Home: return cursor('H');
        case SpecialKey::End: return cursor('F');
        case SpecialKey::Insert: return tilde(2);
        case SpecialKey::Delete: return tilde(3);
        case SpecialKey::PageUp: return tilde(5);
        case SpecialKey::PageDown: return tilde(6);
        case SpecialKey::F1: return ss3('P');
        case SpecialKey::F2: return ss3('Q');
        case SpecialKey::F3: return ss3('R');
        case SpecialKey::F4: return ss3('S');
        case SpecialKey::F5: return tilde(15);
        case SpecialKey::F6: return tilde(17);
        case SpecialKey::F7: return tilde(18);
        case SpecialKey::F8: return tilde(19);
        case SpecialKey::F9: return tilde(20);
        case SpecialKey::F10: return tilde(21);
        case SpecialKey::F11: return tilde(23);
        case SpecialKey::F12: return tilde(24);
    }
    return {};
}

std::string Emulator::paste_start() const { return bracketed_paste_ ? "\033[200~" : ""; }
std::string Emulator::paste_end() const { return bracketed_paste_ ? "\033[201~" : ""; }

// --- size and clearing ----------------------------------------------------------

void Emulator::resize(int rows, int cols) {
    rows = clamp_rows(rows);
    cols = clamp_cols(cols);
    if (rows == grid_.rows() && cols == grid_.cols()) return;
    int old_cols = grid_.cols();
    int delta = 0;
    grid_.resize(rows, cols, row_, &delta);
    row_ = std::clamp(row_ + delta, 0, rows - 1);
    col_ = std::min(col_, cols - 1);
    wrap_pending_ = false;
    top_ = 0;
    bottom_ = rows;
    tabs_.resize(static_cast<size_t>(cols));
    if (cols > old_cols) reset_tabs(old_cols);
}

void Emulator::clear_screen() {
    tok_.reset();
    grid_.clear_screen();
    move_to(0, 0);
}

}  // namespace term
