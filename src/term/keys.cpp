#include "term/keys.h"

#include <array>

namespace term {

namespace {

// How xterm sends a special key. Modifiers go in as a parameter, 1 + the
// mask (Shift 1, Alt 2, Ctrl 4): CSI 1 ; m final, or CSI number ; m ~.
enum class Form : unsigned char {
    Cursor,  // CSI final, or SS3 final in cursor keys mode
    Ss3,     // SS3 final (F1..F4)
    Tilde,   // CSI number ~
};

struct KeyForm {
    Form form;
    char final;  // Cursor and Ss3
    int number;  // Tilde
};

// By SpecialKey.
constexpr std::array<KeyForm, 22> kKeyForms = {{
    {Form::Cursor, 'A', 0},  // Up
    {Form::Cursor, 'B', 0},  // Down
    {Form::Cursor, 'D', 0},  // Left
    {Form::Cursor, 'C', 0},  // Right
    {Form::Cursor, 'H', 0},  // Home
    {Form::Cursor, 'F', 0},  // End
    {Form::Tilde, 0, 5},     // PageUp
    {Form::Tilde, 0, 6},     // PageDown
    {Form::Tilde, 0, 2},     // Insert
    {Form::Tilde, 0, 3},     // Delete
    {Form::Ss3, 'P', 0},     // F1
    {Form::Ss3, 'Q', 0},     // F2
    {Form::Ss3, 'R', 0},     // F3
    {Form::Ss3, 'S', 0},     // F4
    {Form::Tilde, 0, 15},    // F5
    {Form::Tilde, 0, 17},    // F6
    {Form::Tilde, 0, 18},    // F7
    {Form::Tilde, 0, 19},    // F8
    {Form::Tilde, 0, 20},    // F9
    {Form::Tilde, 0, 21},    // F10
    {Form::Tilde, 0, 23},    // F11
    {Form::Tilde, 0, 24},    // F12
}};
static_assert(kKeyForms.size() == static_cast<size_t>(SpecialKey::F12) + 1);

// Ctrl with a character that is not a letter: the control codes terminals
// agree on (Ctrl-Space is NUL, Ctrl-[ is ESC, Ctrl-? is DEL, and the digit
// row's aliases).
struct ControlAlias {
    std::string_view keys;
    char code;
};
constexpr ControlAlias kControlAliases[] = {
    {" @2", 0x00}, {"[3", 0x1b},  {"\\4", 0x1c}, {"]5", 0x1d},
    {"^~6", 0x1e}, {"_-7", 0x1f}, {"?8", 0x7f},
};

}  // namespace

std::string encode_key(SpecialKey key, unsigned mods, bool cursor_keys_mode) {
    const size_t at = static_cast<size_t>(key);
    if (at >= kKeyForms.size()) return {};
    const KeyForm& k = kKeyForms[at];
    const unsigned mask = mods & (KeyModShift | KeyModAlt | KeyModCtrl);
    const std::string modifier = mask ? ";" + std::to_string(mask + 1) : "";
    switch (k.form) {
        case Form::Tilde:
            return "\033[" + std::to_string(k.number) + modifier + "~";
        case Form::Cursor:
        case Form::Ss3:
            if (mask) return "\033[1" + modifier + k.final;
            if (k.form == Form::Cursor && !cursor_keys_mode) return std::string("\033[") + k.final;
            return std::string("\033O") + k.final;
    }
    return {};
}

std::string encode_text_key(std::string_view text, bool ctrl, bool alt) {
    if (text.empty()) return {};
    std::string out = alt ? "\033" : "";
    if (!ctrl || text.size() != 1) return out.append(text);
    char c = text[0];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        c = static_cast<char>(c & 0x1f);
    } else {
        for (const ControlAlias& alias : kControlAliases)
            if (alias.keys.find(c) != std::string_view::npos) {
                c = alias.code;
                break;
            }
    }
    return out += c;
}

}  // namespace term
