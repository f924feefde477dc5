// Paths from the file list's fields as words of a composed command. The
// fields are filled from directory listings, so what they hold is quoted as
// one literal word (text/quote.h); only a leading "~" or "~user" of a path
// the user typed stays outside the quotes for the shell to expand.
#pragma once

#include <string>
#include <string_view>

namespace plexa {

// For a command typed into the user's shell: a control byte in it comes as
// the literal-next key and the byte (text/quote.h typed_keys).
std::string shell_word(std::string_view path);
// For a command run by /bin/sh.
std::string sh_word(std::string_view path);
// For a script that a shell of the csh family (csh) or another reads from a
// file: nothing is typed, so control bytes stay as they are.
std::string script_word(std::string_view path, bool csh);

// Directory text + "/" + name, as every picked path is formed.
std::string join_path(std::string_view dir, std::string_view name);

}  // namespace plexa
