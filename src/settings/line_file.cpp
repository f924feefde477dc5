/*
 * Reads one line, keeping at most kMaxFileLine bytes before any NUL but consuming everything up to
 * the newline or end.
 */
#include "settings/line_file.h"

namespace plexa {

bool read_line(std::FILE* f, std::string& line) {
    line.clear();
    int c = std::getc(f);
    if (c == EOF) return false;
    bool cut = false;
    for (; c != EOF && c != '\n'; c = std::getc(f)) {
        if (c == '\0') cut = true;
        if (!cut && line.size() < kMaxFileLine) line.push_back(static_cast<char>(c));
    }
    return true;
}

}  // namespace plexa
