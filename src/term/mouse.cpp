#include "term/mouse.h"

#include <string>

#include "term/keys.h"

namespace term {

namespace {

// The button's code before modifiers: 0..2 the buttons, 64 and 65 the
// wheel, -1 for none.
int button_code(MouseButton b) {
    switch (b) {
        case MouseButton::Left:
            return 0;
        case MouseButton::Middle:
            return 1;
        case MouseButton::Right:
            return 2;
        case MouseButton::WheelUp:
            return 64;
        case MouseButton::WheelDown:
            return 65;
        case MouseButton::None:
            break;
    }
    return -1;
}

bool is_wheel(MouseButton b) {
    return b == MouseButton::WheelUp || b == MouseButton::WheelDown;
}

bool reported(const MouseEvent& ev, MouseTracking tracking) {
    switch (ev.action) {
        case MouseEvent::Press:
            return ev.button != MouseButton::None && tracking != MouseTracking::Off;
        case MouseEvent::Release:
            // Nobody releases a wheel notch.
            return ev.button != MouseButton::None && !is_wheel(ev.button) &&
                   tracking != MouseTracking::Off && tracking != MouseTracking::X10;
        case MouseEvent::Motion:
            if (tracking == MouseTracking::AnyEvent) return true;
            return tracking == MouseTracking::ButtonEvent && ev.button != MouseButton::None &&
                   !is_wheel(ev.button);
    }
    return false;
}

// A value of the old encodings: one byte of 32 + v, or in UTF-8 mode the
// character 32 + v. False when it does not fit.
bool put_value(std::string& out, int v, MouseEncoding encoding) {
    int c = 32 + v;
    if (encoding == MouseEncoding::Default) {
        if (c > 255) return false;
        out += static_cast<char>(c);
        return true;
    }
    if (c > 0x7ff) return false;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return true;
}

}  // namespace

std::string encode_mouse(const MouseEvent& ev, MouseTracking tracking, MouseEncoding encoding) {
    // Cells past any screen (kept from overflowing below) are not reported.
    constexpr int kFar = 1 << 20;
    if (!reported(ev, tracking) || ev.row < 0 || ev.col < 0 || ev.row > kFar || ev.col > kFar)
        return {};
    int code = button_code(ev.button);
    // The old encodings cannot say which button went up; motion with none
    // held counts as "released" too.
    if (code < 0 || (ev.action == MouseEvent::Release && encoding != MouseEncoding::Sgr)) code = 3;
    if (ev.action == MouseEvent::Motion) code += 32;
    // X10 presses carry no modifiers.
    if (tracking != MouseTracking::X10) {
        if (ev.mods & KeyModShift) code += 4;
        if (ev.mods & KeyModAlt) code += 8;
        if (ev.mods & KeyModCtrl) code += 16;
    }
    const int x = ev.col + 1, y = ev.row + 1;
    if (encoding == MouseEncoding::Sgr)
        return "\033[<" + std::to_string(code) + ';' + std::to_string(x) + ';' + std::to_string(y) +
               (ev.action == MouseEvent::Release ? 'm' : 'M');
    std::string out = "\033[M";
    if (!put_value(out, code, encoding) || !put_value(out, x, encoding) ||
        !put_value(out, y, encoding))
        return {};
    return out;
}

}  // namespace term
