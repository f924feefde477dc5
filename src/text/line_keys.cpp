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

bool is_high(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// "\xff\xfe" for the user.
std::string hex_bytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        out += "\\x";
        out += kDigits[c >> 4];
        out += kDigits[c & 0xf];
    }
    return out;
}

}  // namespace

bool keys_for_terminal(std::string_view text, const TerminalState& state, std::string& keys,
                       std::string& why) {
    const termios& m = state.modes;
    bool editor = !(m.c_lflag & ICANON);
    const bool ready = state.shell_in_front && editor;
    keys.clear();
    keys.reserve(text.size());
    // The last key is a single quote of the text as it stands: inside single
    // quotes, the one that opened them.
    bool after_quote = false;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 'x';
        if (text[i] == kLiteralNext && next >= 0x80) {
            std::string run;
            for (; i + 1 < text.size() && text[i] == kLiteralNext && is_high(text[i + 1]); i += 2)
                run += text[i + 1];
            if (state.csh) {
                why = "A name holds " + hex_bytes(run) +
                      ", which the shell's line editor would change: not typed";
                return false;
            }
            if (!ready) {
                why = "Shell not at its prompt: a name with " + hex_bytes(run) + " is not typed";
                return false;
            }
            // The quote around the run closes before the word and opens
            // again after it; a quote that would hold nothing goes.
            if (after_quote)
                keys.pop_back();
            else
                keys += '\'';
            keys += "$'" + hex_bytes(run) + "'";
            if (i < text.size() && text[i] == '\'')
                ++i;
            else
                keys += '\'';
            after_quote = false;
            --i;
            continue;
        }
        if (is_high(text[i]) && !state.utf8 && (state.zsh || state.csh)) {
            size_t n = editor_takes(text, i);
            why = "The shell's locale is not UTF-8: a text with \"" +
                  std::string(text.substr(i, n ? n : 1)) + "\" is not typed";
            return false;
        }
        if (text[i] != kLiteralNext || (next >= 0x20 && next != 0x7f)) {
            keys += text[i];
            after_quote = text[i] == '\'';
            continue;
        }
        after_quote = false;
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
