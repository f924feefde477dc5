// Finding text in what the terminal shows and keeps: the scrollback and the
// screen, read as the user reads them. A line that the terminal wrapped is
// one line, so a word cut by the right edge is found whole; a wide character
// is one character however many cells it takes, and a character with its
// combining marks is matched as the text it is, never half of it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "term/grid.h"

namespace term {

// Cells [(line, col), (end_line, end_col)) in grid line numbers
// (Grid::line()); the end is just past the match's last cell, on that
// cell's row.
struct SearchMatch {
    long line = 0;
    int col = 0;
    long end_line = 0;
    int end_col = 0;
    bool operator==(const SearchMatch&) const = default;
    // The cell (l, c) lies inside the match.
    bool covers(long l, int c) const {
        return (l > line || (l == line && c >= col)) &&
               (l < end_line || (l == end_line && c < end_col));
    }
};

// A search for "e" in a flood of output stops counting here.
constexpr size_t kMaxSearchMatches = 100000;

// Every occurrence of needle (UTF-8) from the oldest line kept to the last
// screen row, oldest first, occurrences not overlapping. Without match_case,
// letters of any script match in either case. On the alternate screen only
// that screen is searched: its application owns it and has no history.
// An empty needle matches nothing.
std::vector<SearchMatch> find_text(const Grid& grid, std::string_view needle, bool match_case,
                                   size_t limit = kMaxSearchMatches);

}  // namespace term
