#include "text/line_keys.h"

#include <unistd.h>

#include "text/quote.h"

namespace plexa {

namespace {

bool is_set(cc_t key) {
    return key != _POSIX_VDISABLE;
}

// "^C" for the user; DEL is "^?".
std::string caret(unsigned char c) {
    if (c == 0x7f) return "^?";
    return std::string{'^', static_cast<char>(c + '@')};
}

// The byte that, as the terminal maps CR and LF, arrives as want; 0 when none.
unsigned char arriving_as(unsigned char want, const termios& m) {
    auto arrives = [&m](unsigned char sent) -> int {
        if (sent == '\r') return (m.c_iflag & IGNCR) ? -1 : (m.c_iflag & ICRNL) ? '\n' : '\r';
        if (sent == '\n') return (m.c_iflag & INLCR) ? '\r' : '\n';
        return sent;
    };
    if (arrives(want) == want) return want;
    unsigned char other = want == '\r' ? '\n' : '\r';
    if (want == '\r' || want == '\n')
        if (arrives(other) == want) return other;
    return 0;
}

// The terminal acts on c itself when no editor could take it.
bool taken_by_terminal(unsigned char c, const termios& m) {
    if (m.c_lflag & ISIG)
        for (int k : {VINTR, VQUIT, VSUSP})
            if (is_set(m.c_cc[k]) && m.c_cc[k] == c) return true;
    if (m.c_iflag & IXON)
        for (int k : {VSTART, VSTOP})
            if (is_set(m.c_cc[k]) && m.c_cc[k] == c) return true;
    return false;
}

}  // namespace

bool keys_for_terminal(std::string_view text, const TerminalState& state, std::string& keys,
                       std::string& why) {
    const termios& m = state.modes;
    bool editor = !(m.c_lflag & ICANON);
    keys.clear();
    keys.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 'x';
        if (text[i] != kLiteralNext || (next >= 0x20 && next != 0x7f)) {
            keys += text[i];
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[++i]);
        // Canonical input is read by a program now or waits for the shell's
        // editor, which would take the byte as a key after the terminal took
        // the guard: the same bytes read twice under different rules.
        if (!state.shell_in_front || !editor) {
            why = "Shell not at its prompt: a name with " + caret(c) + " is not typed";
            return false;
        }
        unsigned char sent = state.zsh ? c : arriving_as(c, m);
        if (sent == 0 || taken_by_terminal(sent, m)) {
            why = "A name holds " + caret(c) + ", which the terminal takes as a key: not typed";
            return false;
        }
        keys += kLiteralNext;
        keys += static_cast<char>(sent);
    }
    return true;
}

}  // namespace plexa
