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

// Scrolls only from the region's last row, where the cursor then stays. With region [0, 20) on 24
// rows, row 19 scrolls, row 21 moves to 22, and row 23 stays without scrolling. The column is
// kept.
void Emulator::index() {
    wrap_pending_ = false;
    if (cursor_row_ == region_bottom_ - 1)
        grid_.scroll_up(region_top_, region_bottom_, 1, pen_.bg);
    else if (cursor_row_ < grid_.rows() - 1)
        ++cursor_row_;
}

void Emulator::reverse_index() {
    wrap_pending_ = false;
    if (cursor_row_ == region_top_)
        grid_.scroll_down(region_top_, region_bottom_, 1, pen_.bg);
    else if (cursor_row_ > 0)
        --cursor_row_;
}

void Emulator::carriage_return() {
    cursor_col_ = 0;
    wrap_pending_ = false;
}

// Takes any row and column, negative ones included. Clearing the pending wrap makes the next glyph
// land at the new place; a caller that wants the wrap kept must set it afterwards, as
// restore_cursor does.
void Emulator::move_to(int row, int col) {
    cursor_row_ = std::clamp(row, 0, grid_.rows() - 1);
    cursor_col_ = std::clamp(col, 0, grid_.cols() - 1);
    wrap_pending_ = false;
}

void Emulator::move_to_origin(int row, int col) {
    // In origin mode the cursor cannot leave the region: with region [5, 20), row 30 becomes 35
    // and is clamped to 19.
    if (modes_.origin)
        move_to(std::clamp(region_top_ + row, region_top_, region_bottom_ - 1), col);
    else
        move_to(row, col);
}

void Emulator::tab_forward(int n) {
    int cols = grid_.cols();
    wrap_pending_ = false;
    // The inner loop steps before it tests, so a cursor already on a stop goes on to the next: 8
    // to 16. With no stop ahead it ends on the last column, and the outer test then ends the loop
    // however large n is.
    while (n-- > 0 && cursor_col_ < cols - 1) {
        do ++cursor_col_;
        while (cursor_col_ < cols - 1 && !tab_stops_[static_cast<size_t>(cursor_col_)]);
    }
}

void Emulator::tab_back(int n) {
    wrap_pending_ = false;
    while (n-- > 0 && cursor_col_ > 0) {
        do --cursor_col_;
        while (cursor_col_ > 0 && !tab_stops_[static_cast<size_t>(cursor_col_)]);
    }
}

void Emulator::erase_display(int how) {
    int rows = grid_.rows(), cols = grid_.cols();
    wrap_pending_ = false;
    switch (how) {
        case 0:
            grid_.erase(cursor_row_, cursor_col_, cols, pen_.bg);
            for (int r = cursor_row_ + 1; r < rows; ++r) grid_.erase(r, 0, cols, pen_.bg);
            break;
        case 1:
            for (int r = 0; r < cursor_row_; ++r) grid_.erase(r, 0, cols, pen_.bg);
            // The end is exclusive, so + 1 takes in the cursor's own cell.
            grid_.erase(cursor_row_, 0, cursor_col_ + 1, pen_.bg);
            break;
        case 2:
            for (int r = 0; r < rows; ++r) grid_.erase(r, 0, cols, pen_.bg);
            grid_.note_cleared();
            break;
        case 3:
            // Drops the history only; the cells on the screen stay.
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
        case 0:
            grid_.erase(cursor_row_, cursor_col_, cols, pen_.bg);
            break;
        case 1:
            grid_.erase(cursor_row_, 0, cursor_col_ + 1, pen_.bg);
            break;
        case 2:
            grid_.erase(cursor_row_, 0, cols, pen_.bg);
            break;
        default:
            break;
    }
}

void Emulator::insert_chars(int n) {
    int cols = grid_.cols();
    // From column 70 of 80 with n 3, columns 70 to 76 move to 73 to 79, then 70 to 72 are blanked;
    // what passes the edge is lost. The move must come before the erase. When n reaches the edge
    // there is nothing to move.
    n = std::min(n, cols - cursor_col_);
    if (cursor_col_ + n < cols)
        grid_.move_rect(cursor_row_, cursor_row_ + 1, cursor_col_ + n, cols, cursor_row_,
                        cursor_col_);
    grid_.erase(cursor_row_, cursor_col_, cursor_col_ + n, pen_.bg);
}

void Emulator::delete_chars(int n) {
    int cols = grid_.cols();
    wrap_pending_ = false;
    n = std::min(n, cols - cursor_col_);
    // The reverse of insert_chars: from column 70 of 80 with n 3, columns 73 to 79 move to 70 to
    // 76 and 77 to 79 are blanked.
    if (cursor_col_ + n < cols)
        grid_.move_rect(cursor_row_, cursor_row_ + 1, cursor_col_, cols - n, cursor_row_,
                        cursor_col_ + n);
    grid_.erase(cursor_row_, cols - n, cols, pen_.bg);
}

void Emulator::insert_lines(int n) {
    // Outside the region the request is ignored. Inside, the cursor's row serves as the top of the
    // scroll, so the rows above it stay put.
    if (cursor_row_ < region_top_ || cursor_row_ >= region_bottom_) return;
    grid_.scroll_down(cursor_row_, region_bottom_, std::min(n, region_bottom_ - cursor_row_),
                      pen_.bg);
    carriage_return();
}

void Emulator::delete_lines(int n) {
    if (cursor_row_ < region_top_ || cursor_row_ >= region_bottom_) return;
    // Deleted lines are gone: they do not go to the scrollback.
    grid_.scroll_up(cursor_row_, region_bottom_, std::min(n, region_bottom_ - cursor_row_), pen_.bg,
                    false);
    carriage_return();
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

}  // namespace term
