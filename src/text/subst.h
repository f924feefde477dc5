// Turning what the user typed into literal text: "~" and "$VAR" in paths, and
// "." or ".." against a directory. Every result is at most kMaxLine (1023)
// bytes.
#pragma once

#include <string>
#include <string_view>

namespace plexa {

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
