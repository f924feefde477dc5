// The terminal's cell grid: the screen as a ring of rows (a line feed at the
// bottom rotates the ring; no row is copied), a scrollback of the rows that
// left the top, and an alternate screen without scrollback. Rows carry a wrap
// flag, so the logical lines that auto-wrap split can be joined again, and a
// dirty flag for the view.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace term {

// A colour as the application chose it: the default, one of 256 palette
// entries, or 24-bit RGB. Bits 24 and 25 say which; a cell's colours carry
// more of its look in the bits above (see FgStyle and BgStyle).
using Color = uint32_t;
constexpr Color kColorMask = 0x03ffffffu;
constexpr Color kDefaultColor = 0;
constexpr Color indexed_color(unsigned i) {
    return 0x01000000u | (i & 0xffu);
}
constexpr Color rgb_color(unsigned r, unsigned g, unsigned b) {
    return 0x02000000u | (r & 0xffu) << 16 | (g & 0xffu) << 8 | (b & 0xffu);
}
constexpr bool is_default(Color c) {
    return (c >> 24 & 3u) == 0;
}
constexpr bool is_indexed(Color c) {
    return (c >> 24 & 3u) == 1;
}
constexpr bool is_rgb(Color c) {
    return (c >> 24 & 3u) == 2;
}
constexpr Color color_of(Color c) {
    return c & kColorMask;
}

// The rest of a cell's look rides in the top bits of its colours, so text
// is written with the pen's three words as they are: in the foreground
// faint, concealed, overlined, protected from selective erase (DECSCA)
// and "the underline has a colour of its own" (the row's underline colours
// hold it); in the background the underline's style.
enum FgStyle : uint32_t {
    FgFaint = 1u << 26,
    FgConceal = 1u << 27,
    FgOverline = 1u << 28,
    FgProtected = 1u << 29,
    FgUnderlineColor = 1u << 30,
};
enum class Underline : uint32_t { Single, Double, Curly, Dotted, Dashed };
constexpr int kUnderlineShift = 26;
constexpr Color kUnderlineMask = 7u << kUnderlineShift;
constexpr Underline underline_of(Color bg) {
    return static_cast<Underline>((bg & kUnderlineMask) >> kUnderlineShift);
}

// How a row is drawn: the normal size, or each character twice as wide
// (DECDWL), or twice as wide and high, this row showing the top or the
// bottom half (DECDHL).
enum class LineSize : uint8_t { Normal, DoubleWidth, DoubleTop, DoubleBottom };
constexpr unsigned color_index(Color c) {
    return c & 0xffu;
}

enum CellAttr : uint8_t {
    AttrBold = 1,
    AttrUnderline = 2,
    AttrItalic = 4,
    AttrReverse = 8,
    AttrBlink = 16,
    AttrStrike = 32,
    AttrLink = 64,    // the cell is text of a hyperlink: the row's links hold its id
    AttrMarks = 128,  // the row holds combining marks for this cell
};

// What new glyphs are drawn with.
struct Pen {
    Color fg = kDefaultColor, bg = kDefaultColor;
    uint8_t attrs = 0;
    Color underline = kDefaultColor;  // SGR 58; FgUnderlineColor says it is set
};

// Twelve bytes: the code point, the width and the attributes share a word
// (the scrollback holds ten thousand rows of these).
struct Cell {
    Cell() = default;
    constexpr Cell(char32_t c, Color f, Color b, unsigned w, unsigned a)
        : ch(c), width(w), attrs(a), fg(f), bg(b) {}

    char32_t ch : 21 = 0;    // 0: blank, never written or erased
    unsigned width : 3 = 1;  // 2: left half of a wide character, 0: its right half
    unsigned attrs : 8 = 0;
    Color fg = kDefaultColor, bg = kDefaultColor;
    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 12);

// A cell's first word: the code point in its low 21 bits, the width and
// the attributes above. Text runs write cells as this word with the code
// point or'ed in; the grid's tests check the layout in every build, as
// clang cannot bit_cast bit-fields in a constant expression.
inline uint32_t cell_first_word(const Cell& cell) {
    return std::bit_cast<std::array<uint32_t, 3>>(cell)[0];
}
// The same word for a cell of this width and these attributes with no
// character yet, made by arithmetic: a Cell built field by field and read
// back whole stalls the load until the byte stores have landed.
constexpr uint32_t cell_look_word(unsigned width, unsigned attrs) {
    return (width & 7u) << 21 | (attrs & 0xffu) << 24;
}
#if !defined(__clang__)
static_assert(std::bit_cast<std::array<uint32_t, 3>>(Cell{0x41, 0, 0, 0, 0})[0] == 0x41);
static_assert(std::bit_cast<std::array<uint32_t, 3>>(Cell{0x41, 0, 0, 2, 0x81})[0] ==
              (cell_look_word(2, 0x81) | 0x41));
