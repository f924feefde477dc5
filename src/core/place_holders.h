// The selection and the place holders of command templates: what the user
// selected, on screen or in the file tree, turned into literal text of a
// command. Every result is at most kMaxLine (1023) bytes.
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
std::function<std::string()>& tree_selection_provider();  // empty until set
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

}  // namespace plexa
