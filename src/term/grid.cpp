/*
 * Holds the cells of the primary and alternate screens, each a ring of rows, and the scrollback, a
 * ring of rows in packed form. A row that leaves the top of the primary screen is trimmed, packed
 * and counted against a byte budget; reading it back unpacks it into a small cache keyed by line
 * number. The counter pushed_ ties the two together: lines below it are history, and the screen
 * starts at it. Combining marks, links and underline colours sit in side tables by column, so code
 * that moves or clears cells has to look after those too. Writers also mend wide characters they
 * cut in half, keep extent at or past the last cell that is not a default blank, and set the dirty
 * flags.
 */
#include "term/grid.h"

#include <algorithm>
#include <cstring>

namespace term {

void append_utf8(std::string& out, char32_t c) {
    // Surrogates and values above U+10FFFF have no valid UTF-8 form, so U+FFFD is written for
    // them.
    if (c >= 0xd800 && (c < 0xe000 || c > 0x10ffff)) c = 0xfffd;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9, for example: 0xe9 >> 6 is 3, giving 0xc3, and the low six bits 0x29 give 0xa9.
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// --- Row -------------------------------------------------------------------

void MarkTable::find_last() {
    // Entries lie in column order, each a header word followed by its marks. As their lengths
    // differ, the last header can only be found by walking from the front. An empty table leaves
    // last_ at 0.
    last_ = 0;
    for (size_t i = 0; i < words_.size(); i += 1 + count(words_[i])) last_ = i;
}

// Gives the entry for column c or, without one, the place where it would go: the first entry past
// c, or the end. The last entry is tested first, so filling a row from left to right needs no
// walk.
size_t MarkTable::find(int c) const {
    if (words_.empty()) return 0;
    if (col(words_[last_]) < c) return words_.size();
    if (col(words_[last_]) == c) return last_;
    size_t i = 0;
    while (i < words_.size() && col(words_[i]) < c) i += 1 + count(words_[i]);
    return i;
}

// The view points into the table itself, so it holds only until the next change to the table.
std::u32string_view MarkTable::at(int c) const {
    const size_t i = find(c);
    if (i == words_.size() || col(words_[i]) != c) return {};
    return {words_.data() + i + 1, count(words_[i])};
}

// Inserts, replaces or, for an empty m, removes the marks of one column, keeping column order. m
// must not view this same table, as its words may move during the insertion.
void MarkTable::set(int c, std::u32string_view m) {
    if (c < 0 || c > 0xffff) return;  // no cell's column
    // The header has 15 bits for the length and 16 for the column; a longer string is cut rather
    // than allowed to spill into the flag bit.
    m = m.substr(0, 0x7fff);
    const size_t i = find(c);
    const char32_t header =
        kHeader | static_cast<char32_t>(m.size()) << 16 | static_cast<char32_t>(c & 0xffff);
    if (i == words_.size() || col(words_[i]) != c) {
        if (m.empty()) return;
        // A new entry at the end becomes the last one; an entry put in earlier pushes the last
        // header along by its own header and marks.
        if (i == words_.size())
            last_ = i;
        else
            last_ += 1 + m.size();
        const auto at = words_.insert(words_.begin() + static_cast<std::ptrdiff_t>(i), header);
        words_.insert(at + 1, m.begin(), m.end());
        return;
    }
    if (m.empty()) {
        words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i),
                     words_.begin() + static_cast<std::ptrdiff_t>(i + 1 + count(words_[i])));
        // The entry removed may have been the last, and the one before it can't be reached
        // backwards.
        find_last();
        return;
    }
    const size_t old = count(words_[i]);
    const auto at = words_.begin() + static_cast<std::ptrdiff_t>(i + 1);
    // The gap is made to fit first, so that the entries after it stay whole; then the header and
    // the marks are overwritten in place.
    if (m.size() > old)
        words_.insert(at + static_cast<std::ptrdiff_t>(old), m.size() - old, 0);
    else if (m.size() < old)
        words_.erase(at + static_cast<std::ptrdiff_t>(m.size()),
                     at + static_cast<std::ptrdiff_t>(old));
    // Only a header behind the changed entry moves. With last_ at 6 and two marks replaced by one,
    // it becomes 5.
    if (i < last_) last_ = last_ + m.size() - old;
    words_[i] = header;
    std::copy(m.begin(), m.end(), words_.begin() + static_cast<std::ptrdiff_t>(i + 1));
}

// Removes the entries of columns from up to, but not including, to. One pass slides the kept ones
// forward; out never passes i, so nothing is overwritten before it is read.
void MarkTable::drop(int from, int to) {
    size_t out = 0;
    for (size_t i = 0; i < words_.size();) {
        const size_t n = 1 + count(words_[i]);
        const int c = col(words_[i]);
        if (c < from || c >= to) {
            if (out != i)
                std::copy(words_.begin() + static_cast<std::ptrdiff_t>(i),
                          words_.begin() + static_cast<std::ptrdiff_t>(i + n),
                          words_.begin() + static_cast<std::ptrdiff_t>(out));
            out += n;
        }
        i += n;
    }
    words_.resize(out);
    find_last();
}

void Row::set_link(int from, int to, uint32_t id) {
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(cells.size()));
    if (from >= to) return;
    // The table is made only when a row first gets a link, and then for its full width; columns
    // not yet set read 0.
    if (links.size() < cells.size()) links.resize(cells.size(), 0);
    std::fill(links.begin() + from, links.begin() + to, id);
}

