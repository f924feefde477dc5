// What the mouse does, as the application asked to hear it: xterm's mouse
// reports (X10 presses, normal tracking, button-event and any-event
// tracking) in its three encodings. Pure: the pane decides which events to
// report; this only spells them.
#pragma once

#include <string>

namespace term {

// DECSET 9, 1000, 1002, 1003.
enum class MouseTracking { Off, X10, Normal, ButtonEvent, AnyEvent };
// The default one (a byte of 32 + value each), UTF-8 (DECSET 1005) and SGR
// (DECSET 1006).
enum class MouseEncoding { Default, Utf8, Sgr };

enum class MouseButton { None, Left, Middle, Right, WheelUp, WheelDown };

struct MouseEvent {
    enum Action { Press, Release, Motion };
    Action action = Press;
    // For Motion, the button held (None: the pointer moved with none held).
    MouseButton button = MouseButton::Left;
    unsigned mods = 0;     // KeyMod mask (term/keys.h)
    int row = 0, col = 0;  // the cell, 0-based from the screen's top left
};

// The report for ev, or "" when the tracking mode does not report it (a
// release in X10 mode, motion outside the motion modes, a wheel release)
// or the encoding cannot carry its cell (past column or row 223 in the
// default encoding, 2015 in UTF-8).
std::string encode_mouse(const MouseEvent& ev, MouseTracking tracking, MouseEncoding encoding);

}  // namespace term
