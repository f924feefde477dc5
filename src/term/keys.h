// What keys the user types become for the application: special keys as
// xterm sends them (a table of key x modifiers), and text keys with Ctrl
// and Alt applied.
#pragma once

#include <string>
#include <string_view>

namespace term {

// Special keys the emulator encodes (the rest are plain bytes).
enum class SpecialKey {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};
enum KeyMod : unsigned { KeyModShift = 1, KeyModAlt = 2, KeyModCtrl = 4 };

// Bytes for a special key; mods is a KeyMod mask. In cursor keys mode
// (DECCKM) the unmodified cursor keys are sent in their SS3 form.
std::string encode_key(SpecialKey key, unsigned mods, bool cursor_keys_mode);

// Bytes for the text a key produces: with Ctrl, one character becomes its
// control code (letters and the usual punctuation and digit aliases);
// with Alt, ESC goes first.
std::string encode_text_key(std::string_view text, bool ctrl, bool alt);

}  // namespace term