void Row::set_underline(int from, int to, Color c) {
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(cells.size()));
    if (from >= to) return;
    // Like the links, this storage appears on first use, with the default colour in the columns
    // outside the range.
    if (underlines.size() < cells.size()) underlines.resize(cells.size(), kDefaultColor);
    std::fill(underlines.begin() + from, underlines.begin() + to, c);
}

std::string Row::text(int from, int to) const {
    std::string s;
    to = std::min(to, static_cast<int>(cells.size()));
    for (int c = std::max(from, 0); c < to; ++c) {
        const Cell& x = cells[static_cast<size_t>(c)];
        // The right half of a wide character has width 0 and no text of its own; writing it would
        // add a space after the glyph.
        if (x.width == 0) continue;
        // A cell never written holds 0 and reads as a space, so columns between words are kept.
        append_utf8(s, x.ch ? x.ch : U' ');
        if (x.attrs & AttrMarks)
            for (char32_t k : marks_at(c)) append_utf8(s, k);
    }
    return s;
}

// Trailing cells that are empty or hold a bare space don't count, whatever their colours. A width
// of 0 stops the count, since it is the right half of a wide character even though its ch is 0.
int Row::used() const {
    int n = static_cast<int>(cells.size());
    while (n > 0) {
        const Cell& x = cells[static_cast<size_t>(n - 1)];
        if (x.width != 0 && (x.ch == 0 || x.ch == U' ') && !(x.attrs & AttrMarks))
            --n;
        else
            break;
    }
    return n;
}

// --- Grid ------------------------------------------------------------------

// The side tables and the line size go with what a row held.
static void drop_extras(Row& r) {
    r.marks.clear();
    r.links.clear();
    r.underlines.clear();
    r.size = LineSize::Normal;
}

// Cells at or past extent are already default blanks, so a clear to the default colour stops
// there: with extent 10 in an 80 column row, ten cells are written. Any other background has to
// reach every column, and extent then covers the full width.
static void make_blank(Row& r, int cols, Color bg) {
    if (static_cast<int>(r.cells.size()) != cols) r.cells.resize(static_cast<size_t>(cols));
    fill_cells(r.cells.data(),
               static_cast<size_t>(bg == kDefaultColor ? std::min(r.extent, cols) : cols),
               cell_look_word(1, 0), kDefaultColor, bg);
    r.extent = bg == kDefaultColor ? 0 : cols;
    drop_extras(r);
    r.wrapped = false;
    r.dirty = true;
    r.simple = true;
}

// A cell that lost the other half of its wide character becomes blank.
static void unhalf(Row& row, int col) {
    // Mends only the cell named and keeps its colours. The caller deals with the other half, the
    // extent and the dirty flag.
    Cell& x = row.cells[static_cast<size_t>(col)];
    if (x.attrs & AttrMarks) row.drop_marks(col, col + 1);
    x.ch = 0;
    x.width = 1;
    x.attrs = 0;
}

Grid::Grid(int rows, int cols) : rows_(std::max(rows, 1)), cols_(std::max(cols, 1)) {
    forget_unpacked();
    for (Buffer& b : screens_) {
        b.rows.resize(static_cast<size_t>(rows_));
        for (Row& r : b.rows) make_blank(r, cols_, kDefaultColor);
    }
}

void Grid::blank_row(Row& r, Color bg) const {
    make_blank(r, cols_, bg);
}

void Grid::set_alt(bool on) {
    // Switching to the screen already shown returns early, so a repeated request doesn't wipe the
    // alternate screen.
    int want = on ? 1 : 0;
    if (want == active_screen_) return;
    active_screen_ = want;
    ++clears_;
    // The alternate screen starts blank each time it is entered; the primary screen is left as it
    // was and shows again on return.
    if (on) {
        screens_[1].top = 0;
        for (Row& r : screens_[1].rows) blank_row(r, kDefaultColor);
    }
    all_dirty_ = true;
}

// chars is a list ended by 0: the base character, then any combining marks. The cell, its marks
// and its neighbours are updated together, so no half of a wide character is left alone.
void Grid::put_slow(int r, int c, const uint32_t* chars, int width, const Pen& pen) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    Row& row = this->row(r);
    Cell* cells = row.cells.data();
    // A wide character in the last column has no room for its right half and is stored with width
    // 1.
    int w = width >= 2 && c + 1 < cols_ ? 2 : 1;
    Cell& cell = cells[c];
    // Writing on a right half orphans the left half before it; a narrow character on a left half
    // orphans the right half after it. A wide one on a left half replaces both cells, so it needs
    // no mending.
    if (cell.width == 0 && c > 0)
        unhalf(row, c - 1);
    else if (cell.width == 2 && w == 1 && c + 1 < cols_)
        unhalf(row, c + 1);
    if (cell.attrs & AttrMarks) row.drop_marks(c, c + 1);
    cell.ch = cell_char(chars[0]);
    cell.fg = pen.fg;
    cell.bg = pen.bg;
    cell.width = static_cast<uint8_t>(w);
    cell.attrs = pen.attrs;
    if (w == 2) row.simple = false;
    if (chars[0] && chars[1]) {
        row.simple = false;
        std::u32string m;
        for (int k = 1; chars[k]; ++k) m += static_cast<char32_t>(chars[k]);
        // text() looks in the table only when AttrMarks is set on the cell, so the marks and the
        // flag have to be set together.
        row.set_marks(c, std::move(m));
        cell.attrs |= AttrMarks;
    }
    if (w == 2) {
        Cell& nx = cells[c + 1];
        // The right half may land on the left half of the next wide character, whose own right
        // half at c + 2 must then become blank.
        if (nx.width == 2 && c + 2 < cols_) unhalf(row, c + 2);
        if (nx.attrs & AttrMarks) row.drop_marks(c + 1, c + 2);
        nx = Cell{0, pen.fg, pen.bg, 0, pen.attrs};
    }
    if (c + w > row.extent) row.extent = c + w;
    row.dirty = true;
}

