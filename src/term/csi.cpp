// CSI sequences: what each final byte, leader and intermediate asks for.
#include <algorithm>

#include "term/emulator.h"

namespace term {

// Sorts a sequence by its leader, then by its intermediate, and only then by the final byte alone.
// Each stage returns, so a form that is not known there is dropped and never taken for the plain
// sequence with the same final: "CSI ? 5 n" cannot end up as the status report "CSI 5 n".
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
            case 'J':  // DECSED
                // The true asks for the selective erase, which spares the cells written while
                // DECSCA protection was on.
                erase_display(s.value(0), true);
                return;
            case 'K':  // DECSEL
                erase_line(s.value(0), true);
                return;
            case 'n':
                private_status_report(s);
                return;
            case 's':
                if (!s.intermediate_count) save_private_modes(s);
                return;
            case 'r':
                if (!s.intermediate_count) restore_private_modes(s);
                return;
            case 'u':
                keyboard_csi(s);
                return;
            case 'p':
                // DECRQM for a private mode; the form without "?" is answered further down with
                // false.
                if (s.intermediate_code() == '$') report_mode(s.value(0), true);
                return;
            default:
                return;
        }
    }
    if (s.leader == '>' || s.leader == '=') {
        if (s.final == 'c' || s.final == 'q')
            device_attributes(s);  // and XTVERSION
        else if (s.final == 'u' || (s.leader == '>' && (s.final == 'm' || s.final == 'n')))
            keyboard_csi(s);
        return;
    }
    if (s.leader == '<') {
        if (s.final == 'u') keyboard_csi(s);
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
                if (s.final == '@' || s.final == 'A') {  // SL, SR: the margins' text sideways
                    // The column operations start at the cursor, so it is lent to them at the top
                    // left corner of the margins and put back afterwards. The application must not
                    // see it move.
                    const int col = cursor_col_, row = cursor_row_;
                    cursor_col_ = margin_left_;
                    cursor_row_ = region_top_;
                    if (s.final == '@')
                        delete_columns(s.count(0));
                    else
                        insert_columns(s.count(0));
                    cursor_col_ = col;
                    cursor_row_ = row;
                }
                return;
            case '"':
                if (s.final == 'q') {  // DECSCA
                    // Changes the pen only, so it counts for characters written from now on.
                    // Values other than 0, 1 and 2 leave the protection as it is.
                    const int ps = s.value(0);
                    if (ps == 1)
                        pen_.fg |= FgProtected;
                    else if (ps == 0 || ps == 2)
                        pen_.fg &= ~FgProtected;
                } else if (s.final == 'p') {
                    set_conformance(s.value(0), s.value(1));
                }
                return;
            case '*':
                // 0 and 1 both choose the stream extent, 2 the rectangle; a larger value changes
                // nothing.
                if (s.final == 'x' && s.value(0) <= 2)
                    attr_rectangle_ = s.value(0) == 2;  // DECSACE
                if (s.final == 'y') rectangle_checksum(s);
                return;
            case '\'':
                // Shifting by more columns than the screen has would do no more than shifting by
                // its full width.
                if (s.final == '}') insert_columns(std::min(s.count(0), cols));
                if (s.final == '~') delete_columns(std::min(s.count(0), cols));
                return;
            case '$':
                if (s.final == 'p')
                    report_mode(s.value(0), false);
                else
                    rect_csi(s);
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
            // The top margin stops the cursor only when it starts at or below it. With region_top_
            // 5, going up 10 from row 8 ends at row 5, but from row 3 it ends at row 0.
            move_to(std::max(cursor_row_ - n, cursor_row_ >= region_top_ ? region_top_ : 0),
                    cursor_col_);
            break;
        case 'B':
        case 'e':
            // region_bottom_ is the row after the region, hence the - 1. With 24 rows and
            // region_bottom_ 20, going down 50 from row 10 ends at 19, and from row 21 at 23.
            move_to(std::min(cursor_row_ + n,
                             cursor_row_ < region_bottom_ ? region_bottom_ - 1 : rows - 1),
                    cursor_col_);
            break;
        case 'C':
        case 'a':
            cursor_forward(n);
            break;
        case 'D':
            cursor_back(n);
            break;
        case 'E':
            move_to(std::min(cursor_row_ + n,
                             cursor_row_ < region_bottom_ ? region_bottom_ - 1 : rows - 1),
                    cursor_col_);
            carriage_return();
            break;
        case 'F':
            move_to(std::max(cursor_row_ - n, cursor_row_ >= region_top_ ? region_top_ : 0),
                    cursor_col_);
            carriage_return();
            break;
        case 'G':
        case '`':
            // move_to_origin takes a row counted from the origin, so the current row is converted
            // first. With origin mode on, region_top_ 5 and the cursor in row 7, it gets 2 and the
            // row stays the same.
            move_to_origin(cursor_row_ - (modes_.origin ? region_top_ : 0), s.count(0) - 1);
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
            scroll_up_in(region_top_, region_bottom_, n);
            break;
        case 'T':
            // With several parameters the same final is xterm's mouse highlight request, which
            // must not scroll the text.
            if (s.param_count <= 1) scroll_down_in(region_top_, region_bottom_, n);
            break;
        case 'X': {
            wrap_pending_ = false;
            // The end column is exclusive and held at the screen's edge: 10 characters from column
            // 75 of 80 erase 75 to 79. The cursor stays where it is.
            grid_.erase(cursor_row_, cursor_col_, std::min(cols, cursor_col_ + n), blank_bg());
            break;
        }
        case 'Z':
            tab_back(n);
            break;
        case 'b':
            repeat_last(s.count(0));
            break;
        case 'c':
            device_attributes(s);
            break;
        case 'd':
            // The counterpart of 'G': the row is new, and the column is converted so that it does
            // not change.
            move_to_origin(s.count(0) - 1, cursor_col_ - (modes_.origin ? margin_left_ : 0));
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
            // 5 asks whether the terminal is well, 6 where the cursor is. The position is sent
            // counted from 1 and, in origin mode, from the margins: row 7 with region_top_ 5 is
            // reported as 3.
            if (s.value(0) == 5)
                reply("\033[0n");
            else if (s.value(0) == 6)
                reply("\033[" +
                      std::to_string(cursor_row_ - (modes_.origin ? region_top_ : 0) + 1) + ";" +
                      std::to_string(cursor_col_ - (modes_.origin ? margin_left_ : 0) + 1) + "R");
            break;
        case 'r':
            // The top goes from 1-based to 0-based, while the bottom stays as sent because the
            // region's end is exclusive: "CSI 5;20 r" gives 4 and 20. Without a bottom the region
            // reaches the last row.
            set_region(s.count(0) - 1, s.count(1, rows));
            break;
        case 's':  // DECSLRM while the margins mode is on, else save the cursor
            // The mode decides first, so while it is on even a bare "CSI s" sets the margins and
            // saves no cursor.
            if (modes_.lr_margins)
                set_lr_margins(s.count(0) - 1, s.count(1, cols));
            else if (s.param_count == 0)
                save_cursor();
            break;
        case 't':
            window_op(s);
            break;
        case 'u':
            if (s.param_count == 0) restore_cursor();
            break;
        default:
            break;
    }
}

}  // namespace term
