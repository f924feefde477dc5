// What a text typed into the user's terminal becomes on its way to the shell.
// A name's control byte comes here as kLiteralNext and the byte
// (text/quote.h typed_keys); every other byte is a key and goes out as it is.
// A ^V the user typed before a control byte asks for the same and is taken so.
// Whether the pair can reach the command line as that byte depends on who
// reads the terminal and on its line modes at that moment, which the shell
// sets:
// - A line editor at the shell's prompt (ICANON off): the terminal itself
//   still acts on its signal keys (ISIG: VINTR, VQUIT, VSUSP) and on flow
//   control (IXON: VSTART, VSTOP) before any editor sees them, and it maps CR
//   and LF (ICRNL, INLCR, IGNCR); the pair goes out with the byte that arrives
//   as the one wanted, unless the terminal takes it. zsh sets ICRNL and INLCR
//   itself and reads the two swapped back, so for zsh the bytes go as they are.
// - Canonical input (ICANON on) or another program in front: the bytes are
//   read now by the terminal's own rules (its VLNEXT would eat the guard) and
//   later by the shell's editor, or by a program that is no line editor, so a
//   text holding such a pair is refused. The supported shells all read their
//   prompt with an editor; a shell without one is refused the same way.
// A name's bytes that no line editor keeps (text/quote.h editor_takes) come
// here as kLiteralNext and the byte too, inside single quotes. In bash, zsh
// and ksh a run of them becomes a word of its own, $'\xHH...', between the
// quote closed before it and reopened after it, which all three read as
// those very bytes; the csh family has no such word and is refused them, as
// is a shell that is not at its prompt (another program would read the word
// as it stands). In a locale that is not UTF-8 zsh and tcsh change any byte
// from 0x80 up, so a text holding one is refused for them; bash and ksh take
// such bytes as they are.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace plexa {

struct TerminalState {
    termios modes{};
    bool shell_in_front = false;  // the shell's process group reads the terminal
    bool zsh = false;             // the shell is zsh (its own CR and LF handling)
    bool csh = false;             // the csh family
    bool utf8 = true;             // the shell's character type is UTF-8
};

// The bytes to write for text into keys; false, with why set to a one-line
// message for the user, when a pair cannot be typed now (keys is then
// unspecified). Text without a pair comes back unchanged.
bool keys_for_terminal(std::string_view text, const TerminalState& state, std::string& keys,
                       std::string& why);

}  // namespace plexa