void Grid::erase(int r, int c0, int c1, Color bg) {
    if (r < 0 || r >= rows_) return;
    c0 = std::max(c0, 0);
    c1 = std::min(c1, cols_);
    if (c0 >= c1) return;
    Row& row = this->row(r);
    Cell* cells = row.cells.data();
    // Cut wide characters are mended while the old widths can still be read: one that starts just
    // before c0, and one whose right half is at c1.
    if (cells[c0].width == 0 && c0 > 0) unhalf(row, c0 - 1);
    if (c1 < cols_ && cells[c1].width == 0) unhalf(row, c1);
    if (!row.marks.empty()) row.drop_marks(c0, c1);
    fill_cells(cells + c0, static_cast<size_t>(c1 - c0), cell_look_word(1, 0), kDefaultColor, bg);
    // A coloured blank counts as content and can only raise extent. A default blank lowers it when
    // the range reaches the end of the content: with extent 40, erasing 10 to 80 gives 10, while
    // erasing 10 to 20 leaves 40.
    if (bg != kDefaultColor)
        row.extent = std::max(row.extent, c1);
    else if (c1 >= row.extent)
        row.extent = std::min(row.extent, c0);
    // With its last column erased, the row no longer runs on into the next.
    if (c1 == cols_) row.wrapped = false;
    row.dirty = true;
}

// Stores the first n cells of r in the smallest form that fits: Same keeps one cell and a length,
// Bytes one byte a cell, Words one word a cell, Whole the cells themselves. For 80 mixed cells of
// 12 bytes that is 80, 320 or 960 bytes. dst may hold an older row, so each field a reader of the
// new form uses has to be set again.
void Grid::pack(const Row& r, int n, Stored& dst) {
    // Cells read as words: the first holds the character in
    // its low 21 bits, then the width and the attributes; fg and bg follow.
    constexpr uint32_t kChar = 0x1fffff, kPastByte = 0x1fff00, kLink = cell_look_word(0, AttrLink);
    // Tested on the first cell: width 1, no marks and no link. Other attributes are allowed, since
    // the whole row shares them.
    constexpr uint32_t kOneLookMask = cell_look_word(7, AttrMarks | AttrLink);
    const char* cells = reinterpret_cast<const char*>(r.cells.data());
    uint32_t first = 0;
    uint64_t colours = 0;
    if (n > 0) {
        __builtin_memcpy(&first, cells, 4);
        __builtin_memcpy(&colours, cells + 4, 8);
    }
    // Most rows are one look of bytes; the scan for that comes first. The
    // characters and words gather in the grid's scratch; a slot's own
    // string is only sized for a row that turns out to be packed.
    Packing packing = Packing::Whole;
    int c = 0;
    uint32_t differ = 0;
    const bool whole = !r.underlines.empty();  // the colours by column are kept as they are
    // -1 can't equal n, even for an empty row, so both compact forms are passed over.
    if (whole) c = -1;
    if (!whole && r.marks.empty() && (first & kOneLookMask) == cell_look_word(1, 0)) {
        pack_chars_.resize(static_cast<size_t>(n));
        char* out = pack_chars_.data();
        for (; c < n; ++c) {
            uint32_t w;
            uint64_t rest;
            __builtin_memcpy(&w, cells + 12 * c, 4);
            __builtin_memcpy(&rest, cells + 12 * c + 4, 8);
            // Stops at a character above 0xff or at a change of width, attributes or colours. Only
            // the character may differ from the first cell.
            if ((w & kPastByte) || ((w ^ first) & ~kChar) || rest != colours) break;
            // Gathers the bits in which any character differs from the first; if it is still 0 at
            // the end, the cells are all alike.
            differ |= w ^ first;
            out[c] = static_cast<char>(w);
        }
    }
    if (c == n) {
        // A row of 80 equal dashes becomes Same. An empty row also comes here, with c and n both
        // 0, and is stored as Bytes without characters.
        packing = n > 0 && differ == 0 ? Packing::Same : Packing::Bytes;
    } else if (!whole) {
        if (pack_words_.size() < static_cast<size_t>(n)) pack_words_.resize(static_cast<size_t>(n));
        uint32_t* out = pack_words_.data();
        for (c = 0; c < n; ++c) {
            uint32_t w;
            uint64_t rest;
            __builtin_memcpy(&w, cells + 12 * c, 4);
            __builtin_memcpy(&rest, cells + 12 * c + 4, 8);
            // Words carry width and attributes cell by cell, so these may vary, but the colours
            // are stored once for the row. A link needs its id by column, which only Whole keeps.
            if (rest != colours || (w & kLink)) break;
            out[c] = w;
        }
        if (c == n) packing = Packing::Words;
    }
    dst.row.wrapped = r.wrapped;
    dst.row.size = r.size;
    // For Same this is the only record of how many cells the row has.
    dst.row.extent = n;
    dst.row.dirty = false;
    // Marks, links and underline colours are rare: a slot keeps no storage
    // for them it does not use (it counts in the budget).
    if (dst.row.marks.bytes()) dst.row.marks = MarkTable{};
    // Swapping with an empty vector gives the storage back; clear() would keep the capacity.
    if (dst.row.links.capacity()) std::vector<uint32_t>().swap(dst.row.links);
    if (dst.row.underlines.capacity()) std::vector<Color>().swap(dst.row.underlines);
    dst.packing = packing;
    if (packing == Packing::Same) {
        dst.chars.clear();  // its storage stays for the slot's next row
        if (dst.row.cells.capacity()) std::vector<Cell>().swap(dst.row.cells);
        dst.look = r.cells[0];
        dst.row.simple = true;
        return;
    }
    if (packing != Packing::Whole) {
        const size_t bytes =
            packing == Packing::Bytes ? static_cast<size_t>(n) : 4 * static_cast<size_t>(n);
        if (packing == Packing::Bytes)
            dst.chars.assign(pack_chars_, 0, bytes);
        else
            dst.chars.assign(reinterpret_cast<const char*>(pack_words_.data()), bytes);
        if (dst.row.cells.capacity()) std::vector<Cell>().swap(dst.row.cells);
        // Gives back a buffer much larger than the row: for 20 bytes, a capacity up to 20 + 10 +
        // 32 = 62 is kept.
        if (dst.chars.capacity() > bytes + bytes / 2 + 32) dst.chars.shrink_to_fit();
        dst.look = n > 0 ? r.cells[0] : Cell{};
        // look supplies only what the cells share; the characters come from chars.
        dst.look.ch = 0;
        if (packing == Packing::Words) {
            // Words may include cells with marks, so their table goes along; a row stored as Bytes
            // has none.
            dst.row.marks = r.marks;
            dst.row.simple = r.simple;
        } else {
            dst.row.simple = true;
        }
        return;
    }
    std::string().swap(dst.chars);
    // The slot's storage is reused unless it is twice the row or more:
    // otherwise every slot would grow to the widest row it ever held.
    if (dst.row.cells.capacity() > 2 * static_cast<size_t>(n) + 16)
        std::vector<Cell>(r.cells.begin(), r.cells.begin() + n).swap(dst.row.cells);
    else
        dst.row.cells.assign(r.cells.begin(), r.cells.begin() + n);
    dst.row.marks = r.marks;
    // The side tables are cut to the same n columns as the cells.
    if (!r.links.empty())
        dst.row.links.assign(r.links.begin(),
                             r.links.begin() + std::min<std::ptrdiff_t>(
                                                   n, static_cast<std::ptrdiff_t>(r.links.size())));
    if (!r.underlines.empty())
        dst.row.underlines.assign(
            r.underlines.begin(),
            r.underlines.begin() +
                std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(r.underlines.size())));
    dst.row.simple = r.simple;
}

