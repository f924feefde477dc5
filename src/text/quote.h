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
#pragma once

#include <string>
#include <string_view>

namespace plexa {

// True for the csh family: the shell's name contains "csh" (csh, tcsh).
bool shell_is_csh(std::string_view shell_name);

// For a template that already has the double quotes around the place: each of
// " $ ` \ gets a backslash; '!' is written as "\!" (the quote is closed and
// reopened around it). For csh, each of " $ ` \ ! is written that way and a
// newline as backslash-newline.
std::string quote_in_double(std::string_view name, bool csh);

// A whole single-quoted word: '...' with ' written as '\''; for csh also '!'
// as \! and a newline as backslash-newline.
std::string quote_word(std::string_view name, bool csh);

// The name quoted for position pos of templ (where the place holder stands):
// quote_in_double when pos is inside double quotes, quote_word when it is
// outside quotes, and a quote_word framed by closing and reopening the quote
// when it is inside single quotes. The scan knows quotes and backslashes only,
// not $(...) or backquote nesting.
std::string quote_in_template(std::string_view templ, size_t pos, std::string_view name,
                              bool csh);

}  // namespace plexa
