#include "term/search.h"

#include <locale.h>
#include <wctype.h>

#include <string>

namespace term {

namespace {

// Letters compare in lower case. The C library knows the case of every
// script in its UTF-8 locale; the program's own locale may not be one, so
// the search asks that locale by name, and keeps to ASCII without it.
char32_t fold(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    static const locale_t utf8 = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    }();
    if (!utf8) return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8));
}

// The needle as code points; a byte that does not start or continue a
// character is U+FFFD, as the terminal shows such bytes.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80    ? 1
                        : b >= 0xf8 ? 0
                        : b >= 0xf0 ? 4
                        : b >= 0xe0 ? 3
                        : b >= 0xc2 ? 2
                                    : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out += U'\ufffd';
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : b & (0x7fu >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto x = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((x & 0xc0) != 0x80) ok = false;
            c = c << 6 | (x & 0x3fu);
        }
        if (!ok) {
            out += U'\ufffd';
            ++i;
            continue;
        }
        out += cell_char(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

// One logical line laid out as text: its code points, and for each the
// cell it belongs to and whether it is that cell's first.
struct LineText {
    struct CellAt {
        long line;
        int col, width;
    };
    std::u32string text;
    std::vector<size_t> cell_of;  // by code point
    std::vector<bool> starts;     // by code point, plus one past the end
    std::vector<CellAt> cells;

    void clear() {
        text.clear();
        cell_of.clear();
        starts.clear();
        cells.clear();
    }

    void add_row(const Row& row, long line, bool wrapped, bool match_case) {
        int end = static_cast<int>(row.cells.size());
        if (wrapped) {
            // A wide character that did not fit left the row's last cell
            // empty; it is no blank in the text.
            while (end > 0 && row.cells[static_cast<size_t>(end - 1)].ch == 0 &&
                   row.cells[static_cast<size_t>(end - 1)].width == 1)
                --end;
        } else {
            end = row.used();
        }
        for (int c = 0; c < end; ++c) {
            const Cell& x = row.cells[static_cast<size_t>(c)];
            if (x.width == 0) continue;  // the right half of a wide character
            const char32_t base = x.ch ? x.ch : U' ';
            cells.push_back({line, c, static_cast<int>(x.width)});
            const size_t k = cells.size() - 1;
            text += match_case ? base : fold(base);
            cell_of.push_back(k);
            starts.push_back(true);
            if (x.attrs & AttrMarks)
                for (char32_t mark : row.marks_at(c)) {
                    text += match_case ? mark : fold(mark);
                    cell_of.push_back(k);
                    starts.push_back(false);
                }
        }
    }
};

}  // namespace

std::vector<SearchMatch> find_text(const Grid& grid, std::string_view needle, bool match_case,
                                   size_t limit) {
    std::vector<SearchMatch> found;
    std::u32string want = decode_utf8(needle);
    if (want.empty()) return found;
    if (!match_case)
        for (char32_t& c : want) c = fold(c);
    const long first = grid.alt_active() ? grid.pushed() : grid.pushed() - grid.scrollback_size();
    const long last = grid.pushed() + grid.rows();  // past the bottom row
    LineText lt;
    for (long n = first; n < last && found.size() < limit;) {
        lt.clear();
        // The logical line: rows joined while the terminal wrapped them.
        long m = n;
        for (;; ++m) {
            const Row* row = grid.line(m);
            if (!row) break;
            const bool goes_on = row->wrapped && m + 1 < last;
            lt.add_row(*row, m, goes_on, match_case);
            if (!goes_on) break;
        }
        lt.starts.push_back(true);
        const std::u32string_view text(lt.text);
        for (size_t at = text.find(want); at != std::u32string_view::npos;
             at = text.find(want, at + 1)) {
            const size_t after = at + want.size();
            // A match begins and ends between cells: "e" is not found in an
            // e with an accent, nor a base without the marks it carries.
            if (!lt.starts[at] || !lt.starts[after]) continue;
            const LineText::CellAt& a = lt.cells[lt.cell_of[at]];
            const LineText::CellAt& z = lt.cells[lt.cell_of[after - 1]];
            found.push_back({a.line, a.col, z.line, z.col + z.width});
            if (found.size() >= limit) break;
            at = after - 1;  // the next one starts after this one
        }
        n = m + 1;
    }
    return found;
}

}  // namespace term