// The reverse of pack(). The row comes back with only the cells that were stored, so it can be
// narrower than the screen.
Row Grid::unpack(const Stored& s) const {
    if (s.packing == Packing::Whole) return s.row;
    Row r;
    if (s.packing == Packing::Same) {
        r.cells.assign(static_cast<size_t>(s.row.extent), s.look);
        r.extent = s.row.extent;
        r.wrapped = s.row.wrapped;
        r.dirty = false;
        return r;
    }
    const bool bytes = s.packing == Packing::Bytes;
    const size_t n = bytes ? s.chars.size() : s.chars.size() / 4;
    r.cells.resize(n);
    if (bytes) {
        for (size_t c = 0; c < n; ++c) {
            r.cells[c] = s.look;
            // Through unsigned char, so that 0xe9 comes back as U+00E9 and is not sign-extended.
            r.cells[c].ch = static_cast<unsigned char>(s.chars[c]);
        }
    } else {
        char* to = reinterpret_cast<char*>(r.cells.data());
        for (size_t c = 0; c < n; ++c) {
            // The stored word is put in place of the 0; the colours come from look, which holds
            // them for every cell of the row.
            uint32_t words[3] = {0, s.look.fg, s.look.bg};
            __builtin_memcpy(words, s.chars.data() + 4 * c, 4);
            __builtin_memcpy(to + 12 * c, words, sizeof words);
        }
        r.marks = s.row.marks;
        r.simple = s.row.simple;
    }
    r.extent = static_cast<int>(n);
    r.wrapped = s.row.wrapped;
    r.size = s.row.size;
    r.dirty = false;
    return r;
}

void Grid::forget_unpacked() const {
    // Line numbers are never negative, so -1 matches none and the next read unpacks afresh.
    for (long& n : unpacked_line_) n = -1;
}

// i counts from the oldest row kept, 0, and must be below scrollback_count_. A row from the cache
// is good only until another line with the same remainder by kUnpacked is read.
const Row& Grid::scrollback(int i) const {
    int k = scrollback_head_ + i;
    if (k >= kScrollbackRows) k -= kScrollbackRows;
    const Stored& s = scrollback_[static_cast<size_t>(k)];
    if (s.packing == Packing::Whole) return s.row;
    long line = pushed_ - scrollback_count_ + i;
    size_t slot = static_cast<size_t>(line % kUnpacked);
    if (unpacked_line_[slot] != line) {
        unpacked_[slot] = unpack(s);
        unpacked_line_[slot] = line;
    }
    return unpacked_[slot];
}

// Counts one more line and gives the slot for it. The caller has to fill the slot and then call
// account(), as its byte count is still that of the row it held before.
Grid::Stored& Grid::next_scrollback_slot() {
    ++pushed_;
    if (scrollback_count_ < kScrollbackRows) {
        // Reserving the full ring at once means that later growth doesn't move the slots, so
        // references to them stay good while it fills.
        if (scrollback_.empty()) scrollback_.reserve(kScrollbackRows);
        int slot = scrollback_head_ + scrollback_count_;
        if (slot >= kScrollbackRows) slot -= kScrollbackRows;
        if (slot >= static_cast<int>(scrollback_.size()))
            scrollback_.resize(static_cast<size_t>(slot) + 1);
        ++scrollback_count_;
        return scrollback_[static_cast<size_t>(slot)];
    }
    // The oldest row leaves; its storage takes the new one.
    Stored& dst = scrollback_[static_cast<size_t>(scrollback_head_)];
    if (++scrollback_head_ == kScrollbackRows) scrollback_head_ = 0;
    return dst;
}

