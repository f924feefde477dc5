// CSI sequences: what each final byte, leader and intermediate asks for.
#include <algorithm>

#include "term/emulator.h"

namespace term {

void Emulator::csi(const Sequence& s) {
    if (s.final == 'm' && !s.leader && !s.intermediate_count) {  // most of them
        sgr(s);
        return;
    }
    const int rows = grid_.rows(), cols = grid_.cols();
    if (s.leader == '?') {
        switch (s.final) {
            case 'h':
                set_mode(s, true);
                return;
            case 'l':
                set_mode(s, false);
                return;
            case 'J':
                erase_display(s.value(0));
                return;
            case 'K':
                erase_line(s.value(0));
                return;
            case 'n':
                if (s.value(0) == 6)
                    reply("\033[?" +
                          std::to_string(cursor_row_ - (modes_.origin ? region_top_ : 0) + 1) +
                          ";" + std::to_string(cursor_col_ + 1) + "R");
                return;
            case 'p':
                if (s.intermediate_code() == '$') {
                    int m = s.value(0);
                    reply("\033[?" + std::to_string(m) + ";" + std::to_string(mode_state(m, true)) +
                          "$y");
                }
                return;
            default:
                return;
        }
    }
    if (s.leader == '>') {
        if (s.final == 'c' && s.intermediate_count == 0) reply("\033[>0;100;0c");
        return;
    }
    if (s.leader) return;
    if (s.intermediate_count) {
        switch (s.intermediate_code()) {
            case '!':
                if (s.final == 'p') soft_reset();
                return;
            case ' ':
                if (s.final == 'q') set_cursor_style(s.value(0));
                return;
            case '$':
                if (s.final == 'p') {
                    int m = s.value(0);
                    reply("\033[" + std::to_string(m) + ";" + std::to_string(mode_state(m, false)) +
                          "$y");
                }
                return;
            default:
                return;
        }
    }
    // Repeats and sizes are bounded by the screen, so no count makes work
    // without end.
    int n = std::min(s.count(0), rows * cols);
    switch (s.final) {
        case '@':
            insert_chars(n);
            wrap_pending_ = false;
            break;
        case 'A':
            move_to(std::max(cursor_row_ - n, cursor_row_ >= region_top_ ? region_top_ : 0),
                    cursor_col_);
            break;
        case 'B':
        case 'e':
            move_to(std::min(cursor_row_ + n,
                             cursor_row_ < region_bottom_ ? region_bottom_ - 1 : rows - 1),
                    cursor_col_);
            break;
        case 'C':
        case 'a':
            move_to(cursor_row_, cursor_col_ + n);
            break;
        case 'D':
            move_to(cursor_row_, cursor_col_ - n);
            break;
        case 'E':
            move_to(std::min(cursor_row_ + n,
                             cursor_row_ < region_bottom_ ? region_bottom_ - 1 : rows - 1),
                    0);
            break;
        case 'F':
            move_to(std::max(cursor_row_ - n, cursor_row_ >= region_top_ ? region_top_ : 0), 0);
            break;
        case 'G':
        case '`':
            move_to(cursor_row_, s.count(0) - 1);
            break;
        case 'H':
        case 'f':
            move_to_origin(s.count(0) - 1, s.count(1) - 1);
            break;
        case 'I':
            tab_forward(n);
            break;
        case 'J':
            erase_display(s.value(0));
            break;
        case 'K':
            erase_line(s.value(0));
            break;
        case 'L':
            insert_lines(n);
            break;
        case 'M':
            delete_lines(n);
            break;
        case 'P':
            delete_chars(n);
            break;
        case 'S':
            grid_.scroll_up(region_top_, region_bottom_, std::min(n, region_bottom_ - region_top_),
                            pen_.bg);
            break;
        case 'T':
            if (s.param_count <= 1)
                grid_.scroll_down(region_top_, region_bottom_,
                                  std::min(n, region_bottom_ - region_top_), pen_.bg);
            break;
        case 'X': {
            wrap_pending_ = false;
            grid_.erase(cursor_row_, cursor_col_, std::min(cols, cursor_col_ + n), pen_.bg);
            break;
        }
        case 'Z':
            tab_back(n);
            break;
        case 'b':
            repeat_last(s.count(0));
            break;
        case 'c':
            if (s.value(0) == 0) reply("\033[?1;2c");
            break;
        case 'd':
            move_to_origin(s.count(0) - 1, cursor_col_);
            break;
        case 'g':
            if (s.value(0) == 0)
                tab_stops_[static_cast<size_t>(cursor_col_)] = 0;
            else if (s.value(0) == 3)
                std::fill(tab_stops_.begin(), tab_stops_.end(), 0);
            break;
        case 'h':
            set_mode(s, true);
            break;
        case 'l':
            set_mode(s, false);
            break;
        case 'm':
            sgr(s);
            break;
        case 'n':
            if (s.value(0) == 5)
                reply("\033[0n");
            else if (s.value(0) == 6)
                reply("\033[" +
                      std::to_string(cursor_row_ - (modes_.origin ? region_top_ : 0) + 1) + ";" +
                      std::to_string(cursor_col_ + 1) + "R");
            break;
        case 'r':
            set_region(s.count(0) - 1, s.count(1, rows));
            break;
        case 's':
            if (s.param_count == 0) save_cursor();
            break;
        case 'u':
            if (s.param_count == 0) restore_cursor();
            break;
        default:
            break;  // window reports and the like: refused without a reply
    }
}

}  // namespace term