#endif

// A decoded code point as a cell keeps it: past Unicode (five- and six-byte
// UTF-8) it shows as U+FFFD.
constexpr char32_t cell_char(uint32_t c) {
    return c > 0x10ffff ? 0xfffd : c;
}

// The combining marks of a row's cells flagged AttrMarks, one table a row:
// each marked cell is a header word (above the code points: its column and
// how many marks follow) and then its marks, so a mark costs its four bytes
// and a marked cell one word more, wherever the row is kept.
class MarkTable {
public:
    bool empty() const { return words_.empty(); }
    // The marks of the cell at col, empty for none.
    std::u32string_view at(int col) const;
    // Replaces the cell's marks (none: removes them). The table is in
    // column order, so two rows with the same marks have equal tables.
    void set(int col, std::u32string_view marks);
    void drop(int from, int to);  // the cells of columns [from, to)
    void clear() {
        words_.clear();
        last_ = 0;
    }
    // f(col, marks) for each marked cell, left to right.
    template <typename F>
    void each(F f) const {
        for (size_t i = 0; i < words_.size(); i += 1 + count(words_[i]))
            f(col(words_[i]), std::u32string_view(words_.data() + i + 1, count(words_[i])));
    }
    // What the table holds on the heap.
    size_t bytes() const { return words_.capacity() * sizeof(char32_t); }
    void shrink() { words_.shrink_to_fit(); }
    bool operator==(const MarkTable& o) const { return words_ == o.words_; }

private:
    static constexpr char32_t kHeader = 0x80000000u;
    static int col(char32_t h) { return static_cast<int>(h & 0xffffu); }
    static size_t count(char32_t h) { return (h >> 16) & 0x7fffu; }
    size_t find(int col) const;  // the header's index, or where it would go
    void find_last();
    std::vector<char32_t> words_;
    // The last cell's header: marks come mostly to the newest glyph, the
    // rightmost, so that one is found without a walk.
    size_t last_ = 0;
};

struct Row {
    std::vector<Cell> cells;
    // Combining marks of the cells flagged AttrMarks. Rare, so a side
    // table keeps Cell small.
    MarkTable marks;
    // Hyperlink ids by column, for the cells flagged AttrLink; empty in a
    // row that never held a link. A cell written without the flag is no
    // link whatever id is left here, so plain text never looks at it.
    std::vector<uint32_t> links;
    // Underline colours by column, for the cells flagged FgUnderlineColor;
    // empty in a row that never held one.
    std::vector<Color> underlines;
    // Cells from here to the end are plain blanks (default colours), so
    // blanking or saving a row costs what was written, not the width.
    int extent = 0;
    bool wrapped = false;  // the line goes on in the next row (auto-wrap)
    bool dirty = true;
    // No cell is part of a wide character or carries marks (false: maybe),
    // so plain text may be written without looking at what it covers.
    bool simple = true;
    LineSize size = LineSize::Normal;

    std::u32string_view marks_at(int col) const { return marks.at(col); }  // empty: none
    void set_marks(int col, std::u32string_view m) { marks.set(col, m); }
    void drop_marks(int from, int to) { marks.drop(from, to); }  // columns [from, to)
    // The hyperlink id of the cell at col, 0 for none.
    uint32_t link_at(int col) const {
        return col >= 0 && static_cast<size_t>(col) < links.size() &&
                       (cells[static_cast<size_t>(col)].attrs & AttrLink)
                   ? links[static_cast<size_t>(col)]
                   : 0;
    }
    void set_link(int from, int to, uint32_t id);  // columns [from, to)
    Color underline_at(int col) const {
        return col >= 0 && static_cast<size_t>(col) < underlines.size() &&
                       (cells[static_cast<size_t>(col)].fg & FgUnderlineColor)
                   ? underlines[static_cast<size_t>(col)]
                   : kDefaultColor;
    }
    void set_underline(int from, int to, Color c);  // columns [from, to)
    // Cells [from, to) as UTF-8; continuation halves skipped, blanks as
    // spaces. Columns past the row's end are ignored.
    std::string text(int from, int to) const;
    // Cells up to the last one written (blanks at the end cut).
    int used() const;
};