void Grid::push_scrollback(const Row& r) {
    // Cells past extent are default blanks, so trimming starts there. Coloured blanks differ from
    // Cell{} and are kept.
    int n = std::min(r.extent, static_cast<int>(r.cells.size()));
    while (n > 0 && r.cells[static_cast<size_t>(n - 1)] == Cell{}) --n;
    Stored& dst = next_scrollback_slot();
    pack(r, n, dst);
    account(dst);
}

size_t Grid::stored_bytes(const Stored& s) {
    // A heap block costs its bytes and the allocator's header.
    auto block = [](size_t n) { return n ? n + 16 : 0; };
    // A string of up to 15 characters is taken to live inside the object and costs nothing more. A
    // capacity of 80 counts as 81 with the terminator, plus 16 for the header: 97.
    return sizeof(Stored) + block(s.chars.capacity() > 15 ? s.chars.capacity() + 1 : 0) +
           block(s.row.cells.capacity() * sizeof(Cell)) +
           block(s.row.links.capacity() * sizeof(uint32_t)) + block(s.row.marks.bytes());
}

void Grid::account(Stored& s) {
    // Takes off what this slot was last counted at before adding its new size, so reusing a slot
    // doesn't count it twice.
    scrollback_bytes_ -= s.bytes;
    s.bytes = static_cast<uint32_t>(stored_bytes(s));
    scrollback_bytes_ += s.bytes;
    if (scrollback_bytes_ > scrollback_budget_) trim_to_budget();
}

void Grid::trim_to_budget() {
    // The newest row stays even if it alone exceeds the budget, so the slot that account() is
    // working on is never thrown away.
    while (scrollback_bytes_ > scrollback_budget_ && scrollback_count_ > 1) {
        Stored& old = scrollback_[static_cast<size_t>(scrollback_head_)];
        scrollback_bytes_ -= old.bytes;
        // Assigning a fresh Stored also clears its byte count, so account() subtracts nothing when
        // the slot is used again.
        old = Stored{};  // its storage goes back
        if (++scrollback_head_ == kScrollbackRows) scrollback_head_ = 0;
        --scrollback_count_;
    }
}

void Grid::set_scrollback_budget(size_t bytes) {
    scrollback_budget_ = bytes;
    trim_to_budget();
}

// A stored row into another slot, touching only what the packing uses (a
// slot that held the same kind of row keeps its storage).
void Grid::copy_stored(const Stored& src, Stored& dst) {
    if (src.packing == Packing::Whole) {
        // The byte count belongs to the slot, not to the row: account() still has to subtract what
        // dst was counted at, not the size of src.
        const uint32_t counted = dst.bytes;
        dst = src;
        dst.bytes = counted;
        return;
    }
    if (dst.row.cells.capacity()) std::vector<Cell>().swap(dst.row.cells);
    if (dst.row.links.capacity()) std::vector<uint32_t>().swap(dst.row.links);
    if (!src.row.marks.empty() || !dst.row.marks.empty()) dst.row.marks = src.row.marks;
    dst.chars.assign(src.chars);
    dst.look = src.look;
    dst.packing = src.packing;
    dst.row.wrapped = src.row.wrapped;
    dst.row.extent = src.row.extent;
    dst.row.simple = src.row.simple;
    dst.row.dirty = false;
}

// Puts the row into the scrollback as many times as asked, packing it once and copying the packed
// form after that. It does nothing on the alternate screen, which has no history.
void Grid::repeat_to_scrollback(int r, long times, bool wrapped) {
    if (r < 0 || r >= rows_ || times <= 0 || active_screen_ != 0) return;
    // Copies past what the scrollback keeps would only push each other out.
    if (times > kScrollbackRows) {
        // The copies left out still count as lines, so numbering goes on as if each had been
        // pushed.
        pushed_ += times - kScrollbackRows;
        times = kScrollbackRows;
    }
    Row& row = this->row(r);
    const bool was = row.wrapped;
    // The flag is changed just for the packing, so the copies carry it while the row on the screen
    // keeps its own.
    row.wrapped = wrapped;
    push_scrollback(row);
    row.wrapped = was;
    // Worked out after the push, since that may have moved the head by overwriting or trimming old
    // rows.
    int last = scrollback_head_ + scrollback_count_ - 1;
    if (last >= kScrollbackRows) last -= kScrollbackRows;
    for (long k = 1; k < times; ++k) {
        Stored& dst = next_scrollback_slot();
        copy_stored(scrollback_[static_cast<size_t>(last)], dst);
        account(dst);
        // The newest copy is the next source, as older ones may be trimmed away to meet the
        // budget.
        last = static_cast<int>(&dst - scrollback_.data());
    }
}

