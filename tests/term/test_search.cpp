// Finding text in the scrollback and on the screen: what the output put
// there, found as the user reads it (wrapped rows one line, wide
// characters and combining marks as text), at grid line numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/emulator.h"
#include "term/search.h"

namespace {

using term::SearchMatch;

std::string show(const std::vector<SearchMatch>& found) {
    std::string s;
    for (const SearchMatch& m : found)
        s += "(" + std::to_string(m.line) + "," + std::to_string(m.col) + ")-(" +
             std::to_string(m.end_line) + "," + std::to_string(m.end_col) + ") ";
    return s;
}

TEST(TermSearch, FindsTextAsTheUserReadsIt) {
    struct Case {
        const char* what;
        int rows, cols;
        const char* output;
        const char* needle;
        bool match_case;
        std::vector<SearchMatch> want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"either case", 3, 20, "Make all\r\nmake ALL", "make", false, {{0, 0, 0, 4}, {1, 0, 1, 4}}},
        {"match case", 3, 20, "Make all\r\nmake ALL", "make", true, {{1, 0, 1, 4}}},
        {"upper-case needle", 3, 20, "Make all\r\nmake ALL", "ALL", false, {{0, 5, 0, 8}, {1, 5, 1, 8}}},
        {"either case beyond ASCII", 2, 20, "\u00c9cole \u00e9cole", "\u00e9cole", false, {{0, 0, 0, 5}, {0, 6, 0, 11}}},
        {"beyond ASCII, matching case", 2, 20, "\u00c9cole \u00e9cole", "\u00e9cole", true, {{0, 6, 0, 11}}},
        {"a word the right edge cut", 3, 10, "abcdefghijklmnop", "ijkl", false, {{0, 8, 1, 2}}},
        {"never across a line end", 3, 10, "abc\r\ndef", "cd", false, {}},
        {"blanks between words count", 3, 10, "a  b", "a  b", false, {{0, 0, 0, 4}}},
        {"a wide character is one", 2, 20, "a\u4e2d\u6587b", "\u6587b", false, {{0, 3, 0, 6}}},
        {"a wide character alone spans its cells", 2, 20, "a\u4e2d\u6587b", "\u4e2d", false, {{0, 1, 0, 3}}},
        // 9 columns: the second wide character does not fit and wraps whole,
        // leaving the last cell empty; the text reads on without a blank.
        {"a wide character wrapped whole", 3, 9, "abcdefg\u4e2d\u6587", "g\u4e2d\u6587", false, {{0, 6, 1, 2}}},
        {"a mark is part of its character", 2, 20, "cafe\u0301 cafe", "cafe\u0301", false, {{0, 0, 0, 4}}},
        {"half a marked character is no match", 2, 20, "cafe\u0301 cafe", "cafe", false, {{0, 5, 0, 9}}},
        {"matches do not overlap", 2, 10, "aaaaa", "aa", false, {{0, 0, 0, 2}, {0, 2, 0, 4}}},
        {"empty needle", 2, 10, "abc", "", false, {}},
        // Two rows: "abcdefghij" goes to the scrollback (line 0) while the
        // line goes on on the screen.
        {"across the scrollback's end", 2, 10, "abcdefghijKLMNOPQRSTuv", "ijKL", false, {{0, 8, 1, 2}}},
        {"in the scrollback and on the screen", 2, 10, "one\r\ntwo\r\none\r\n", "ONE", false, {{0, 0, 0, 3}, {2, 0, 2, 3}}},
        {"only the alternate screen while it shows", 3, 20, "seek\r\n\033[?1049hto seek", "seek", false, {{1, 3, 1, 7}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        term::Emulator emu(c.rows, c.cols);
        emu.feed(c.output, std::string(c.output).size());
        const std::vector<SearchMatch> got = term::find_text(emu.grid(), c.needle, c.match_case);
        EXPECT_EQ(got, c.want) << show(got);
    }
}

TEST(TermSearch, StopsAtTheLimitAndKeepsToTheKeptLines) {
    term::Emulator emu(3, 20);
    std::string out;
    for (int i = 0; i < term::Grid::kScrollbackRows + 50; ++i)
        out += "x" + std::to_string(i) + "\r\n";
    emu.feed(out.data(), out.size());
    const auto all = term::find_text(emu.grid(), "x", false);
    ASSERT_EQ(all.size(), static_cast<size_t>(term::Grid::kScrollbackRows + 2));
    // The oldest line kept is the first found; lines that left are not.
    EXPECT_EQ(all.front().line, emu.grid().pushed() - emu.grid().scrollback_size());
    EXPECT_EQ(term::find_text(emu.grid(), "x48", false).front().line, all.front().line);
    EXPECT_EQ(term::find_text(emu.grid(), "x0", false).size(), 0u);
    EXPECT_EQ(term::find_text(emu.grid(), "x", false, 7).size(), 7u);
}

}  // namespace
