// The one rule for putting a name found on disk into a command line, so that
// the shell takes it as one literal word whatever bytes it holds. Text the user
// typed or selected goes into commands unchanged and never comes here.
//
// `csh` chooses the forms for the csh family: pass shell_is_csh(shell) for
// text typed into the user's shell, false for commands run by /bin/sh. The
// other forms hold in sh, ksh and bash, interactive bash included.
//
// Beyond the plain forms:
// - csh does history substitution on '!' even inside single quotes, and an
//   interactive bash does it inside double quotes; a backslash outside double
//   quotes stops both, so '!' is always written where a backslash guards it.
// - Inside csh double quotes a backslash guards only '!' and a newline, so the
//   csh form leaves the quotes for each of " $ ` \ and writes it escaped.
// - csh refuses a bare newline inside quotes but takes backslash-newline there
//   as a newline, so the csh forms write a newline in a name that way.
// - Bytes a line editor changes (text/line_keys.h) always stand inside single
//   quotes in the sh forms, so that the typed form can write them as a
//   $'\xHH' word there: quote_in_double leaves its quotes around them.
#pragma once

#include <string>
#include <string_view>

namespace plexa {

// True for the csh family: the shell's name contains "csh" (csh, tcsh).
bool shell_is_csh(std::string_view shell_name);

// For a template that already has the double quotes around the place: each of
// " $ ` \ gets a backslash; '!' is written as "\!" (the quote is closed and
// reopened around it). For csh, each of " $ ` \ ! is written that way and a
// newline as backslash-newline. Outside csh a run of bytes no line editor
// takes literally (editor_changes) is written between single quotes: "'...'".
std::string quote_in_double(std::string_view name, bool csh);

// A whole single-quoted word: '...' with ' written as '\''; for csh also '!'
// as \! and a newline as backslash-newline.
std::string quote_word(std::string_view name, bool csh);

// The name quoted for position pos of templ (where the place holder stands),
// for the context the shell really reads it in: quote_in_double inside
// double quotes, quote_word outside quotes, and a quote_word framed by closing
// and reopening the quote inside single quotes. "$(" opens a command of its
// own (a name there is an unquoted word again, double quotes before the "$("
// or not) up to its ")"; so does a backquote, whose body the shell reads
// again after taking a backslash off "\$", "\`", "\\" (and "\"" when the
// backquote stands in double quotes), so the name's form gets those
// backslashes for each backquote around it. The csh family has no "$(", and
// in its backquotes nothing guards '!', '`' or a newline, nor '$' or '"' when
// the backquote stands in double quotes: there the answer is "" for a name
// holding one, and a caller refuses the command. Any other non-empty name
// gives a non-empty text. The scan knows quotes, backslashes, "$(" with the
// parentheses inside it, and backquotes; not here-documents, comments or a
// case pattern's unmatched ")" inside "$(".
std::string quote_in_template(std::string_view templ, size_t pos, std::string_view name, bool csh);

// The length of the character at s[i] when the line editors take it as it
// is: 1 for a byte below 0x80, the sequence's length for valid UTF-8; 0 for a
// byte they change: one not in valid UTF-8 (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate), and the characters they
// read as keys or as a line's end: the C1 controls U+0080-U+009F and
// U+2028, U+2029. In a UTF-8 locale readline drops or joins such bytes and
// waits with a cut sequence for the next key; zsh, ksh and tcsh change them.
size_t editor_takes(std::string_view s, size_t i);
bool editor_changes(std::string_view s);

// A quoted name as keys for the user's shell: each control byte (below 0x20,
// and 0x7f) is preceded by kLiteralNext, the line editors' literal-next key
// (readline, tcsh, zsh and ksh all take ^V so), so a tab, ^U or a newline in
// a name is inserted into the command line instead of acting as a key. Each
// byte an editor would change (editor_takes gives 0) is preceded by it too,
// though no editor's literal-next keeps such a byte; the sh forms hold them
// inside single quotes, where type_into_shell writes a run of them as a
// $'\xHH' word, and refuses them for csh. type_into_shell turns each pair
// into what the terminal needs at that moment, or refuses the text
// (text/line_keys.h).
inline constexpr char kLiteralNext = '\x16';
std::string typed_keys(std::string_view quoted);

}  // namespace plexa