void Grid::put_run(int r, int c, int count, char32_t ch, int width, const Pen& pen) {
    const int w = width >= 2 ? 2 : 1;
    // A run that doesn't fit is not drawn at all, rather than cut: 6 wide characters from column
    // 70 would end at 82, past an 80 column row.
    if (r < 0 || r >= rows_ || c < 0 || count <= 0 || c + count * w > cols_) return;
    Row& row = this->row(r);
    Cell* cells = row.cells.data();
    const int end = c + count * w;
    // A simple row has no wide characters and no marks, so there is nothing to mend.
    if (!row.simple) {
        // What a put() a glyph mends: a wide character cut at either end.
        if (cells[c].width == 0 && c > 0) unhalf(row, c - 1);
        if (end < cols_ && cells[end].width == 0) unhalf(row, end);
        if (!row.marks.empty()) row.drop_marks(c, end);
    }
    const uint32_t code = static_cast<uint32_t>(cell_char(ch));
    if (w == 1) {
        fill_cells(cells + c, static_cast<size_t>(count), cell_look_word(1, pen.attrs) | code,
                   pen.fg, pen.bg);
    } else {
        // The two halves are built once as raw words and copied in pairs. The right half has no
        // character but carries the same colours and attributes.
        const uint32_t left[3] = {cell_look_word(2, pen.attrs) | code, pen.fg, pen.bg};
        const uint32_t right[3] = {cell_look_word(0, pen.attrs), pen.fg, pen.bg};
        for (int k = c; k < end; k += 2) {
            std::memcpy(static_cast<void*>(cells + k), left, sizeof left);
            std::memcpy(static_cast<void*>(cells + k + 1), right, sizeof right);
        }
        row.simple = false;
    }
    row.extent = std::max(row.extent, end);
    row.dirty = true;
}

// Tells whether row r already looks as it would with the run from column 0 and blanks in the pen's
// background after it. The finished row is built once and kept, so repeated questions about the
// same run cost one memcmp.
bool Grid::holds_run(int r, int count, char32_t ch, int width, const Pen& pen) const {
    const int w = width >= 2 ? 2 : 1;
    if (r < 0 || r >= rows_ || count * w > cols_) return false;
    const Row& row = this->row(r);
    // Marks are outside the cells, where the comparison below would not see them.
    if (!row.marks.empty()) return false;
    // The row as the run leaves it, made once for a run of the same kind.
    const Cell look{cell_char(ch), pen.fg, pen.bg, static_cast<unsigned>(w), pen.attrs};
    // Count, look and screen width settle the whole image, including the blanks, whose background
    // is part of look.
    if (run_count_ != count || !(run_look_ == look) ||
        run_cells_.size() != static_cast<size_t>(cols_)) {
        run_count_ = count;
        run_look_ = look;
        run_cells_.assign(static_cast<size_t>(cols_), Cell{0, kDefaultColor, pen.bg, 1, 0});
        const Cell right{0, pen.fg, pen.bg, 0, pen.attrs};
        for (int c = 0; c < count * w; ++c)
            run_cells_[static_cast<size_t>(c)] = w == 2 && (c & 1) ? right : look;
    }
    return std::memcmp(row.cells.data(), run_cells_.data(),
                       static_cast<size_t>(cols_) * sizeof(Cell)) == 0;
}

void Grid::fill_screen(const Cell& cell) {
    const uint32_t first =
        cell_look_word(1, cell.attrs & ~unsigned{AttrMarks | AttrLink}) | cell.ch;
    for (int r = 0; r < rows_; ++r) {
        Row& row = this->row(r);
        fill_cells(row.cells.data(), static_cast<size_t>(cols_), first, cell.fg, cell.bg);
        drop_extras(row);
        row.extent = cols_;
        row.simple = true;
        row.dirty = true;
    }
}

void Grid::scroll_up(int top, int bottom, int n, Color bg, bool to_scrollback) {
    top = std::max(top, 0);
    bottom = std::min(bottom, rows_);
    if (top >= bottom || n <= 0) return;
    // Scrolling by more than the region just clears it, and at most its own rows go to the
    // scrollback.
    n = std::min(n, bottom - top);
    Buffer& b = screens_[active_screen_];
    bool primary = active_screen_ == 0 && to_scrollback;
    // For the full screen no row moves: the ring turns by one, and the old top row, saved first
    // and then blanked, becomes the bottom row.
    if (top == 0 && bottom == rows_) {
        for (int k = 0; k < n; ++k) {
            Row& r0 = b.rows[static_cast<size_t>(b.top)];
            if (primary) push_scrollback(r0);
            blank_row(r0, bg);
            if (++b.top == rows_) b.top = 0;
        }
        // Every row now shows at another place, though the rows' own dirty flags don't say so.
        all_dirty_ = true;
        return;
    }
    // Only a region that starts at the top of the screen feeds the scrollback. The rows are saved
    // before the swaps below change their order.
    if (top == 0 && primary)
        for (int k = 0; k < n; ++k) push_scrollback(row(k));
    // Swapping exchanges storage instead of copying cells. For rows 2 to 5 and n = 1, old row 2
    // travels down to row 5, where it is blanked.
    for (int i = top; i < bottom - n; ++i) std::swap(row(i), row(i + n));
    for (int i = bottom - n; i < bottom; ++i) blank_row(row(i), bg);
    for (int i = top; i < bottom; ++i) row(i).dirty = true;
}

void Grid::scroll_down(int top, int bottom, int n, Color bg) {
    top = std::max(top, 0);
    bottom = std::min(bottom, rows_);
    if (top >= bottom || n <= 0) return;
    n = std::min(n, bottom - top);
    Buffer& b = screens_[active_screen_];
    if (top == 0 && bottom == rows_) {
        for (int k = 0; k < n; ++k) {
            // The ring turns back, so the old bottom row becomes the new top row. It is blanked
            // without being saved.
            if (--b.top < 0) b.top = rows_ - 1;
            blank_row(b.rows[static_cast<size_t>(b.top)], bg);
        }
        all_dirty_ = true;
        return;
    }
    // From the bottom up, so that each row moves down by n and the rows pushed out gather at the
    // top to be blanked.
    for (int i = bottom - 1; i >= top + n; --i) std::swap(row(i), row(i - n));
    for (int i = top; i < top + n; ++i) blank_row(row(i), bg);
    for (int i = top; i < bottom; ++i) row(i).dirty = true;
}