class Grid {
public:
    static constexpr int kScrollbackRows = 10000;
    // What the scrollback's rows may hold in all (their cells, marks and
    // links as stored, and each row's own record); past it, as past the
    // row limit, the oldest rows leave.
    static constexpr size_t kScrollbackBytes = size_t{64} << 20;

    Grid(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // A row of the active screen, 0 = top.
    Row& row(int r) {
        Buffer& b = screens_[active_screen_];
        int i = b.top + r;
        if (i >= rows_) i -= rows_;
        return b.rows[static_cast<size_t>(i)];
    }
    const Row& row(int r) const { return const_cast<Grid*>(this)->row(r); }

    bool alt_active() const { return active_screen_ != 0; }
    // Entering clears the alternate screen; leaving shows the primary again.
    void set_alt(bool on);

    // Glyph at (r, c): zero-terminated code points, the base then its
    // combining marks.
    void put(int r, int c, const uint32_t* chars, int width, const Pen& pen) {
        // The common glyph: narrow, no marks, over a narrow cell.
        if (r >= 0 && r < rows_ && c >= 0 && c < cols_ && width <= 1 && chars[0] && !chars[1]) {
            Row& row = this->row(r);
            Cell& cell = row.cells[static_cast<size_t>(c)];
            if (cell.width == 1 && !(cell.attrs & AttrMarks)) {
                cell = Cell{cell_char(chars[0]), pen.fg, pen.bg, 1, pen.attrs};
                if (c >= row.extent) row.extent = c + 1;
                row.dirty = true;
                return;
            }
        }
        put_slow(r, c, chars, width, pen);
    }
    // count copies of one glyph (no marks) from column c on, as that many
    // put()s would leave them; they must fit on the row.
    void put_run(int r, int c, int count, char32_t ch, int width, const Pen& pen);
    // Row r holds what put_run(r, 0, count, ...) leaves on a blank row of
    // the pen's background: those glyphs, blanks after them, no marks.
    bool holds_run(int r, int count, char32_t ch, int width, const Pen& pen) const;
    // Every cell of the active screen this one (narrow, no marks, no link);
    // the wrap flags stay.
    void fill_screen(const Cell& cell);
    // Blank cells [c0, c1) of row r with the given background.
    void erase(int r, int c0, int c1, Color bg);
    // Screen row r goes into the scrollback times times over, as if that
    // many copies of it had scrolled off the top (with the wrap flag given);
    // the screen stays as it is.
    void repeat_to_scrollback(int r, long times, bool wrapped);
    // Full-width region [top, bottom) moves up (lines leave at the top) or
    // down by n rows; the rows coming in are blank. On the primary screen a
    // region that starts at the top row hands its leaving rows to the
    // scrollback (unless to_scrollback is false: deleted lines are not
    // kept); the whole screen scrolling up just rotates the ring.
    void scroll_up(int top, int bottom, int n, Color bg, bool to_scrollback = true);
    void scroll_down(int top, int bottom, int n, Color bg);
    // Cells of rows [r0, r1) and columns [c0, c1) copied from the same-sized
    // rectangle at (sr0, sc0); overlap is allowed.
    void move_rect(int r0, int r1, int c0, int c1, int sr0, int sc0);
    // New size. Shrinking drops blank rows below the cursor first, then hands
    // the top rows to the scrollback; growing takes rows back from it. The
    // cursor row moves by *row_delta.
    void resize(int rows, int cols, int cursor_row, int* row_delta);

    void clear_screen();  // the active screen, all blank
    void clear_scrollback();
    // Times the screen was wiped whole or the other screen shown: a
    // selection made before shows text that is gone, even where the new
    // text happens to read the same.
    unsigned long clears() const { return clears_; }
    void note_cleared() { ++clears_; }

    // Scrollback of the primary screen, 0 = oldest. The row stays valid
    // until the scrollback changes or many other rows were asked for.
    int scrollback_size() const { return scrollback_count_; }
    size_t scrollback_bytes() const { return scrollback_bytes_; }
    size_t scrollback_budget() const { return scrollback_budget_; }
    void set_scrollback_budget(size_t bytes);  // oldest rows leave at once if over
    const Row& scrollback(int i) const;
    // Rows that ever went into the scrollback: gives lines a number that
    // stays with them while the screen scrolls (screen row r is line
    // pushed() + r; the oldest kept line is pushed() - scrollback_size()).
    long pushed() const { return pushed_; }
    // A copy of r's written cells into the scrollback, as a scroll pushes a
    // row that leaves the top of the screen.
    void push_to_scrollback(const Row& r) { push_scrollback(r); }
    const Row* line(long n) const;
    // Row r of what shows when the view is scrolled back by offset rows.
    const Row* view_row(int r, int offset) const { return line(pushed_ - offset + r); }

    // The view repaints dirty rows, or everything once rows moved.
    bool all_dirty() const { return all_dirty_; }
    void mark_all_dirty() { all_dirty_ = true; }
    void clear_dirty();

private:
    struct Buffer {
        std::vector<Row> rows;
        int top = 0;  // ring index of screen row 0
    };
    void put_slow(int r, int c, const uint32_t* chars, int width, const Pen& pen);
    void blank_row(Row& r, Color bg) const;
    // A copy of r's written cells goes into the scrollback; r is unchanged.
    // Copying keeps the screen rows' storage (and the cache) in place.
    void push_scrollback(const Row& r);
    // A row as the scrollback keeps it: most rows are text of one look
    // (narrow, unmarked, one pen, Latin-1), kept as a byte a cell; most of
    // the rest are of one pair of colours (wide characters, marks and
    // attributes allowed, no links), kept as each cell's first word; the
    // rest whole. A row of bytes that are all one cell keeps that cell
    // alone (rules, and what a repeat writes).
    enum class Packing : uint8_t { Whole, Bytes, Words, Same };
    struct Stored {
        Row row;            // whole rows; Bytes: only the wrap flag; Words: that, the marks, simple
        std::string chars;  // Bytes: the cells' characters; Words: their first words
        Cell look;          // Bytes: what every cell shares but its character; Words: the colours;
                            // Same: the cell (the row's extent says how many)
        Packing packing = Packing::Whole;
        uint32_t bytes = 0;  // what it counts for in the scrollback's budget
    };
    static size_t stored_bytes(const Stored& s);
    // The slot's bytes counted again after it changed; then the oldest rows
    // leave while the scrollback is over its budget (the newest stays).
    void account(Stored& s);
    void trim_to_budget();
    void pack(const Row& r, int n, Stored& dst);
    Stored& next_scrollback_slot();  // counts the row pushed
    static void copy_stored(const Stored& src, Stored& dst);
    std::string pack_chars_;            // pack()'s scratch
    std::vector<uint32_t> pack_words_;  // pack()'s scratch
    Row unpack(const Stored& s) const;
    void resize_buffer(Buffer& b, bool active, int rows, int cols, int cursor_row, int* delta);

    int rows_, cols_;
    Buffer screens_[2];
    int active_screen_ = 0;
    std::vector<Stored>
        scrollback_;  // ring of kScrollbackRows, filled lazily; rows cut to their extent
    int scrollback_head_ = 0, scrollback_count_ = 0;
    size_t scrollback_bytes_ = 0, scrollback_budget_ = kScrollbackBytes;
    // Packed rows asked for, unpacked: a few dozen by line number.
    static constexpr int kUnpacked = 64;
    mutable Row unpacked_[kUnpacked];
    mutable long unpacked_line_[kUnpacked];
    void forget_unpacked() const;
    // What holds_run() compares a row with, and what it was made for.
    mutable std::vector<Cell> run_cells_;
    mutable Cell run_look_;
    mutable int run_count_ = -1;
    long pushed_ = 0;
    unsigned long clears_ = 0;
    bool all_dirty_ = true;
};

// Code point to UTF-8, appended.
void append_utf8(std::string& out, char32_t c);

// n cells of one look: first word (cell_look_word with the character),
// colours. Four cells are six 8-byte stores of three values kept in
// registers; std::fill stores field by field, and copying from a Cell
// reloads it for every cell (the cells might overlap it) or stalls on a
// pattern built in memory.
inline void fill_cells(Cell* p, size_t n, uint32_t first, Color fg, Color bg) {
    static_assert(sizeof(Cell) == 12 && std::endian::native == std::endian::little);
    const uint64_t x = first | uint64_t{fg} << 32, y = bg | uint64_t{first} << 32,
                   z = fg | uint64_t{bg} << 32;
    auto* out = reinterpret_cast<unsigned char*>(p);
    size_t i = 0;
    for (; i + 4 <= n; i += 4, out += 4 * sizeof(Cell)) {
        __builtin_memcpy(out, &x, 8);
        __builtin_memcpy(out + 8, &y, 8);
        __builtin_memcpy(out + 16, &z, 8);
        __builtin_memcpy(out + 24, &x, 8);
        __builtin_memcpy(out + 32, &y, 8);
        __builtin_memcpy(out + 40, &z, 8);
    }
    for (; i < n; ++i, out += sizeof(Cell)) {
        __builtin_memcpy(out, &x, 8);
        __builtin_memcpy(out + 8, &bg, 4);
    }
}

}  // namespace term
