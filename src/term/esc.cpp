// Single controls (C0, and C1 in either form) and ESC sequences:
// character set designations, DECALN, saving the cursor, resets.
#include "term/emulator.h"

namespace term {

// Acts on one control code at once; a code without a case here changes nothing. C1 codes arrive as
// their 8-bit values, so ESC D is expected as 0x84.
void Emulator::control(unsigned c) {
    switch (c) {
        case 0x07:
            if (on_bell) on_bell();
            break;
        case 0x08:  // from the pending wrap too: the cursor is on the last column
            cursor_back(1);
            break;
        case 0x09:
            tab_forward(1);
            break;
        case 0x0a:
        case 0x0b:
        case 0x0c:
            // LF, VT and FF all move down one line and keep the column; only newline mode adds the
            // return to the first column.
            index();
            if (modes_.newline) carriage_return();
            break;
        case 0x0d:
            carriage_return();
            break;
        case 0x0e:
            charset_in_gl_ = 1;
            break;
        case 0x0f:
            charset_in_gl_ = 0;
            break;
        case 0x84:
            index();
            break;  // IND
        case 0x85:
            index();
            carriage_return();
            break;  // NEL
        case 0x88:
            // Sets one stop and leaves the others. The table is indexed by column, so it must have
            // an entry for each column the cursor can stand on.
            tab_stops_[static_cast<size_t>(cursor_col_)] = 1;
            break;  // HTS
        case 0x8d:
            reverse_index();
            break;  // RI
        case 0x8e:
            // Kept apart from charset_in_gl_, so the set chosen by SO, SI or a locking shift stays
            // in force underneath.
            single_shift_to_ = 2;
            break;  // SS2
        case 0x8f:
            single_shift_to_ = 3;
            break;  // SS3
        case 0x9a:
            reply("\033[?1;2c");
            break;  // DECID
        default:
            break;
    }
}

void Emulator::escape(const Sequence& s) {
    // The finals '(' to '+' are adjacent codes, so subtracting '(' gives set 0 to 3: ESC ) 0 puts
    // DecGraphics in charsets_[1]. A final that is neither '0' nor 'A' selects Ascii.
    if (s.intermediate_count == 1 && s.intermediates[0] >= '(' && s.intermediates[0] <= '+') {
        Charset set = s.final == '0' ? DecGraphics : s.final == 'A' ? British : Ascii;
        charsets_[s.intermediates[0] - '('] = set;
        return;
    }
    if (s.intermediate_count == 1 && s.intermediates[0] == '#') {
        switch (s.final) {
            case '3':
                set_line_size(LineSize::DoubleTop);
                break;
            case '4':
                set_line_size(LineSize::DoubleBottom);
                break;
            case '5':
                set_line_size(LineSize::Normal);
                break;
            case '6':
                set_line_size(LineSize::DoubleWidth);
                break;
            case '8':  // DECALN: the screen full of E, every row single size
                reset_margins();
                grid_.fill_screen(Cell{'E', kDefaultColor, kDefaultColor, 1, 0});
                move_to(0, 0);
                break;
            default:
                break;
        }
        return;
    }
    if (s.intermediate_count == 1 && s.intermediates[0] == ' ') {
        // S7C1T and S8C1T: how replies spell their controls (8-bit not on a
        // VT100 level).
        if (s.final == 'F') eight_bit_controls_ = false;
        // At level 61 or below this turns 8-bit replies off, even if they were on before.
        if (s.final == 'G') eight_bit_controls_ = conformance_level_ > 61;
        return;
    }
    // The finals below mean something only without an intermediate. If others came through, ESC %
    // 8 would restore the cursor.
    if (s.intermediate_count) return;
    switch (s.final) {
        case '6':
            back_index();
            break;
        case '7':
            save_cursor();
            break;
        case '8':
            restore_cursor();
            break;
        case '9':
            forward_index();
            break;
        case 'c':
            hard_reset();
            break;
        case '=':
            modes_.keypad = true;
            break;
        case '>':
            modes_.keypad = false;
            break;
        case 'n':
            // A locking shift: it uses the same field as SO and SI, so it lasts until one of them
            // or another locking shift.
            charset_in_gl_ = 2;
            break;
        case 'o':
            charset_in_gl_ = 3;
            break;
        default:
            break;
    }
}

}  // namespace term