// The link ids (or underline colours) of w cells of s from column sc0 go
// with them to d at c0.
static void move_by_column(std::vector<uint32_t>& d, size_t d_size, int c0,
                           const std::vector<uint32_t>& s, int sc0, int w) {
    // Read into a copy first: d and s may be the same table with overlapping spans, and growing d
    // could move what s refers to. Columns s doesn't reach give 0.
    std::vector<uint32_t> ids(static_cast<size_t>(w), 0);
    for (int k = 0; k < w; ++k)
        if (static_cast<size_t>(sc0 + k) < s.size())
            ids[static_cast<size_t>(k)] = s[static_cast<size_t>(sc0 + k)];
    if (d.size() < d_size) d.resize(d_size, 0);
    std::copy(ids.begin(), ids.end(), d.begin() + c0);
}

// Copies the rectangle with its top left at sr0, sc0 to rows r0 to r1 and columns c0 to c1, ends
// not included. The source keeps its content where the two don't overlap.
void Grid::move_rect(int r0, int r1, int c0, int c1, int sr0, int sc0) {
    // Clip both rectangles to the screen.
    int h = r1 - r0, w = c1 - c0;
    // What is cut from one rectangle is cut from the other too. With r0 = -2, r1 = 3 and sr0 = 4,
    // the height drops from 5 to 3 and the copy runs from row 6 to row 0.
    if (r0 < 0) {
        h += r0;
        sr0 -= r0;
        r0 = 0;
    }
    if (sr0 < 0) {
        h += sr0;
        r0 -= sr0;
        sr0 = 0;
    }
    if (c0 < 0) {
        w += c0;
        sc0 -= c0;
        c0 = 0;
    }
    if (sc0 < 0) {
        w += sc0;
        c0 -= sc0;
        sc0 = 0;
    }
    h = std::min({h, rows_ - r0, rows_ - sr0});
    w = std::min({w, cols_ - c0, cols_ - sc0});
    if (h <= 0 || w <= 0) return;
    // When copying downwards the last row goes first, so no source row is overwritten before it is
    // read: for rows 0 to 2 going to 1 to 3, row 2 goes first.
    bool down = r0 > sr0;
    for (int k = 0; k < h; ++k) {
        int i = down ? h - 1 - k : k;
        Row& d = row(r0 + i);
        Row& s = row(sr0 + i);
        // Source and target can be the same row, with spans that overlap; memmove allows that.
        std::memmove(static_cast<void*>(d.cells.data() + c0), s.cells.data() + sc0,
                     static_cast<size_t>(w) * sizeof(Cell));
        if (!s.marks.empty() || !d.marks.empty()) {
            // Gathered in a table of its own, because dropping the target's marks may remove the
            // source's when both are one row.
            MarkTable moved;
            s.marks.each([&](int col, std::u32string_view m) {
                if (col >= sc0 && col < sc0 + w) moved.set(col - sc0 + c0, m);
            });
            d.drop_marks(c0, c0 + w);
            moved.each([&](int col, std::u32string_view m) { d.marks.set(col, m); });
        }
        if (!s.links.empty() || !d.links.empty())
            move_by_column(d.links, d.cells.size(), c0, s.links, sc0, w);
        if (!s.underlines.empty() || !d.underlines.empty())
            move_by_column(d.underlines, d.cells.size(), c0, s.underlines, sc0, w);
        // Wide characters cut at either edge of the copied span.
        Cell* cells = d.cells.data();
        int e = c0 + w;
        // A copied right half without its left half, or a left half just outside whose right half
        // was overwritten, becomes blank; the two tests after these do the same at the right edge.
        if (cells[c0].width == 0) unhalf(d, c0);
        if (c0 > 0 && cells[c0 - 1].width == 2) unhalf(d, c0 - 1);
        if (cells[e - 1].width == 2 && (e >= cols_ || cells[e].width != 0)) unhalf(d, e - 1);
        if (e < cols_ && cells[e].width == 0 && cells[e - 1].width != 2) unhalf(d, e);
        // Wrapping describes the end of the whole row, so it moves only with a full-width copy.
        if (c0 == 0 && w == cols_) d.wrapped = s.wrapped;
        d.simple = d.simple && s.simple;
        // Raised even if the copied cells are blank: extent may be too high, but never too low.
        d.extent = std::max(d.extent, c0 + w);
        d.dirty = true;
    }
}

