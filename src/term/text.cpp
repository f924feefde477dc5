// The text path: what the application prints goes into the grid, runs of
// plain ASCII straight into a row's cells, everything else one character
// at a time through character sets, insert mode, widths and marks.
#include <algorithm>
#include <cstring>

#include "term/emulator.h"
#include "term/width.h"

namespace term {

char32_t Emulator::map_charset(char32_t c) {
    int set = charset_in_gl_;
    if (single_shift_to_) {
        set = single_shift_to_;
        single_shift_to_ = 0;
    }
    switch (charsets_[set]) {
        case Ascii:
            return c;
        case British:
            return c == '#' ? U'\u00a3' : c;
        case DecGraphics:
            if (c >= 0x5f && c <= 0x7e) {
                static const char16_t table[] = {
                    0x00a0, 0x25c6, 0x2592, 0x2409, 0x240c, 0x240d, 0x240a, 0x00b0,
                    0x00b1, 0x2424, 0x240b, 0x2518, 0x2510, 0x250c, 0x2514, 0x253c,
                    0x23ba, 0x23bb, 0x2500, 0x23bc, 0x23bd, 0x251c, 0x2524, 0x2534,
                    0x252c, 0x2502, 0x2264, 0x2265, 0x03c0, 0x2260, 0x00a3, 0x00b7,
                };
                return table[c - 0x5f];
            }
            return c;
    }
    return c;
}

void Emulator::wrap_line() {
    grid_.row(cursor_row_).wrapped = true;
    index();
    carriage_return();
}

// One character through the general path: character sets, insert mode,
// wide characters, combining marks, the pending wrap.
void Emulator::put_char(char32_t c) {
    if (c < 0x80)
        c = map_charset(c);
    else
        single_shift_to_ = 0;
    int w = c < 0x300 ? 1 : char_width(c);
    if (w == 0) {
        add_mark(c);
        return;
    }
    if (wrap_pending_ && modes_.autowrap) wrap_line();
    int cols = right_edge(grid_.row(cursor_row_));
    if (w == 2 && cursor_col_ >= cols - 1) {
        // A wide character that does not fit goes whole to the next row.
        if (modes_.autowrap)
            wrap_line();
        else
            cursor_col_ = cols - 2;
    }
    if (modes_.insert) insert_chars(w);
    uint32_t chars[2] = {static_cast<uint32_t>(c), 0};
    grid_.put(cursor_row_, cursor_col_, chars, w, pen_);
    if (link_) grid_.row(cursor_row_).set_link(cursor_col_, cursor_col_ + w, link_);
    if (pen_.fg & FgUnderlineColor)
        grid_.row(cursor_row_).set_underline(cursor_col_, cursor_col_ + w, pen_.underline);
    last_char_ = c;
    cursor_col_ += w;
    if (cursor_col_ >= cols) {
        cursor_col_ = cols - 1;
        wrap_pending_ = modes_.autowrap;
    }
}

// A zero-width character joins the character before the cursor (a few at
// most: the rest are dropped, so no cell grows without bound).
void Emulator::add_mark(char32_t c) {
    int col = wrap_pending_ ? cursor_col_ : cursor_col_ - 1;
    if (col < 0) return;
    Row& row = grid_.row(cursor_row_);
    if (row.cells[static_cast<size_t>(col)].width == 0 && col > 0) --col;
    Cell& cell = row.cells[static_cast<size_t>(col)];
    if (cell.ch == 0) return;
    std::u32string m(row.marks_at(col));
    if (m.size() >= 7) return;
    m += c;
    row.set_marks(col, m);
    cell.attrs |= AttrMarks;
    row.simple = false;
    row.dirty = true;
}

static char32_t code_of(char c) {
    return static_cast<unsigned char>(c);
}
static char32_t code_of(char32_t c) {
    return c;
}

// Each character in insert mode shifts the rest of the row: the glyphs of
// the run that fit on the row get their room in one shift instead, then go
// in as over blanks (the same cells as one at a time, at the cost of one).
template <typename Ch>
size_t Emulator::insert_run(const Ch* p, size_t n) {
    const char32_t first = code_of(p[0]);
    if (first >= 0x300 && char_width(first) == 0) {
        put_char(first);  // a mark: joins the glyph before
        return 1;
    }
    const int cols = grid_.cols();
    if (wrap_pending_ && modes_.autowrap) wrap_line();
    if (grid_.row(cursor_row_).size != LineSize::Normal) {  // half as many columns
        put_char(first);
        return 1;
    }
    const int room = cols - cursor_col_;
    int cells = 0;
    size_t i = 0;
    for (; i < n; ++i) {
        const char32_t c = code_of(p[i]);
        const int w = c < 0x300 ? 1 : char_width(c);  // the character sets map only to narrow
        if (w == 0) continue;
        if (cells + w > room || (w == 2 && cursor_col_ + cells == cols - 1)) break;
        cells += w;
    }
    if (i == 0) {
        put_char(first);
        return 1;
    }
    insert_chars(cells);
    modes_.insert = false;
    for (size_t k = 0; k < i; ++k) put_char(code_of(p[k]));
    modes_.insert = true;
    return i;
}

// REP: the last graphic character n times more, as printing it n times
// would leave the screen, the cursor and the scrollback. The glyphs go in a
// row at a time; and once the cursor's row has stayed where it is for as
// many new rows as the scrolling region has (every row the repeat can reach
// now holds only its glyphs), each further row would leave the screen as it
// is and only scroll another copy of the same row into the scrollback: those
// rows go there as copies.
void Emulator::repeat_last(long n) {
    if (!last_char_ || n <= 0) return;
    const char32_t c = last_char_;
    put_char(c);  // through the character sets, as any character
    --n;
    const char32_t m = last_char_;
    const int w = m < 0x300 ? 1 : char_width(m);
    if (!text_runs_) {
        repeat_by_char(c, n);
        return;
    }
    // Between left and right margins the repeat takes the general path.
    if ((w != 1 && w != 2) || modes_.lr_margins) {
        for (; n > 0; --n) put_char(c);
        return;
    }
    const int cols = grid_.cols();
    const long per_row = cols / w;
    long still = 0;  // new rows in a row that left the cursor's row where it was
    bool looked = false;
    while (n > 0) {
        if (!modes_.autowrap && cursor_col_ + w >= cols) {
            put_char(c);  // over the same cells however often
            return;
        }
        if (wrap_pending_ || (w == 2 && cursor_col_ == cols - 1)) {
            const bool scrolls = cursor_row_ == region_bottom_ - 1;
            const int height = region_bottom_ - region_top_;
            if (scrolls && !looked && !link_ && n > per_row && still < height) {
                // A repeat after a repeat: the region may hold only its rows
                // already (the last one not yet wrapped).
                looked = true;
                bool same = !grid_.row(cursor_row_).wrapped;
                for (int r = region_top_; same && r < region_bottom_; ++r)
                    same = (r == cursor_row_ || grid_.row(r).wrapped) &&
                           grid_.holds_run(r, static_cast<int>(per_row), m, w, pen_);
                if (same) still = height;
            }
            if (still >= (scrolls ? height : 2)) {
                // Whole rows that change nothing on the screen.
                const long skip = (n - 1) / per_row;
                if (scrolls && region_top_ == 0) grid_.repeat_to_scrollback(0, skip, true);
                n -= skip * per_row;
            }
            const int before = cursor_row_;
            wrap_line();
            still = cursor_row_ == before ? still + 1 : 0;
        }
        if (grid_.row(cursor_row_).size != LineSize::Normal) {  // half as many columns
            for (; n > 0; --n) put_char(c);
            return;
        }
        const int k = static_cast<int>(std::min<long>(n, (cols - cursor_col_) / w));
        if (modes_.insert) insert_chars(k * w);
        grid_.put_run(cursor_row_, cursor_col_, k, m, w, pen_);
        if (link_) grid_.row(cursor_row_).set_link(cursor_col_, cursor_col_ + k * w, link_);
        if (pen_.fg & FgUnderlineColor)
            grid_.row(cursor_row_).set_underline(cursor_col_, cursor_col_ + k * w, pen_.underline);
        cursor_col_ += k * w;
        n -= k;
        if (cursor_col_ >= cols) {
            cursor_col_ = cols - 1;
            wrap_pending_ = modes_.autowrap;
        }
    }
}

namespace {

// Everything in a row that what is written next may depend on.
bool same_state(const Row& a, const Row& b) {
    return a.cells == b.cells && a.marks == b.marks && a.links == b.links &&
           a.underlines == b.underlines && a.extent == b.extent && a.wrapped == b.wrapped &&
           a.simple == b.simple && a.size == b.size;
}

}  // namespace

// The repeat without runs: n characters put one at a time, each as any
// other, with one exception that changes nothing in what it leaves. The
// same character put from the same state does the same, so when the cursor
// is back where it was with every row of the screen as it was then, each
// further span of that many characters would bring the screen back again
// and push into the scrollback what the last span pushed: when that is one
// row, or none, the spans go as those pushes alone. Where the cursor was is
// taken anew when it comes to another row, moves left (a new line at the
// bottom) or stays put (at the right edge without auto-wrap).
void Emulator::repeat_by_char(char32_t c, long n) {
    std::vector<Row> seen;
    int row = -1, col = -1, last_row = -1, last_col = -1;
    bool pending = false, last_pending = false;
    long at = 0, pushed_at = 0;
    for (long i = 0; i < n; ++i) {
        put_char(c);
        const bool back = cursor_row_ == row && cursor_col_ == col && wrap_pending_ == pending;
        if (back && n - i > i - at) {
            bool same = static_cast<int>(seen.size()) == grid_.rows();
            for (int r = 0; same && r < grid_.rows(); ++r)
                same = same_state(grid_.row(r), seen[static_cast<size_t>(r)]);
            const long span = i - at, pushes = grid_.pushed() - pushed_at;
            if (same && pushes <= 1 && (pushes == 0 || grid_.scrollback_size() > 0)) {
                const long spans = (n - 1 - i) / span;
                if (pushes == 1) {
                    const Row last = grid_.scrollback(grid_.scrollback_size() - 1);
                    for (long k = 0; k < spans; ++k) grid_.push_to_scrollback(last);
                }
                i += spans * span;
                row = last_row = -1;  // the rest, less than a span, one at a time
                continue;
            }
        }
        const bool stayed =
            cursor_row_ == last_row && cursor_col_ == last_col && wrap_pending_ == last_pending;
        if (back || stayed || cursor_row_ != row || cursor_col_ < last_col) {
            row = cursor_row_;
            col = cursor_col_;
            pending = wrap_pending_;
            at = i;
            pushed_at = grid_.pushed();
            seen.assign(static_cast<size_t>(grid_.rows()), Row{});
            for (int r = 0; r < grid_.rows(); ++r) seen[static_cast<size_t>(r)] = grid_.row(r);
        }
        last_row = cursor_row_;
        last_col = cursor_col_;
        last_pending = wrap_pending_;
    }
}

// Past ASCII in the usual modes: narrow and wide characters over cells
// that are not part of a wide character and carry no marks are written
// here; marks, a wide character at the row's end and cells that need
// mending take the general path. Character sets never map these.
void Emulator::text(const char32_t* p, size_t n) {
    // Insert mode between left and right margins takes the general path.
    if (text_runs_ && modes_.insert && !modes_.lr_margins) {
        for (size_t k = 0; k < n; k += insert_run(p + k, n - k)) {
        }
        return;
    }
    if (!text_runs_ || modes_.insert || !modes_.autowrap || link_ || (pen_.fg & FgUnderlineColor)) {
        for (size_t i = 0; i < n; ++i) put_char(p[i]);
        return;
    }
    single_shift_to_ = 0;
    const uint32_t narrow = cell_look_word(1, pen_.attrs);
    const uint32_t wide = cell_look_word(2, pen_.attrs);
    const uint32_t right = cell_look_word(0, pen_.attrs);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p[i];
        const int w = c < 0x300 ? 1 : char_width(c);
        if (w == 0 || (w == 2 && (wrap_pending_ || cursor_col_ >= grid_.cols() - 1))) {
            put_char(c);
            continue;
        }
        if (wrap_pending_) wrap_line();
        Row& row = grid_.row(cursor_row_);
        const int cols = right_edge(row);
        if (w == 2 && cursor_col_ >= cols - 1) {
            put_char(c);
            continue;
        }
        Cell* at = row.cells.data() + cursor_col_;
        if (!row.simple && (at[0].width != 1 || (at[0].attrs & AttrMarks) ||
                            (w == 2 && (at[1].width != 1 || (at[1].attrs & AttrMarks))))) {
            put_char(c);
            continue;
        }
        const uint32_t first[2] = {(w == 2 ? wide : narrow) | static_cast<uint32_t>(cell_char(c)),
                                   right};
        for (int k = 0; k < w; ++k) {
            const uint32_t words[3] = {first[k], pen_.fg, pen_.bg};
            std::memcpy(static_cast<void*>(at + k), words, sizeof words);
        }
        if (w == 2) row.simple = false;
        last_char_ = c;
        cursor_col_ += w;
        if (cursor_col_ > row.extent) row.extent = cursor_col_;
        row.dirty = true;
        if (cursor_col_ >= cols) {
            cursor_col_ = cols - 1;
            wrap_pending_ = true;
        }
    }
}

