// Reading the program's line-oriented data files (the setup file, commands
// files, the address book): a line holds at most 1023 bytes, as in a
// 1024-byte buffer, but an over-long line never spills into the next one.
#pragma once

#include <cstdio>
#include <string>

namespace plexa {

inline constexpr size_t kMaxFileLine = 1023;

// Reads the next line into line without its newline. Bytes past the first
// 1023, and everything from a NUL byte on, are dropped up to the line's end.
// Returns false at the end of the file (or a read error) before any byte; a
// last line without a newline still counts.
bool read_line(std::FILE* f, std::string& line);
// The same, and how the line was cut, for readers that must not take a part
// of a line for all of it.
struct LineCut {
    bool too_long = false;  // it had more than 1023 bytes
    bool nul = false;       // it held a NUL byte
    bool any() const { return too_long || nul; }
};
bool read_line(std::FILE* f, std::string& line, LineCut& cut);

}  // namespace plexa
