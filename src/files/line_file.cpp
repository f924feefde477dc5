/*
 * Pulls bytes one at a time with getc; the shorter overload throws the cut flags away.
 */
#include "files/line_file.h"

namespace plexa {

bool read_line(std::FILE* f, std::string& line, LineCut& cut) {
    line.clear();
    cut = LineCut{};
    int c = std::getc(f);
    if (c == EOF) return false;
    size_t length = 0;
    for (; c != EOF && c != '\n'; c = std::getc(f)) {
        if (c == '\0') cut.nul = true;
        if (!cut.nul && length < kMaxFileLine) line.push_back(static_cast<char>(c));
        // Byte 1024 is the first to set too_long; a line of exactly 1023 bytes is whole.
        if (++length > kMaxFileLine) cut.too_long = true;
    }
    return true;
}

bool read_line(std::FILE* f, std::string& line) {
    LineCut cut;
    return read_line(f, line, cut);
}

}  // namespace plexa
