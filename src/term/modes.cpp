// ANSI and DEC private modes: setting them (SM, RM, DECSET, DECRST) and
// reporting them (DECRQM).
#include <algorithm>

#include "term/emulator.h"

namespace term {

void Emulator::set_mode(const Sequence& s, bool on) {
    for (int k = 0; k < std::max(s.param_count, 1); ++k) {
        int m = s.value(k, -1);
        if (s.leader != '?') {
            if (m == 4)
                modes_.insert = on;
            else if (m == 20)
                modes_.newline = on;
            continue;
        }
        switch (m) {
            case 1:
                modes_.cursor_keys = on;
                break;
            case 5:
                if (modes_.reverse_video != on) grid_.mark_all_dirty();
                modes_.reverse_video = on;
                break;
            case 6:
                modes_.origin = on;
                move_to_origin(0, 0);
                break;
            case 7:
                modes_.autowrap = on;
                if (!on) wrap_pending_ = false;
                break;
            case 25:
                modes_.cursor_visible = on;
                grid_.row(cursor_row_).dirty = true;
                break;
            case 47:
            case 1047:
                grid_.set_alt(on);
                wrap_pending_ = false;
                break;
            case 1048:
                if (on)
                    save_cursor();
                else
                    restore_cursor();
                break;
            case 1049:
                if (on) {
                    if (grid_.alt_active()) break;
                    save_cursor();
                    grid_.set_alt(true);
                    wrap_pending_ = false;
                } else {
                    if (!grid_.alt_active()) break;
                    grid_.set_alt(false);
                    restore_cursor();
                }
                break;
            case 9:
            case 1000:
            case 1002:
            case 1003:
                modes_.mouse_tracking = on ? m : 0;
                break;
            case 1005:
            case 1006:
                // One encoding at a time; turning off one not in use keeps the other.
                if (on)
                    modes_.mouse_encoding = m;
                else if (modes_.mouse_encoding == m)
                    modes_.mouse_encoding = 0;
                break;
            case 2004:
                modes_.bracketed_paste = on;
                break;
            default:
                break;
        }
    }
}

int Emulator::mode_state(int m, bool dec) const {
    auto st = [](bool b) { return b ? 1 : 2; };
    if (!dec) {
        if (m == 4) return st(modes_.insert);
        if (m == 20) return st(modes_.newline);
        return 0;
    }
    switch (m) {
        case 1:
            return st(modes_.cursor_keys);
        case 5:
            return st(modes_.reverse_video);
        case 6:
            return st(modes_.origin);
        case 7:
            return st(modes_.autowrap);
        case 25:
            return st(modes_.cursor_visible);
        case 47:
        case 1047:
        case 1049:
            return st(grid_.alt_active());
        case 9:
        case 1000:
        case 1002:
        case 1003:
            return st(modes_.mouse_tracking == m);
        case 1005:
        case 1006:
            return st(modes_.mouse_encoding == m);
        case 2004:
            return st(modes_.bracketed_paste);
        default:
            return 0;
    }
}

MouseTracking Emulator::mouse_tracking() const {
    switch (modes_.mouse_tracking) {
        case 9:
            return MouseTracking::X10;
        case 1000:
            return MouseTracking::Normal;
        case 1002:
            return MouseTracking::ButtonEvent;
        case 1003:
            return MouseTracking::AnyEvent;
        default:
            return MouseTracking::Off;
    }
}

MouseEncoding Emulator::mouse_encoding() const {
    switch (modes_.mouse_encoding) {
        case 1005:
            return MouseEncoding::Utf8;
        case 1006:
            return MouseEncoding::Sgr;
        default:
            return MouseEncoding::Default;
    }
}

}  // namespace term
