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

namespace {

// The modifier parameter: 1 + the mask.
std::string mod_param(unsigned mods) {
    return std::to_string((mods & (KeyModShift | KeyModAlt | KeyModCtrl)) + 1);
}

std::string other_key(unsigned code, unsigned mods) {  // modifyOtherKeys' form
    return "\033[27;" + mod_param(mods) + ";" + std::to_string(code) + "~";
}

std::string csi_u(unsigned code, unsigned mods) {  // the progressive protocol's
    std::string out = "\033[" + std::to_string(code);
    if (mods & (KeyModShift | KeyModAlt | KeyModCtrl)) out += ";" + mod_param(mods);
    return out + "u";
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool has_control_alias(char c) {
    for (const ControlAlias& alias : kControlAliases)
        if (alias.keys.find(c) != std::string_view::npos) return true;
    return false;
}

}  // namespace

std::string encode_text_key(std::string_view text, unsigned mods, const KeyboardModes& modes) {
    const bool ctrl = mods & KeyModCtrl, alt = mods & KeyModAlt, shift = mods & KeyModShift;
    const bool one = text.size() == 1 && static_cast<unsigned char>(text[0]) >= 0x20 &&
                     static_cast<unsigned char>(text[0]) < 0x7f;
    if (one && (ctrl || alt) && (modes.flags & 1)) {
        // The key's unshifted character; Shift stays a modifier for
        // letters, for other characters it is in the character.
        char c = text[0];
        if (is_letter(c)) c = static_cast<char>(c | 0x20);
        const unsigned m = is_letter(c) ? mods : mods & ~KeyModShift;
        return csi_u(static_cast<unsigned char>(c), m);
    }
    // modifyOtherKeys: level 2 any modifier (Shift alone too), level 1 Ctrl
    // with a key that has no control code of its own.
    if (one && !(modes.flags & 1) &&
        ((modes.modify_other_keys >= 2 && (ctrl || alt || shift)) ||
         (modes.modify_other_keys == 1 && ctrl && !is_letter(text[0]) &&
          !has_control_alias(text[0])))) {
        char c = text[0];
        if (is_letter(c)) c = static_cast<char>(shift ? c & ~0x20 : c | 0x20);
        return other_key(static_cast<unsigned char>(c), mods);
    }
    return encode_text_key(text, ctrl, alt);
}

std::string encode_key(TextKey key, unsigned mods, const KeyboardModes& modes, bool newline_mode) {
    const bool ctrl = mods & KeyModCtrl, alt = mods & KeyModAlt, shift = mods & KeyModShift;
    const unsigned mask = mods & (KeyModShift | KeyModAlt | KeyModCtrl);
    static constexpr unsigned kCodes[] = {13, 9, 127, 27};
    const unsigned code = kCodes[static_cast<size_t>(key)];
    if (modes.flags & 1) {
        if (key == TextKey::Escape || mask) return csi_u(code, mods);
    } else if (mask && modes.modify_other_keys > 0 && key != TextKey::BackSpace &&
               !(key == TextKey::Tab && mask == KeyModShift) &&
               (modes.modify_other_keys >= 2 || ctrl || shift)) {
        return other_key(code, mods);
    }
    const std::string esc = alt ? "\033" : "";
    switch (key) {
        case TextKey::Return:
            return esc + (newline_mode ? "\r\n" : "\r");
        case TextKey::Tab:
            return shift ? std::string("\033[Z") : esc + "\t";
        case TextKey::BackSpace:
            return esc + (ctrl ? "\x08" : "\x7f");
        case TextKey::Escape:
            return esc + "\033";
    }
    return {};
}

}  // namespace term
