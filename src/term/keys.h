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

// How the application asked to hear modified keys: xterm's modifyOtherKeys
// level (0 off; 1 keys without a control code of their own; 2 every key
// with Ctrl or Alt, as CSI 27 ; mods ; code ~), and the progressive
// keyboard protocol's flags (bit 1, disambiguate: Escape and keys with
// Ctrl or Alt as CSI code ; mods u, so Ctrl-I is not Tab).
struct KeyboardModes {
    int modify_other_keys = 0;
    unsigned flags = 0;
};

// The keys whose legacy bytes are control codes.
enum class TextKey { Return, Tab, BackSpace, Escape };

// A text key (text: what it types; with Ctrl the key's own character, a
// letter in lower case) in those modes; mods is a KeyMod mask.
std::string encode_text_key(std::string_view text, unsigned mods, const KeyboardModes& modes);
// Return, Tab, BackSpace and Escape in those modes; newline_mode (LNM)
// makes Return CR LF.
std::string encode_key(TextKey key, unsigned mods, const KeyboardModes& modes, bool newline_mode);

}  // namespace term