// Refits one screen to the new size without rewrapping text. delta receives how far the rows
// moved, down being positive, so the caller can keep its cursor on the same text.
void Grid::resize_buffer(Buffer& b, bool active, int nrows, int ncols, int cursor_row, int* delta) {
    bool primary = &b == &screens_[0];
    std::vector<Row> lin;
    lin.reserve(static_cast<size_t>(std::max(nrows, rows_)));
    for (int r = 0; r < rows_; ++r) {
        int i = b.top + r;
        if (i >= rows_) i -= rows_;
        // The rows are laid out from the top of the screen, so the code below can add and remove
        // at either end without minding the ring.
        lin.push_back(std::move(b.rows[static_cast<size_t>(i)]));
    }
    auto blank = [](const Row& r) {
        for (const Cell& c : r.cells)
            if (c.ch != 0 || c.width != 1) return false;
        return true;
    };
    if (nrows < rows_) {
        int excess = rows_ - nrows;
        // Rows down to the cursor's are not dropped from the bottom; the inactive screen has no
        // cursor to respect, so any of its rows may go.
        int keep_above = active ? cursor_row : -1;
        while (excess > 0 && static_cast<int>(lin.size()) - 1 > keep_above && blank(lin.back())) {
            lin.pop_back();
            --excess;
        }
        if (!primary) {
            // The alternate screen keeps no history: its application redraws.
            while (excess > 0 && static_cast<int>(lin.size()) - 1 > keep_above) {
                lin.pop_back();
                --excess;
            }
        }
        // What is still too much leaves from the top. From 24 rows to 20 with the cursor on row
        // 23, four rows go to the scrollback and delta is -4, which puts the cursor on row 19.
        if (excess > 0) {
            if (primary)
                for (int k = 0; k < excess; ++k) push_scrollback(lin[static_cast<size_t>(k)]);
            lin.erase(lin.begin(), lin.begin() + excess);
            if (delta) *delta -= excess;
        }
    } else if (nrows > rows_) {
        int extra = nrows - rows_;
        // Only the primary screen takes rows back, and only while shown. From 24 rows to 30 with 4
        // in the scrollback, those 4 return at the top, 2 blanks fill the bottom and delta is 4.
        int pull = primary && active ? std::min(extra, scrollback_count_) : 0;
        std::vector<Row> back(static_cast<size_t>(pull));
        // The newest row is taken first and goes in last place, so the rows keep their order.
        for (int k = pull - 1; k >= 0; --k) {
            int slot = scrollback_head_ + scrollback_count_ - 1;
            if (slot >= kScrollbackRows) slot -= kScrollbackRows;
            Stored& st = scrollback_[static_cast<size_t>(slot)];
            back[static_cast<size_t>(k)] =
                st.packing != Packing::Whole ? unpack(st) : std::move(st.row);
            scrollback_bytes_ -= st.bytes;
            scrollback_[static_cast<size_t>(slot)] = Stored{};
            --scrollback_count_;
            // The line is on the screen again. Without this step line() would count the screen's
            // rows from the wrong number.
            --pushed_;
        }
        lin.insert(lin.begin(), std::make_move_iterator(back.begin()),
                   std::make_move_iterator(back.end()));
        if (delta) *delta += pull;
        while (static_cast<int>(lin.size()) < nrows) {
            lin.emplace_back();
            make_blank(lin.back(), ncols, kDefaultColor);
        }
    }
    for (Row& r : lin) {
        int old = static_cast<int>(r.cells.size());
        if (old == ncols) continue;
        // Rows from the scrollback come back trimmed, so they may need widening even when the
        // number of columns didn't change.
        r.cells.resize(static_cast<size_t>(ncols), Cell{});
        if (!r.links.empty()) r.links.resize(static_cast<size_t>(ncols), 0);
        if (!r.underlines.empty()) r.underlines.resize(static_cast<size_t>(ncols), 0);
        if (old > ncols) {
            r.drop_marks(ncols, old);
            // The cut went through a wide character: its left half is now in the last column,
            // without a partner.
            if (r.cells.back().width == 2) unhalf(r, ncols - 1);
        }
        r.extent = std::min(r.extent, ncols);
        r.dirty = true;
    }
    b.rows = std::move(lin);
    b.top = 0;
}

void Grid::resize(int rows, int cols, int cursor_row, int* row_delta) {
    rows = std::max(rows, 1);
    cols = std::max(cols, 1);
    int dummy = 0;
    if (!row_delta) row_delta = &dummy;
    *row_delta = 0;
    if (rows == rows_ && cols == cols_) return;
    // The inactive screen first: the active one may move rows between the
    // primary screen and the scrollback.
    resize_buffer(screens_[1 - active_screen_], false, rows, cols, 0, nullptr);
    resize_buffer(screens_[active_screen_], true, rows, cols, cursor_row, row_delta);
    // Set only now, because resize_buffer() still needs the old height to unroll the rings.
    rows_ = rows;
    cols_ = cols;
    all_dirty_ = true;
    forget_unpacked();  // line numbers given back by the scrollback come again
}

// Clears the screen that is shown and leaves the scrollback alone.
void Grid::clear_screen() {
    ++clears_;
    for (int r = 0; r < rows_; ++r) blank_row(row(r), kDefaultColor);
    all_dirty_ = true;
}

void Grid::clear_scrollback() {
    forget_unpacked();
    scrollback_.clear();
    scrollback_.shrink_to_fit();
    // pushed_ is not reset, so the screen's lines keep their numbers, and line() gives null for
    // the ones cleared here.
    scrollback_head_ = scrollback_count_ = 0;
    scrollback_bytes_ = 0;
    all_dirty_ = true;
}

// Finds a line by its number since the start. With 500 pushed and 100 kept, 400 to 499 are in the
// scrollback, 500 is the top row of the screen and 399 gives null. A scrollback row may come from
// the cache, so the pointer is for short use.
const Row* Grid::line(long n) const {
    if (n >= pushed_) {
        long r = n - pushed_;
        return r < rows_ ? &row(static_cast<int>(r)) : nullptr;
    }
    long i = n - (pushed_ - scrollback_count_);
    if (i < 0) return nullptr;
    return &scrollback(static_cast<int>(i));
}

void Grid::clear_dirty() {
    // Changes are noted both for the whole screen and by row; clearing just one would leave the
    // other still asking for a redraw.
    all_dirty_ = false;
    for (int r = 0; r < rows_; ++r) row(r).dirty = false;
}

}  // namespace term
