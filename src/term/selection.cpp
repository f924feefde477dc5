#include "term/selection.h"

#include <algorithm>
#include <string_view>

namespace term {

namespace {

// Characters that end a word for double-click selection: blanks, quotes and
// the shell's operators, so that a path or an option selects whole.
bool word_char(char32_t c) {
    if (c == 0 || c == U' ' || c == U'\t') return false;
    return std::u32string_view(U"\"'`()[]{}<>|;&").find(c) == std::u32string_view::npos;
}

}  // namespace

void Selection::unit_at(const Grid& grid, Pos p, Pos& from, Pos& to) const {
    const Row* row = grid.line(p.line);
    const int width = row ? static_cast<int>(row->cells.size()) : 0;
    p.col = std::clamp(p.col, 0, width);  // a place left of or past the row: its edge
    if (unit_ == 3 && !row) {
        from = to = {p.line, 0};
        return;
    }
    if (unit_ == 3) {
        // The logical line: wrapped rows belong to it.
        long first = p.line, last = p.line;
        while (const Row* prev = grid.line(first - 1)) {
            if (!prev->wrapped) break;
            --first;
        }
        while (const Row* r = grid.line(last)) {
            if (!r->wrapped || !grid.line(last + 1)) break;
            ++last;
        }
        const Row* last_row = grid.line(last);
        from = {first, 0};
        to = {last, last_row ? last_row->used() : 0};
        return;
    }
    const int col = std::min(p.col, width > 0 ? width - 1 : 0);
    if (unit_ == 2 && row && col < width) {
        // The right half of a wide character counts as the character.
        auto char_at = [&](int i) {
            const Cell& cell = row->cells[static_cast<size_t>(i)];
            return cell.width == 0 && i > 0 ? row->cells[static_cast<size_t>(i - 1)].ch : cell.ch;
        };
        if (word_char(char_at(col))) {
            int left = col, right = col + 1;
            while (left > 0 && word_char(char_at(left - 1))) --left;
            while (right < width && word_char(char_at(right))) ++right;
            from = {p.line, left};
            to = {p.line, right};
            return;
        }
    }
    from = {p.line, std::min(p.col, width)};
    to = {p.line, std::min(p.col, width) + 1};
}

void Selection::press(const Grid& grid, Pos at, int clicks) {
    unit_ = std::clamp(clicks, 1, 3);
    unit_at(grid, at, anchor_start_, anchor_end_);
    dragging_ = true;
    active_ = unit_ > 1;
    start_ = anchor_start_;
    end_ = anchor_end_;
    remember(grid);
}

void Selection::drag(const Grid& grid, Pos to) {
    Pos from, until;
    unit_at(grid, to, from, until);
    if (from < anchor_start_) {
        start_ = from;
        end_ = anchor_end_;
    } else {
        start_ = anchor_start_;
        end_ = std::max(until, anchor_end_);
    }
    active_ = true;
    remember(grid);
}

void Selection::clear() {
    active_ = dragging_ = false;
    guarded_ = false;
    kept_.clear();
}

void Selection::collapse() {
    start_ = end_;
    guarded_ = false;
    kept_.clear();
}

namespace {

// A selected row's part as follow() compares it: blanks at its end do not
// count, so narrowing the pane past them keeps the selection.
std::string kept_text(const Row& row, int from, int to) {
    std::string s = row.text(from, to);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void Selection::remember(const Grid& grid) {
    kept_.clear();
    // While the button is down the anchor matters even before anything is
    // selected: the drag goes on from it.
    guarded_ = active_ ? start_ < end_ : dragging_;
    if (!guarded_) return;
    guard_from_ = active_ ? start_ : anchor_start_;
    guard_to_ = active_ ? end_ : anchor_end_;
    kept_clears_ = grid.clears();
    for (long n = std::max(guard_from_.line, grid.pushed()); n <= guard_to_.line; ++n) {
        const Row* row = grid.line(n);
        if (!row) break;
        const bool last = n == guard_to_.line;
        const int from = n == guard_from_.line ? guard_from_.col : 0;
        const int to = last ? guard_to_.col : static_cast<int>(row->cells.size());
        // The last row's wrap only says whether the line goes on after it.
        kept_.push_back({n, kept_text(*row, from, to), row->wrapped && !last});
    }
}

bool Selection::follow(const Grid& grid) {
    if (!guarded_) return false;
    bool gone =
        grid.clears() != kept_clears_ || guard_from_.line < grid.pushed() - grid.scrollback_size();
    for (const Kept& k : kept_) {
        if (gone) break;
        if (k.line < grid.pushed()) continue;  // scrolled into the scrollback as it was
        const Row* row = grid.line(k.line);
        const bool last = k.line == guard_to_.line;
        const int from = k.line == guard_from_.line ? guard_from_.col : 0;
        const int to = !row ? 0 : last ? guard_to_.col : static_cast<int>(row->cells.size());
        const std::string now = row ? kept_text(*row, from, to) : std::string();
        const bool wrapped = row && row->wrapped && !last;
        gone = now != k.text || wrapped != k.wrapped;
    }
    if (gone) {
        clear();
        return true;
    }
    remember(grid);  // rows that came back from the scrollback are screen rows now
    return false;
}

std::string Selection::release(const Grid& grid) {
    dragging_ = false;
    if (!active_) return {};
    return text(grid, start_, end_);
}

std::string Selection::text(const Grid& grid) const {
    if (!active_ || !(start_ < end_)) return {};
    return text(grid, start_, end_);
}

std::string Selection::text(const Grid& grid, Pos from, Pos to) const {
    std::string s;
    // Only lines the grid has: a place far outside it costs nothing.
    const long oldest = grid.pushed() - grid.scrollback_size();
    const long newest = grid.pushed() + grid.rows() - 1;
    for (long n = std::max(from.line, oldest); n <= std::min(to.line, newest); ++n) {
        const Row* row = grid.line(n);
        if (!row) continue;
        const int size = static_cast<int>(row->cells.size());
        const int first = n == from.line ? from.col : 0;
        const bool last = n == to.line;
        int end = last ? std::min(to.col, size) : size;
        if (!(row->wrapped && !last)) end = std::min(end, row->used());
        if (end > first) s += row->text(first, end);
        if (!last && !row->wrapped) s += '\n';
    }
    return s;
}

}  // namespace term
