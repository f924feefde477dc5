// Cursor motion, tab stops, erasing, inserting and deleting characters and
// lines, and the scrolling region they keep to.
#include <algorithm>

#include "term/emulator.h"

namespace term {

// Columns before from keep the stops the application set, which resize relies on when the screen
// widens. On 80 columns the defaults are 8, 16 and so on to 72; column 0 gets none.
void Emulator::reset_tabs(int from) {
    int cols = grid_.cols();
    tab_stops_.resize(static_cast<size_t>(cols));
    for (int c = std::max(from, 0); c < cols; ++c)
        tab_stops_[static_cast<size_t>(c)] = c % 8 == 0 && c > 0;
}

void Emulator::index() {
    wrap_pending_ = false;
    if (cursor_row_ == region_bottom_ - 1) {
        // The whole width, as nearly always: straight to the grid.
        if (margin_left_ == 0 && margin_right_ == grid_.cols())
            grid_.scroll_up(region_top_, region_bottom_, 1, blank_bg());
        else if (in_lr_margins())
            scroll_up_in(region_top_, region_bottom_, 1);
    } else if (cursor_row_ < grid_.rows() - 1) {
        ++cursor_row_;
    }
}

void Emulator::reverse_index() {
    wrap_pending_ = false;
    if (cursor_row_ == region_top_) {
        if (in_lr_margins()) scroll_down_in(region_top_, region_bottom_, 1);
    } else if (cursor_row_ > 0) {
        --cursor_row_;
    }
}

// To the left margin, from inside the margins or in origin mode; to the
// row's start from left of them.
void Emulator::carriage_return() {
    cursor_col_ = modes_.origin || cursor_col_ >= margin_left_ ? margin_left_ : 0;
    wrap_pending_ = false;
}

// Back n columns, stopping at the left margin (or the row's start, from
// left of it). With autowrap and reverse wraparound (mode 45) on, going
// past it continues at the right margin of the row above, any row, up to
// the region's top left; extended reverse wraparound (1045 as well) goes on
// round from there to the bottom right.
void Emulator::cursor_back(int n) {
    const bool rev = modes_.autowrap && modes_.reverse_wrap && in_lr_margins();
    if (wrap_pending_ && rev) --n;  // the pending wrap counts as one column
    wrap_pending_ = false;
    if (n <= 0) return;
    const int left = cursor_col_ < margin_left_ ? 0 : margin_left_;
    if (!rev || cursor_col_ - n >= left) {
        cursor_col_ = std::max(cursor_col_ - n, left);
        return;
    }
    const int width = margin_right_ - margin_left_;
    const int top = cursor_row_ >= region_top_ ? region_top_ : 0;
    const int bottom = cursor_row_ < region_bottom_ ? region_bottom_ : grid_.rows();
    const long cells = static_cast<long>(width) * (bottom - top);
    long at = static_cast<long>(cursor_row_ - top) * width + (cursor_col_ - margin_left_) - n;
    if (at < 0) at = modes_.reverse_wrap2 ? (at % cells + cells) % cells : 0;
    cursor_row_ = top + static_cast<int>(at / width);
    cursor_col_ = margin_left_ + static_cast<int>(at % width);
}

void Emulator::cursor_forward(int n) {
    const Row& row = grid_.row(cursor_row_);
    const int edge = right_edge(row);
    wrap_pending_ = false;
    cursor_col_ = std::min(cursor_col_ + n, edge - 1);
}

// DECBI and DECFI: one column left or right, or at the margin the text
// between the margins moves the other way (a blank column comes in).
void Emulator::back_index() {
    wrap_pending_ = false;
    if (cursor_col_ == margin_left_) {
        if (cursor_row_ >= region_top_ && cursor_row_ < region_bottom_) insert_columns(1);
    } else if (cursor_col_ > 0) {
        --cursor_col_;
    }
}

void Emulator::forward_index() {
    wrap_pending_ = false;
    if (cursor_col_ == margin_right_ - 1) {
        if (cursor_row_ < region_top_ || cursor_row_ >= region_bottom_) return;
        const int col = cursor_col_;
        cursor_col_ = margin_left_;
        delete_columns(1);
        cursor_col_ = col;
    } else if (cursor_col_ < grid_.cols() - 1) {
        ++cursor_col_;
    }
}

void Emulator::scroll_up_in(int top, int bottom, int n, bool to_scrollback) {
    n = std::min(n, bottom - top);
    if (n <= 0) return;
    if (margin_left_ == 0 && margin_right_ == grid_.cols()) {
        grid_.scroll_up(top, bottom, n, blank_bg(), to_scrollback);
        return;
    }
    grid_.move_rect(top, bottom - n, margin_left_, margin_right_, top + n, margin_left_);
    for (int r = bottom - n; r < bottom; ++r)
        grid_.erase(r, margin_left_, margin_right_, blank_bg());
}

void Emulator::scroll_down_in(int top, int bottom, int n) {
    n = std::min(n, bottom - top);
    if (n <= 0) return;
    if (margin_left_ == 0 && margin_right_ == grid_.cols()) {
        grid_.scroll_down(top, bottom, n, blank_bg());
        return;
    }
    grid_.move_rect(top + n, bottom, margin_left_, margin_right_, top, margin_left_);
    for (int r = top; r < top + n; ++r) grid_.erase(r, margin_left_, margin_right_, blank_bg());
}

void Emulator::move_to(int row, int col) {
    cursor_row_ = std::clamp(row, 0, grid_.rows() - 1);
    const int cols =
        grid_.row(cursor_row_).size == LineSize::Normal ? grid_.cols() : grid_.cols() / 2;
    cursor_col_ = std::clamp(col, 0, cols - 1);
    wrap_pending_ = false;
}

// In origin mode rows and columns count from the region's top and the left
// margin, and the cursor stays inside them.
void Emulator::move_to_origin(int row, int col) {
    if (modes_.origin)
        move_to(std::clamp(region_top_ + row, region_top_, region_bottom_ - 1),
                std::clamp(margin_left_ + col, margin_left_, margin_right_ - 1));
    else
        move_to(row, col);
}

// Tabs forward stop at the right margin, from wherever they start (from
// right of it they go back to it); tabs back stop at the left margin from
// inside the margins. Both as xterm has them.
void Emulator::tab_forward(int n) {
    int last = margin_right_ - 1;
    if (grid_.row(cursor_row_).size != LineSize::Normal)
        last = std::min(last, grid_.cols() / 2 - 1);
    if (cursor_col_ > last) {
        cursor_col_ = last;
        wrap_pending_ = false;
        return;
    }
    // At the last column the pending wrap stays: the next glyph wraps.
    if (cursor_col_ < last) wrap_pending_ = false;
    while (n-- > 0 && cursor_col_ < last) {
        do ++cursor_col_;
        while (cursor_col_ < last && !tab_stops_[static_cast<size_t>(cursor_col_)]);
    }
}

void Emulator::tab_back(int n) {
    const int first = in_lr_margins() ? margin_left_ : 0;
    wrap_pending_ = false;
    while (n-- > 0 && cursor_col_ > first) {
        do --cursor_col_;
        while (cursor_col_ > first && !tab_stops_[static_cast<size_t>(cursor_col_)]);
    }
}

void Emulator::erase_cells(int r, int c0, int c1, bool selective) {
    if (!selective) {
        grid_.erase(r, c0, c1, blank_bg());
        return;
    }
    // Runs of unprotected cells, each erased whole.
    const Row& row = grid_.row(r);
    c0 = std::max(c0, 0);
    c1 = std::min(c1, grid_.cols());
    for (int c = c0; c < c1;) {
        while (c < c1 && (row.cells[static_cast<size_t>(c)].fg & FgProtected)) ++c;
        int e = c;
        while (e < c1 && !(row.cells[static_cast<size_t>(e)].fg & FgProtected)) ++e;
        if (e > c) grid_.erase(r, c, e, blank_bg());
        c = e;
    }
}

// DECDWL, DECDHL, DECSWL: the cursor's row takes the size; a double-size
// row keeps only its first half.
void Emulator::set_line_size(LineSize size) {
    Row& row = grid_.row(cursor_row_);
    if (row.size == size) return;
    const int half = grid_.cols() / 2;
    if (size != LineSize::Normal) grid_.erase(cursor_row_, half, grid_.cols(), kDefaultColor);
    row.size = size;
    row.dirty = true;
    if (size != LineSize::Normal && cursor_col_ >= half) cursor_col_ = half - 1;
}

// A row erased whole is single size again.
void Emulator::erase_display(int how, bool selective) {
    int rows = grid_.rows(), cols = grid_.cols();
    wrap_pending_ = false;
    auto whole = [&](int r) {
        erase_cells(r, 0, cols, selective);
        if (!selective) grid_.row(r).size = LineSize::Normal;
    };
    switch (how) {
        case 0:
            erase_cells(cursor_row_, cursor_col_, cols, selective);
            for (int r = cursor_row_ + 1; r < rows; ++r) whole(r);
            break;
        case 1:
            for (int r = 0; r < cursor_row_; ++r) whole(r);
            erase_cells(cursor_row_, 0, cursor_col_ + 1, selective);
            break;
        case 2:
            for (int r = 0; r < rows; ++r) whole(r);
            if (!selective) grid_.note_cleared();
            break;
        case 3:
            if (!selective) grid_.clear_scrollback();
            break;
        default:
            break;
    }
}

void Emulator::erase_line(int how, bool selective) {
    int cols = grid_.cols();
    wrap_pending_ = false;
    switch (how) {
        case 0:
            erase_cells(cursor_row_, cursor_col_, cols, selective);
            break;
        case 1:
            erase_cells(cursor_row_, 0, cursor_col_ + 1, selective);
            break;
        case 2:
            erase_cells(cursor_row_, 0, cols, selective);
            break;
        default:
            break;
    }
}

// Characters and lines move only between the margins, and not at all
// from outside them.
void Emulator::insert_chars(int n) {
    if (!in_lr_margins()) return;
    const int right = margin_right_;
    n = std::min(n, right - cursor_col_);
    if (cursor_col_ + n < right)
        grid_.move_rect(cursor_row_, cursor_row_ + 1, cursor_col_ + n, right, cursor_row_,
                        cursor_col_);
    grid_.erase(cursor_row_, cursor_col_, cursor_col_ + n, blank_bg());
}

void Emulator::delete_chars(int n) {
    wrap_pending_ = false;
    if (!in_lr_margins()) return;
    const int right = margin_right_;
    n = std::min(n, right - cursor_col_);
    if (cursor_col_ + n < right)
        grid_.move_rect(cursor_row_, cursor_row_ + 1, cursor_col_, right - n, cursor_row_,
                        cursor_col_ + n);
    grid_.erase(cursor_row_, right - n, right, blank_bg());
}

void Emulator::insert_lines(int n) {
    if (cursor_row_ < region_top_ || cursor_row_ >= region_bottom_ || !in_lr_margins()) return;
    scroll_down_in(cursor_row_, region_bottom_, n);
    carriage_return();
}

void Emulator::delete_lines(int n) {
    if (cursor_row_ < region_top_ || cursor_row_ >= region_bottom_ || !in_lr_margins()) return;
    // Deleted lines are gone: they do not go to the scrollback.
    scroll_up_in(cursor_row_, region_bottom_, n, false);
    carriage_return();
}

// DECIC and DECDC: columns from the cursor's to the right margin, in the
// rows of the region, move right or left by n.
void Emulator::insert_columns(int n) {
    if (cursor_row_ < region_top_ || cursor_row_ >= region_bottom_ || !in_lr_margins()) return;
    n = std::min(n, margin_right_ - cursor_col_);
    if (cursor_col_ + n < margin_right_)
        grid_.move_rect(region_top_, region_bottom_, cursor_col_ + n, margin_right_, region_top_,
                        cursor_col_);
    for (int r = region_top_; r < region_bottom_; ++r)
        grid_.erase(r, cursor_col_, cursor_col_ + n, blank_bg());
}

void Emulator::delete_columns(int n) {
    if (cursor_row_ < region_top_ || cursor_row_ >= region_bottom_ || !in_lr_margins()) return;
    n = std::min(n, margin_right_ - cursor_col_);
    if (cursor_col_ + n < margin_right_)
        grid_.move_rect(region_top_, region_bottom_, cursor_col_, margin_right_ - n, region_top_,
                        cursor_col_ + n);
    for (int r = region_top_; r < region_bottom_; ++r)
        grid_.erase(r, margin_right_ - n, margin_right_, blank_bg());
}

void Emulator::set_region(int top, int bottom) {
    int rows = grid_.rows();
    bottom = std::min(bottom, rows);
    // A refused region leaves the old one and the cursor alone. The full screen is let through
    // even when it has a single row.
    if (top >= bottom - 1 && !(top == 0 && bottom == rows)) return;  // at least two rows
    region_top_ = top;
    region_bottom_ = bottom;
    // Needs the new bounds in place: in origin mode home is the new region's top row.
    move_to_origin(0, 0);
}

// DECSLRM: at least two columns, as the region has two rows.
void Emulator::set_lr_margins(int left, int right) {
    const int cols = grid_.cols();
    right = std::min(right, cols);
    if (left >= right - 1) return;
    margin_left_ = left;
    margin_right_ = right;
    move_to_origin(0, 0);
}

void Emulator::reset_margins() {
    region_top_ = 0;
    region_bottom_ = grid_.rows();
    margin_left_ = 0;
    margin_right_ = grid_.cols();
}

}  // namespace term
