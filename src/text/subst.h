// Turning what the user typed or selected into literal text: the selection,
// the place holders of command templates, "~" and "$VAR" in paths, and "." or
// ".." against a directory. Every result is at most kMaxLine (1023) bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plexa {

// The primary selection as it is, newlines and all; "" when it is empty or
// longer than 999 bytes.
std::string get_seln();

// The path of the one node selected in the file tree, "" when none or several
// are. The tree installs the provider; until then the answer is "".
void set_tree_selection_provider(std::function<std::string()> provider);
std::string GetFileTreeName();

// Fills one place holder of a command template, first occurrence only:
// "$$$" with the first line of the selection, unchanged (the user chose it as
// part of a command); otherwise "???" with the tree path, quoted for the place
// it stands in (text/quote.h) for the shell named by csh, and as keys for its
// line editor when typed. Neither: the template. "" when the filled command
// would pass kMaxLine bytes (a cut command could do something else than the
// one asked for) or when the path has no safe form in its place.
std::string fix_command(std::string_view command, bool csh, bool typed = false);
// Typed into the user's shell, as named by SHELL.
std::string fix_command(std::string_view command);

// Expands source the way a csh user expects: "\x" gives x, "$NAME" and
// "${NAME}" the variable's value (left as written when it is not set), and a
// leading "~" or "~user" the home directory (left as written when unknown; a
// leading "\~" stays "~"). Leading blanks, tabs and newlines are skipped, and
// trailing ones removed from the caller's source itself. Relative paths stay
// relative, ".." stays. Returns 0.
int expand_path(std::string& source, std::string& dest);
std::string expand_path(std::string_view source);

// "." gives dir, ".." dir without its last component, "./x" dir/x, and each
// leading "../" takes one more component off dir ("../x" against "/a" is
// "/x"); a "../" past the top leaves what is left of dir alone ("" for an
// absolute one). Any other path, and ".." against a dir without "/", is
// returned unchanged.
std::string replace_dot(std::string_view path, std::string_view dir);

}  // namespace plexa
