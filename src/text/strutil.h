// Small operations on byte strings shared by the command builders, the file
// readers and the window handlers. Plain bytes, no character sets; the only
// white space each one knows is the one it names.
//
// Paths and command lines are at most 1023 bytes. The operations whose result
// is such a path or line (replace_text, get_name, getdirname) cut it to
// kMaxLine bytes; the others return whatever length the input gives.
#pragma once

#include <string>
#include <string_view>

namespace plexa {

inline constexpr size_t kMaxLine = 1023;  // a 1024-byte buffer less its terminator

std::string remove_spaces(std::string_view src);          // every ' ' goes, tabs stay
std::string remove_nontext(std::string_view src);         // every ' ', '\n' and '\t' goes
std::string remove_leading_blanks(std::string_view src);  // leading ' ' and '\t' only
void remove_trailing_spaces(std::string& s);              // trailing ' ' only
void remove_trailing_slashes(std::string& s);             // "///" becomes ""
void remove_nl(std::string& s);                           // cut at the first '\n'

// Both keep the length: comment bytes become blanks, so columns stay put.
// "/*" to the next "*/" inclusive; an unclosed "/*" blanks the rest, and a
// stray "*/" is blanked as well.
void remove_comments1(std::string& s);
// "//" up to, not including, the next '\n'.
void remove_comments2(std::string& s);

// A backslash before every blank. Only blanks: names from the file system are
// quoted with text/quote.h instead.
std::string ConvertSpaces(std::string_view src);
std::string convert_tolower(std::string_view src);  // ASCII letters only
std::string convert_toupper(std::string_view src);

// The first occurrence of pattern replaced, searched in the original text
// only, so the replacement may hold the pattern. No occurrence: the text
// itself. An empty pattern occurs at the start. Cut to kMaxLine bytes.
std::string replace_text(std::string_view text, std::string_view pattern,
                         std::string_view replacement);

// After the last '/' (all of it without one). Cut to kMaxLine bytes.
std::string get_name(std::string_view path);
// As get_name, uncut.
std::string getfilename(std::string_view path);
// Cut at the last '/', which goes too ("/usr" gives ""); unchanged without
// one. Cut to kMaxLine bytes.
std::string getdirname(std::string_view path);

// Codes, tested in this order: -1 empty path, -2 no status (stat, which
// follows links, fails), 4 ".htm" anywhere in the path, 5 ".pdf" anywhere,
// 0 directory, 1 regular file, 6 anything else that exists (device, fifo,
// socket), which is "Other" in the bookmark file-type choice.
int GetFileType(std::string_view path);

}  // namespace plexa
