// ANSI and DEC private modes: setting them (SM, RM, DECSET, DECRST) and
// reporting them (DECRQM).
#include <algorithm>

#include "term/emulator.h"

namespace term {

// Parameters are applied from left to right, so a later one acts on what an earlier one left: CSI
// ? 40 ; 3 h first allows the column switch and then makes it. An unknown number is passed over
// and the rest still count. restore_private_modes comes through here too, so a side effect added
// to a case also happens on a restore.
void Emulator::set_mode(const Sequence& s, bool on) {
    for (int k = 0; k < std::max(s.param_count, 1); ++k) {
        int m = s.value(k, -1);
        // The same number means different things with and without the '?', so ANSI modes must not
        // reach the switch: CSI 4 h turns insert on, CSI ? 4 h changes nothing.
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
            case 3:
                // Ignored until mode 40 has allowed it, because the switch clears the screen.
                if (modes_.allow_columns) set_column_mode(on);
                break;
            case 40:
                modes_.allow_columns = on;
                break;
            case 45:
                modes_.reverse_wrap = on;
                break;
            case 1045:
                modes_.reverse_wrap2 = on;
                break;
            case 69:
                modes_.lr_margins = on;
                // Without the mode the margins must span the full width, or text would stay
                // confined to the old ones. The right margin is kept as one past the last column,
                // hence cols() and not cols() - 1.
                if (!on) {
                    margin_left_ = 0;
                    margin_right_ = grid_.cols();
                }
                break;
            case 1004:
                modes_.focus_events = on;
                break;
            case 5:
                // Compared before the assignment: setting the mode to the value it already has
                // costs no repaint.
                if (modes_.reverse_video != on) grid_.mark_all_dirty();
                modes_.reverse_video = on;
                break;
            case 6:
                // The flag changes before the move, so that the cursor goes home under the new
                // mode.
                modes_.origin = on;
                move_to_origin(0, 0);
                break;
            case 7:
                modes_.autowrap = on;
                // A wrap still pending from the last column would otherwise break the line at the
                // next character although autowrap is now off.
                if (!on) wrap_pending_ = false;
                break;
            case 12:
                modes_.cursor_blink = on;
                grid_.row(cursor_row_).dirty = true;
                break;
            case 25:
                modes_.cursor_visible = on;
                grid_.row(cursor_row_).dirty = true;
                break;
            case 2026:
                if (on)
                    begin_synchronized_update();
                else
                    end_synchronized_update();
                break;
            case 47:
            case 1047:
                // These two switch screens and leave the cursor alone; saving it is left to 1048,
                // or to 1049, which does both.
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
                    // A second set while the alternate screen is up must do nothing, or
                    // save_cursor would overwrite the position saved on entry. The reset below has
                    // the matching guard, so a stray one does not move the cursor.
                    if (grid_.alt_active()) break;
                    save_cursor();
                    grid_.set_alt(true);
                    wrap_pending_ = false;
                } else {
                    if (!grid_.alt_active()) break;
                    // The reverse of entry: back to the main screen first, then the cursor that
                    // was saved there.
                    grid_.set_alt(false);
                    restore_cursor();
                }
                break;
            case 9:
            case 1000:
            case 1002:
            case 1003:
                // The four tracking modes share one field, so setting one replaces another, and
                // resetting whichever of them turns tracking off: after 1002 is set, a reset of
                // 1000 leaves 0.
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

// Answers in DECRQM's values: 1 set, 2 reset, 0 not recognized. save_private_modes relies on the 0
// to skip modes that are not kept, so a mode added to set_mode needs its case here before it can
// be reported or saved.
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
        case 3:
            return st(modes_.columns_132);
        case 40:
            return st(modes_.allow_columns);
        case 45:
            return st(modes_.reverse_wrap);
        case 1045:
            return st(modes_.reverse_wrap2);
        case 69:
            return st(modes_.lr_margins);
        case 1004:
            return st(modes_.focus_events);
        case 5:
            return st(modes_.reverse_video);
        case 6:
            return st(modes_.origin);
        case 7:
            return st(modes_.autowrap);
        case 12:
            return st(modes_.cursor_blink);
        case 25:
            return st(modes_.cursor_visible);
        case 2026:
            return st(modes_.synchronized);
        case 47:
        case 1047:
        case 1049:
            // One flag answers for all three numbers, whichever of them switched the screen.
            return st(grid_.alt_active());
        case 9:
        case 1000:
        case 1002:
        case 1003:
            // The field holds one number, so at most one tracking mode reports as set: with 1003
            // on, 1000 answers 2.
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

// XTSAVE and XTRESTORE: the private modes named, each with the value it
// had; a mode this terminal does not keep is not saved.
void Emulator::save_private_modes(const Sequence& s) {
    for (int k = 0; k < s.param_count; ++k) {
        const int m = s.value(k, -1);
        const int state = mode_state(m, true);
        if (state != 1 && state != 2) continue;
        // There is one entry a mode, not a stack: saving a mode twice keeps the later value.
        auto it = std::find_if(saved_modes_.begin(), saved_modes_.end(),
                               [&](const auto& x) { return x.first == m; });
        if (it != saved_modes_.end())
            it->second = state == 1;
        else
            saved_modes_.emplace_back(m, state == 1);
    }
}

void Emulator::restore_private_modes(const Sequence& s) {
    for (int k = 0; k < s.param_count; ++k) {
        const int m = s.value(k, -1);
        auto it = std::find_if(saved_modes_.begin(), saved_modes_.end(),
                               [&](const auto& x) { return x.first == m; });
        // A mode that was never saved keeps its present value. An entry found is not removed, so
        // the same value can be restored again.
        if (it == saved_modes_.end()) continue;
        // Each mode goes through set_mode as a sequence of its own, so that its side effects
        // follow: restoring 1049 really switches the screen, where writing the field would not.
        Sequence one;
        one.leader = '?';
        one.param_count = 1;
        one.params[0] = m;
        set_mode(one, it->second);
    }
}

// DECCOLM: the window is asked for 132 or 80 columns (where its size is
// the user's it stays as it is); either way the screen is cleared, the
// margins reset and the cursor goes home.
void Emulator::set_column_mode(bool wide) {
    modes_.columns_132 = wide;
    // Called before the clearing, and the loops below ask the grid for its size afresh, so they
    // cover whatever size it has after the callback.
    if (on_columns) on_columns(wide ? 132 : 80);
    reset_margins();
    for (int r = 0; r < grid_.rows(); ++r) grid_.erase(r, 0, grid_.cols(), kDefaultColor);
    for (int r = 0; r < grid_.rows(); ++r) grid_.row(r).size = LineSize::Normal;
    grid_.note_cleared();
    move_to(0, 0);
}

// The keyboard's modes: CSI > 4 ; Pv m (modifyOtherKeys, reset by
// CSI > 4 n), and the progressive protocol's CSI > flags u (push),
// CSI < n u (pop), CSI = flags ; how u (set, or, and-not) and CSI ? u
// (asked: CSI ? flags u).
void Emulator::keyboard_csi(const Sequence& s) {
    // Each screen has its own stack, so flags pushed by a full-screen program on the alternate
    // screen do not reach the shell on the main one. back() holds the flags in force; the bottom
    // entry must exist before the first call and is never removed here.
    std::vector<unsigned>& stack = kbd_flags_[grid_.alt_active() ? 1 : 0];
    constexpr unsigned kKnown = 1;  // disambiguate
    if (s.final == 'm') {
        // With no parameters, or with 4 and no level, the level goes back to 0. A level out of
        // range is clamped, so 5 becomes 2.
        if (s.param_count == 0 || s.value(0) == 4)
            modify_other_keys_ = s.param_count > 1 ? std::clamp(s.value(1), 0, 2) : 0;
        return;
    }
    if (s.final == 'n') {
        if (s.value(0) == 4) modify_other_keys_ = 0;
        return;
    }
    switch (s.leader) {
        case '?':
            reply("\033[?" + std::to_string(stack.back()) + "u");
            break;
        case '>':
            // A full stack drops its oldest pushed entry, the second one; the first is the base
            // that pops come back to.
            if (stack.size() >= kMaxKeyboardFlags) stack.erase(stack.begin() + 1);
            // Bits that are not supported are dropped before they are stored, so a later query
            // shows the application what it really got: a push of 5 is reported as 1.
            stack.push_back(static_cast<unsigned>(s.value(0)) & kKnown);
            break;
        case '<':
            // The count comes from the application. Capping it at the stack's limit keeps a huge
            // number from spinning the loop, and the size check keeps the base entry.
            for (int k = std::min(s.count(0), static_cast<int>(kMaxKeyboardFlags)); k > 0; --k)
                if (stack.size() > 1) stack.pop_back();
            break;
        case '=': {
            const unsigned flags = static_cast<unsigned>(s.value(0)) & kKnown;
            const int how = s.count(1);
            if (how == 1)
                stack.back() = flags;
            else if (how == 2)
                stack.back() |= flags;
            else if (how == 3)
                stack.back() &= ~flags;
            break;
        }
        default:
            break;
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

// DECSCUSR: 0 and 1 a blinking block, 2 a steady one, 3 and 4 an
// underline, 5 and 6 a bar, blinking and steady; other values change nothing.
void Emulator::set_cursor_style(int ps) {
    // This check also bounds the index into shapes, which has seven entries, 0 to 6.
    if (ps < 0 || ps > 6) return;
    static constexpr CursorShape shapes[] = {
        CursorShape::Block,     CursorShape::Block, CursorShape::Block, CursorShape::Underline,
        CursorShape::Underline, CursorShape::Bar,   CursorShape::Bar};
    modes_.cursor_shape = shapes[ps];
    // Odd values blink and even ones are steady, except 0, which is even but means the same as 1.
    modes_.cursor_blink = ps <= 1 || ps % 2 == 1;
    grid_.row(cursor_row_).dirty = true;
}

// The frame is taken when the update begins: that is the last one the
// application finished. A set while one is under way changes nothing.
void Emulator::begin_synchronized_update() {
    // Copying again in the middle of an update would replace the finished frame with a half-drawn
    // one.
    if (modes_.synchronized) return;
    modes_.synchronized = true;
    ++updates_begun_;
    const int rows = grid_.rows();
    frame_.rows.resize(static_cast<size_t>(rows));
    // Rows are copied by value, so what the application draws from now on does not show in the
    // frame. The cursor's place and look are copied with them, to match those rows.
    for (int r = 0; r < rows; ++r) frame_.rows[static_cast<size_t>(r)] = grid_.row(r);
    frame_.cursor_row = cursor_row_;
    frame_.cursor_col = cursor_col_;
    frame_.cursor_visible = modes_.cursor_visible;
    frame_.cursor_shape = modes_.cursor_shape;
    frame_.cursor_blink = modes_.cursor_blink;
}

void Emulator::end_synchronized_update() {
    // A reset with no update under way must not force a full repaint.
    if (!modes_.synchronized) return;
    modes_.synchronized = false;
    grid_.mark_all_dirty();  // the whole new frame shows at once
}

}  // namespace term