// Printable ASCII in the usual modes goes into the row's cells directly,
// as much of the run as fits on the row at once. The text of a hyperlink
// is short and takes the general path, which records the link.
void Emulator::text_ascii(const char* p, size_t n) {
    if (text_runs_ && modes_.insert && !modes_.lr_margins) {
        for (size_t k = 0; k < n; k += insert_run(p + k, n - k)) {
        }
        return;
    }
    if (!text_runs_ || charsets_[charset_in_gl_] != Ascii || single_shift_to_ || modes_.insert ||
        !modes_.autowrap || link_ || (pen_.fg & FgUnderlineColor)) {
        for (size_t i = 0; i < n; ++i) put_char(static_cast<unsigned char>(p[i]));
        return;
    }
    const uint32_t look_word = cell_look_word(1, pen_.attrs);
    const Color fg = pen_.fg, bg = pen_.bg;
    while (n > 0) {
        if (wrap_pending_) wrap_line();
        Row& row = grid_.row(cursor_row_);
        // The margins are looked at once a row, not once a character.
        const int cols = right_edge(row);
        size_t k = std::min(n, static_cast<size_t>(cols - cursor_col_));
        if (!row.simple) {
            // Wide characters or marks somewhere in the row: the narrow
            // unmarked cells ahead take the run as they are; the first cell
            // that is part of a wide character or has marks goes through
            // put(), which mends what it covers.
            size_t plain = 0;
            const Cell* at = row.cells.data() + cursor_col_;
            while (plain < k && at[plain].width == 1 && !(at[plain].attrs & AttrMarks)) ++plain;
            if (plain == 0) {
                put_char(static_cast<unsigned char>(*p));
                ++p;
                --n;
                continue;
            }
            k = plain;
        }
        // A cell's first word is its character or'ed into the look's.
        char* cells = reinterpret_cast<char*>(row.cells.data() + cursor_col_);
        for (size_t i = 0; i < k; ++i) {
            uint32_t w[3] = {look_word | static_cast<unsigned char>(p[i]), fg, bg};
            std::memcpy(cells + i * sizeof(Cell), w, sizeof w);
        }
        last_char_ = static_cast<unsigned char>(p[k - 1]);
        cursor_col_ += static_cast<int>(k);
        if (cursor_col_ > row.extent) row.extent = cursor_col_;
        row.dirty = true;
        p += k;
        n -= k;
        if (cursor_col_ >= cols) {
            cursor_col_ = cols - 1;
            wrap_pending_ = true;
        }
    }
}

}  // namespace term
