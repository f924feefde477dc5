// The emulator and grid without a shell: output replayed into a pane
// (ttysw_output) and compared with the screen a terminal shows for it.
// Every replay runs twice, in one piece and a byte at a time, so state that
// spans reads (escape sequences, UTF-8, pending wraps) is covered too.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "term/emulator.h"
#include "ui/termpane.h"

namespace {

using term::Cell;

// Feeds terminal output to a pane or a bare emulator and compares what it leaves: text, cursor,
// scrollback, cells, replies and selection. Replays come from the table in replays(), pass through
// input_of() and are judged by check(). Where no screen is written down, two emulators fed the
// same bytes are compared with each other instead. The safety tests gather what on_reply sends and
// use expect_whole() to test the grid's invariants, and the selection tests deliver events built
// by mouse(). Nearly all state lives in the pane or emulator, so each case starts with a fresh
// one.
struct CellCheck {
    int row, col;
    // 0 stands for a cell without a glyph, which is either a blank or the right half of a wide
    // character; width tells the two apart.
    char32_t ch;
    // 0 is the default colour; the others are built with indexed_color() or rgb_color().
    term::Color fg, bg;
    uint8_t attrs;
    // 2 for the left cell of a wide character, 0 for the cell it covers to the right, 1 otherwise.
    uint8_t width = 1;
};

struct Replay {
    const char* name;
    int rows, cols;
    std::string input;   // bytes, or "@file" under tests/data/term
    std::vector<std::string> screen;   // top rows; the rest are blank
    // Counted from 0 and never beyond the last column: after "$ abc" fills a row of five the
    // cursor reports column 4, with the wrap still pending.
    int cur_row, cur_col;
    // The logical line, so rows joined by an automatic wrap come back as one, even when the first
    // of them has left the screen.
    std::string line;    // line_to_cursor()
    int scrollback = 0;
    // For what row text cannot show, such as colours, attributes and the halves of wide
    // characters. Cells not listed go unchecked.
    std::vector<CellCheck> cells = {};
};

std::string input_of(const Replay& r) {
    // A leading "@" always means a file, so a literal input must not begin with one.
    if (!r.input.empty() && r.input[0] == '@')
        return plexa_test::read_file(std::string(PLEXA_TEST_DATA) + "/term/" + r.input.substr(1));
    return r.input;
}

// To trace the first case: 15 letters in 10 columns fill row 0 and put "klmno" on row 1, which
// leaves the cursor at row 1, column 5. The row ended by wrapping, so line_to_cursor() gives all
// 15 letters. In the second case CR LF ends the full row and the line is just "ab".
const std::vector<Replay>& replays() {
    using term::indexed_color;
    using term::rgb_color;
    // Some literals are split after a hex escape, as in "\xad" "d". C++ reads as many hex digits
    // as follow, so unsplit the letter would become part of the escape.
    static const std::vector<Replay> cases = {
        {"auto-wrap joins the logical line", 3, 10, "abcdefghijklmno", {"abcdefghij", "klmno"}, 1, 5,
         "abcdefghijklmno"},
        {"a full row ended by CR LF is no wrap", 3, 10, "0123456789\r\nab", {"0123456789", "ab"}, 1, 2, "ab"},
        {"a wrapped line reaches into the scrollback", 2, 5, "abcdefghijklm", {"fghij", "klm"}, 1, 3,
         "abcdefghijklm", 1},
        {"cursor past the last column", 2, 5, "$ abc", {"$ abc"}, 0, 4, "$ abc"},
        {"a wide character that does not fit wraps whole", 2, 5, "abcd\xe4\xb8\xad", {"abcd", "\xe4\xb8\xad"}, 1, 2,
         "abcd\xe4\xb8\xad", 0, {{1, 0, U'\u4e2d', 0, 0, 0, 2}, {1, 1, 0, 0, 0, 0, 0}}},
        // The cursor waits on the wide character, not on the last column.
        {"a wide character that ends the row wraps on", 2, 5, "abc\xe4\xb8\xad" "d", {"abc\xe4\xb8\xad", "d"}, 1, 1,
         "abc\xe4\xb8\xad" "d"},
        {"combining marks stay on their base", 1, 10, "e\xcc\x81" "a\xcc\x8a\xcc\x81z", {"e\xcc\x81" "a\xcc\x8a\xcc\x81z"}, 0,
         3, "e\xcc\x81" "a\xcc\x8a\xcc\x81z"},
        {"overwriting half of a wide character blanks the other half", 1, 6, "\xe4\xb8\xad\xe6\x96\x87\033[2Gx",
         {" x\xe6\x96\x87"}, 0, 2, " x", 0, {{0, 0, 0, 0, 0, 0, 1}, {0, 1, U'x', 0, 0, 0, 1}, {0, 2, U'\u6587', 0, 0, 0, 2}}},
        {"colours and attributes", 1, 10,
         "\033[1;4;3;7;38;5;196;48;2;1;2;3mA\033[0;31mB\033[39;42mC\033[m\033[38;2;10;20;30mD\033[0;95mE",
         {"ABCDE"}, 0, 5, "ABCDE", 0,
         {{0, 0, U'A', indexed_color(196), rgb_color(1, 2, 3),
           term::AttrBold | term::AttrUnderline | term::AttrItalic | term::AttrReverse},
          {0, 1, U'B', indexed_color(1), 0, 0},
          {0, 2, U'C', 0, indexed_color(2), 0},
          {0, 3, U'D', rgb_color(10, 20, 30), 0, 0},
          {0, 4, U'E', indexed_color(13), 0, 0}}},
        {"erase uses the current background", 2, 4, "\033[44m\033[2J\033[m\033[Hx",
         {"x"}, 0, 1, "x", 0, {{0, 1, 0, 0, indexed_color(4), 0}, {1, 3, 0, 0, indexed_color(4), 0}}},
        // Region rows 2-4: a line feed at its bottom and a reverse index at
        // its top move only the region; nothing reaches the scrollback.
        {"scroll region", 5, 10, "1\r\n2\r\n3\r\n4\r\n5\033[2;4r\033[4;1H\nx\033[2;1H\033My",
         {"1", "y", "3", "4", "5"}, 1, 1, "y", 0},
        // A region at the top with a status row below it: lines leaving the
        // region go to the scrollback, the status row stays.
        {"scroll region under the top keeps the status row", 4, 10, "a\r\nb\r\nc\r\nS\033[1;3r\033[3;1H\nd",
         {"b", "c", "d", "S"}, 2, 1, "d", 1},
        {"strings are kept off the screen", 1, 20,
         "a\033Pzz\033\\b\033P$qm\033\\c\033P$qPWNED\033\\d\033]0;title\007e\033Xzz\033\\f\033_apc\xc2\x9cg",
         {"abcdefg"}, 0, 7, "abcdefg"},
        {"a repeat before any glyph repeats nothing", 1, 10, "\033[bx", {"x"}, 0, 1, "x"},
        // In a UTF-8 stream C1 controls come as U+0080..U+009F: U+009B is
        // CSI, as ESC [ is.
        {"C1 code points act as their escape forms", 1, 10, "\xc2\x80\033H\xc2\x9b" "1mx\033[b", {"xx"}, 0, 2, "xx", 0,
         {{0, 0, U'x', 0, 0, term::AttrBold}, {0, 1, U'x', 0, 0, term::AttrBold}}},
        // Every invalid or cut UTF-8 sequence is one U+FFFD; a control or
        // an escape cuts a sequence, it is not held across them.
        {"invalid and cut UTF-8 show as replacement characters", 1, 20,
         "\xc2\r\x85" "a\xe4\xb8\033[1Cb\xff\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80",
         {"\xef\xbf\xbd" "a\xef\xbf\xbd b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
         0, 15, "\xef\xbf\xbd" "a\xef\xbf\xbd b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"insert and delete characters", 1, 10, "abcdef\033[3G\033[2@XY\033[6G\033[P", {"abXYcef"}, 0, 5, "abXYc"},
        {"insert and delete lines", 4, 5, "a\r\nb\r\nc\r\nd\033[2;1H\033[L\033[4;1H\033[M", {"a", "", "b"}, 3, 0, "", 0},
        // less on a 10x40 pty between two printf calls: alternate screen,
        // cursor keys mode, title stack requests, reverse video.
        {"alternate screen (less) restores the screen", 10, 40, "@less.rec", {"before 1", "before 2", "after"}, 3, 0,
         "", 0},
        // vim -u NONE, then :q. It also asks for the cursor position,
        // the secondary attributes and the colours on the way.
        {"alternate screen (vim) restores the screen", 10, 40, "@vim.rec", {"before 1", "after"}, 2, 0, "", 0},
    };
    return cases;
}

void check(ui::TermPane& pane, const Replay& r, const char* how) {
    SCOPED_TRACE(std::string(r.name) + " (" + how + ")");
    for (int row = 0; row < r.rows; ++row) {
        // Rows past the listed ones must be empty, so stray output below the expected text fails
        // too.
        std::string want = row < static_cast<int>(r.screen.size()) ? r.screen[static_cast<size_t>(row)] : "";
        EXPECT_EQ(pane.row_text(row), want) << "row " << row;
    }
    EXPECT_EQ(pane.cursor_row(), r.cur_row);
    EXPECT_EQ(pane.cursor_col(), r.cur_col);
    EXPECT_EQ(pane.line_to_cursor(), r.line);
    EXPECT_EQ(pane.scrollback_lines(), r.scrollback);
    const term::Grid& g = pane.emulator().grid();
    for (const CellCheck& c : r.cells) {
        const Cell& x = g.row(c.row).cells[static_cast<size_t>(c.col)];
        EXPECT_EQ(x.ch, c.ch) << "cell " << c.row << "," << c.col;
        EXPECT_EQ(x.fg, c.fg) << "cell " << c.row << "," << c.col;
        EXPECT_EQ(x.bg, c.bg) << "cell " << c.row << "," << c.col;
        EXPECT_EQ(x.attrs, c.attrs) << "cell " << c.row << "," << c.col;
        EXPECT_EQ(x.width, c.width) << "cell " << c.row << "," << c.col;
    }
}

TEST(TermReplay, ScreensMatchWholeAndByteByByte) {
    for (const Replay& r : replays()) {
        std::string in = input_of(r);
        // An empty input would feed nothing and leave a blank pane to be compared, so the test
        // stops here instead.
        ASSERT_FALSE(in.empty()) << r.name;
        {
            ui::TermPane pane(r.rows, r.cols);
            pane.ttysw_output(in);
            check(pane, r, "whole");
        }
        {
            // A second pane, so that modes, colours and scrollback from the first pass cannot help
            // or hide anything in this one.
            ui::TermPane pane(r.rows, r.cols);
            for (char c : in) pane.ttysw_output(&c, 1);
            check(pane, r, "byte by byte");
        }
    }
}

TEST(TermReplay, ScrollbackKeepsTheNewestTenThousandRows) {
    ui::TermPane pane(5, 20);
    std::string out;
    for (int i = 0; i < 12005; ++i) out += "line " + std::to_string(i) + "\r\n";
    pane.ttysw_output(out);
    ASSERT_EQ(term::Grid::kScrollbackRows, 10000);
    EXPECT_EQ(pane.scrollback_lines(), 10000);
    EXPECT_EQ(pane.row_text(0), "line 12001");
    EXPECT_EQ(pane.row_text(3), "line 12004");
    EXPECT_EQ(pane.row_text(4), "");

    pane.scroll_view(20000);   // clamped to the oldest row kept
    EXPECT_EQ(pane.scroll_offset(), 10000);
    EXPECT_EQ(pane.row_text(0), "line 2001");
    EXPECT_EQ(pane.row_text(4), "line 2005");

    // Scrolled back, the view stays on the same lines while output goes on.
    pane.scroll_view(-9990);
    std::string top = pane.row_text(0);
    pane.ttysw_output("more\r\nand more\r\n");
    EXPECT_EQ(pane.row_text(0), top);
    // Two new rows entered the scrollback, so the offset grew from 10 to 12 to hold the same line
    // at the top.
    EXPECT_EQ(pane.scroll_offset(), 12);
    // Clamped at 0, the live screen. It now shows 12003, 12004, "more", "and more" and the empty
    // cursor row.
    pane.scroll_view(-100);
    EXPECT_EQ(pane.row_text(2), "more");
}

// The scrollback keeps rows of one look as a byte a cell and the rest
// whole; either way a row comes back cell for cell as it left the screen,
// when scrolled back to and when a taller pane takes it back.
TEST(TermReplay, ScrollbackRowsComeBackCellForCell) {
    // Chosen to cover both ways of keeping a row: one look throughout, mixed looks, a wide
    // character, a combining mark, characters within and beyond Latin-1, coloured blanks, an empty
    // row and wrapped ones.
    static const std::vector<std::string> rows = {
        "plain text",
        "\033[1;38;5;196;48;2;1;2;3mone look, coloured\033[m",
        "two \033[31mlooks\033[m",
        "wide \xe4\xb8\xad here",
        "e\xcc\x81 marked",
        "latin-1 \xc3\xa9 and beyond \xc5\x93",
        "\033[44m  \033[m",
        "",
        "wrapped row that goes on past the edge of the pane",
    };
    std::string in;
    for (const std::string& r : rows) in += r + "\r\n";
    ui::TermPane pane(3, 20);
    // Tall enough that nothing scrolls off, so its rows were never packed away and can serve as
    // the reference.
    term::Emulator shown(40, 20);   // the same rows, all on screen
    shown.feed(in.data(), in.size());
    pane.ttysw_output(in);
    // Used again after the resize below, so it has to go on naming the pane's live grid.
    const term::Grid& g = pane.emulator().grid();
    // Makes sure the loop has rows to compare. The text takes 12 rows and the cursor one more, so
    // with 3 on screen 10 are in the scrollback.
    ASSERT_GT(g.scrollback_size(), static_cast<int>(rows.size()) - 3);
    for (int i = 0; i < g.scrollback_size(); ++i) {
        // Index 0 is the oldest row kept, which is why the same index fits the emulator that never
        // scrolled.
        const term::Row& back = g.scrollback(i);
        const term::Row& want = shown.grid().row(i);
        SCOPED_TRACE("row " + std::to_string(i) + ": " + want.text(0, 20));
        EXPECT_EQ(back.wrapped, want.wrapped);
        for (int c = 0; c < 20; ++c) {
            // A kept row may hold fewer cells than the pane has columns; the ones missing at its
            // end count as default cells.
            term::Cell x = c < static_cast<int>(back.cells.size()) ? back.cells[static_cast<size_t>(c)] : term::Cell{};
            EXPECT_TRUE(x == want.cells[static_cast<size_t>(c)]) << "col " << c;
            // Combining marks are looked up through the row, so their text is compared separately.
            // marks_at() is dereferenced just for cells whose attribute says there are marks.
            if (x.attrs & term::AttrMarks) {
                EXPECT_EQ(*back.marks_at(c), *want.marks_at(c));
            }
        }
    }
    pane.resize(40, 20);   // every row back on the screen
    // Nine texts make twelve rows at 20 columns: the Latin-1 one has 22 characters and takes two,
    // the last has 50 and takes three.
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE("screen row " + std::to_string(r));
        // used() leaves out the unused cells at the end of the reference row, as row_text() does
        // for the pane.
        EXPECT_EQ(pane.row_text(r), shown.grid().row(r).text(0, shown.grid().row(r).used()));
        for (int c = 0; c < 20; ++c)
            EXPECT_TRUE(g.row(r).cells[static_cast<size_t>(c)] == shown.grid().row(r).cells[static_cast<size_t>(c)]) << c;
    }
}

TEST(TermReplay, ClearDisplayAndScrollback) {
    ui::TermPane pane(3, 10);
    pane.ttysw_output("1\r\n2\r\n3\r\n4\r\n5");
    ASSERT_EQ(pane.scrollback_lines(), 2);
    pane.clear_display();
    // Three empty rows joined by two newlines. Clearing the display homes the cursor but leaves
    // the two scrolled rows in place.
    EXPECT_EQ(pane.screen_text(), "\n\n");
    EXPECT_EQ(pane.cursor_row(), 0);
    EXPECT_EQ(pane.cursor_col(), 0);
    EXPECT_EQ(pane.scrollback_lines(), 2);
    pane.ttysw_output("z");
    EXPECT_EQ(pane.row_text(0), "z");
    pane.clear_scrollback();
    EXPECT_EQ(pane.scrollback_lines(), 0);
    pane.scroll_view(5);
    // With nothing left in the scrollback the request is clamped to 0, and the view stays on the
    // live screen.
    EXPECT_EQ(pane.scroll_offset(), 0);
    EXPECT_EQ(pane.row_text(0), "z");
}

TEST(TermReplay, ResizeKeepsContentAndClampsTheCursor) {
    ui::TermPane pane(5, 10);
    pane.ttysw_output("a\r\nb\r\nc\r\nd\r\neeeeeeeeee");
    // Shrinking: rows above the cursor go to the scrollback.
    pane.resize(3, 5);
    // The cursor was on row 4 of 5. Three rows remain, so "a" and "b" move to the scrollback and
    // the cursor's row becomes 2. Five of the ten letters are cut, and the column is clamped from
    // 9 to 4.
    EXPECT_EQ(pane.screen_text(), "c\nd\neeeee");
    EXPECT_EQ(pane.scrollback_lines(), 2);
    EXPECT_EQ(pane.cursor_row(), 2);
    EXPECT_EQ(pane.cursor_col(), 4);
    // Growing takes them back.
    pane.resize(5, 10);
    // Rows come back from the scrollback, but columns cut by the narrower size do not: the last
    // row keeps five letters.
    EXPECT_EQ(pane.screen_text(), "a\nb\nc\nd\neeeee");
    EXPECT_EQ(pane.scrollback_lines(), 0);
    EXPECT_EQ(pane.cursor_row(), 4);

    // Blank rows below the cursor go first.
    ui::TermPane top(24, 80);
    top.ttysw_output("x");
    // The cursor is on row 0, so the 20 rows to drop can all come from the blank ones below it and
    // "x" stays on screen.
    top.resize(4, 80);
    EXPECT_EQ(top.row_text(0), "x");
    EXPECT_EQ(top.scrollback_lines(), 0);

    // A wide character cut by the new edge, and sizes out of range.
    ui::TermPane wide(2, 6);
    wide.ttysw_output("abcd\xe4\xb8\xad");
    // The wide character held columns 4 and 5. With column 5 gone its left half cannot stand
    // alone, so it is blanked.
    wide.resize(2, 5);
    EXPECT_EQ(wide.row_text(0), "abcd");
    wide.resize(0, 0);
    // One row and two columns are the least a pane shrinks to; two columns are what a single wide
    // character needs.
    EXPECT_EQ(wide.rows(), 1);
    EXPECT_EQ(wide.cols(), 2);
    wide.resize(100000, 100000);
    EXPECT_EQ(wide.rows(), term::Emulator::kMaxRows);
    EXPECT_EQ(wide.cols(), term::Emulator::kMaxCols);
    // A position far outside the screen is clamped to its last row, even at the largest size.
    wide.ttysw_output("\033[9999;9999Hq");
    EXPECT_EQ(wide.cursor_row(), wide.rows() - 1);
}

TEST(TermReplay, AlternateScreenHasNoScrollback) {
    ui::TermPane pane(3, 10);
    // Leaves the cursor on row 1 and then enters the alternate screen, which saves that position.
    pane.ttysw_output("keep\r\n\033[?1049h");
    for (int i = 0; i < 20; ++i) pane.ttysw_output("alt " + std::to_string(i) + "\r\n");
    // Most of the 20 lines scrolled off the three rows, yet none was kept, so there is nothing to
    // scroll back to.
    EXPECT_EQ(pane.scrollback_lines(), 0);
    pane.scroll_view(3);
    EXPECT_EQ(pane.scroll_offset(), 0);
    // Leaving restores both the main screen and the saved cursor.
    pane.ttysw_output("\033[?1049l");
    EXPECT_EQ(pane.row_text(0), "keep");
    EXPECT_EQ(pane.cursor_row(), 1);
}

// Plain text goes to the grid in runs; that must leave exactly the screen,
// scrollback, pen and replies that one character at a time through the
// general path leaves, whatever modes and sequences surround the text and
// wherever the reads cut it.
TEST(TermReplay, TextInRunsMatchesOneCharacterAtATime) {
    // Many pieces are incomplete on purpose: a title cut in two, lone UTF-8 lead and continuation
    // bytes, a CSI without its end. Joined at random they complete, cut or swallow one another and
    // the text between them.
    static const std::vector<std::string> pieces = {
        "\r", "\n", "\r\n", "\t", "\b", "\007", "\033(0", "\033(B", "\033)0", "\033(A", "\033*0", "\033+B",
        "\016", "\017", "\033n", "\033o", "\033N", "\033O", "\033[4h", "\033[4l", "\033[1;4h", "\033[4;1l",
        "\033[?69h", "\033[?69l", "\033[3;30s", "\033[!p", "\033c", "\0337", "\0338", "\033[?7l", "\033[?7h",
        "\033[?6h", "\033[?6l", "\033[3;6r", "\033[r", "\033#6", "\033#5", "\033#3", "\033[1;31m", "\033[0m",
        "\033[7m", "\033[48;5;33m", "\033[K", "\033[2J", "\033[H", "\033[5G", "\033[2@", "\033[3P", "\033]0;ti",
        "tle\007", "\033]2;x\033\\", "\033P", "zz\033\\", "\033P$qm\033\\", "\033X", "\033^", "\033_",
        "\033[", "\033[?", "1;2", "\030", "\032", "\033 ", "\033 P", "\xe4\xb8\xad", "e\xcc\x81", "\xcc\x81",
        "\xc3", "\xa9", "\033[?1049h", "\033[?1049l", "\033[L", "\033[M", "\033M", "\033D", "\033E", "\033[30G",
        "\033[6;35H", "\033[38;2;1;2;3m", "\033[?25l", "\033[b", "\033[3b", "\xc2\x80", "\xc2\x9b", "\xc2",
        "\xc2\xb0", "\033H", "\033[3g", "\033[I", "\033[Z", "\033[20h", "\033[20l", "\033[1r", "\033[2;5r",
        "\033[;r", "\v", "\f", "\033[m", "\033[38:5:3m", "\033[21m", "\033[8m", "\033[?5h", "\033#8",
        "\033[2;3;4m", "\xfe", "\xe4\xb8", "\xad", "\033[1;38;5;200;48;2;1;2;3m", "\033[22;24;27m", "\033[0;1m",
        "\033[38;5m", "\033[38;2;1;2m", "\033[300m", "\033[4;5;7;9m", "\033[25;29;23m", "\033[92;103m", "\033[39;49m",
        "\033[11m", "\033[;3m", "\033[38;5;300m", "\033P$qr\033\\", "\033[2;7r", "\033[5;3r", "\033[0;99r",
    };
    // A fixed seed, with the numbers reduced by % instead of a library distribution, gives the
    // same inputs on each run, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 1500; ++round) {
        std::string in;
        int n = 5 + static_cast<int>(rng() % 60);
        for (int k = 0; k < n; ++k) {
            // One pick in three is a piece from the table. The rest are runs of 1 to 90 printable
            // characters, long enough to cross two edges of a 40-column row.
            if (rng() % 3 == 0) {
                in += pieces[rng() % pieces.size()];
            } else {
                int len = 1 + static_cast<int>(rng() % 90);
                for (int t = 0; t < len; ++t) in += static_cast<char>(0x20 + rng() % 95);
            }
        }
        term::Emulator fast(8, 40), slow(8, 40);
        // Sends this emulator's text through the general path. It must be the one difference
        // between the two.
        slow.set_shortcut(false);
        std::string fast_replies, slow_replies;   // DECRQSS reports the pen
        fast.on_reply = [&](const char* p, size_t k) { fast_replies.append(p, k); };
        slow.on_reply = [&](const char* p, size_t k) { slow_replies.append(p, k); };
        for (size_t off = 0; off < in.size();) {
            // Reads of 1 to 200 bytes, cut at the same places for both, so that a cut cannot
            // itself explain a difference.
            size_t m = std::min(in.size() - off, static_cast<size_t>(1 + rng() % 200));
            fast.feed(in.data() + off, m);
            slow.feed(in.data() + off, m);
            off += m;
        }
        // The input with control and high bytes written as \xNN, so that a failure names its input
        // without acting on the terminal that shows it.
        std::string shown;
        for (unsigned char c : in) {
            if (c < 0x20 || c >= 0x7f) {
                // The backslash, the x, two digits and the final NUL take five bytes.
                char b[8];
                std::snprintf(b, sizeof b, "\\x%02x", c);
                shown += b;
            } else {
                shown += static_cast<char>(c);
            }
        }
        SCOPED_TRACE(shown);
        ASSERT_EQ(fast_replies, slow_replies);
        ASSERT_TRUE(fast.pen().fg == slow.pen().fg && fast.pen().bg == slow.pen().bg &&
                    fast.pen().attrs == slow.pen().attrs);
        ASSERT_EQ(fast.cursor_row(), slow.cursor_row());
        ASSERT_EQ(fast.cursor_col(), slow.cursor_col());
        ASSERT_EQ(fast.grid().scrollback_size(), slow.grid().scrollback_size());
        for (int k = 0; k < fast.grid().scrollback_size(); ++k) {
            // Scrollback rows are compared by text and wrap flag; the screen rows below are
            // compared cell by cell as well, colours and attributes included.
            ASSERT_EQ(fast.grid().scrollback(k).text(0, 40), slow.grid().scrollback(k).text(0, 40)) << "scrollback " << k;
            ASSERT_EQ(fast.grid().scrollback(k).wrapped, slow.grid().scrollback(k).wrapped) << "scrollback " << k;
        }
        for (int r = 0; r < 8; ++r) {
            const term::Row& a = fast.grid().row(r);
            const term::Row& b = slow.grid().row(r);
            ASSERT_EQ(a.text(0, 40), b.text(0, 40)) << "row " << r;
            ASSERT_EQ(a.wrapped, b.wrapped) << "row " << r;
            for (int c = 0; c < 40; ++c) ASSERT_TRUE(a.cells[static_cast<size_t>(c)] == b.cells[static_cast<size_t>(c)]) << r << "," << c;
        }
    }
}

// --- replies -----------------------------------------------------------------

struct Query {
    const char* what;
    std::string input;
    // Empty where the emulator must stay silent.
    std::string reply;
};

// A reply is typed into the shell, so text that a program printed must never come back in one.
// PWNED marks such text in the titles and payloads. Reports of numbers are still answered: after a
// move to row 2, column 3 the cursor query gives 2;3.
TEST(TermSafety, RepliesCarryNoTextFromTheOutput) {
    static const std::vector<Query> queries = {
        {"device attributes", "\033[c", "\033[?1;2c"},
        {"secondary attributes", "\033[>c", "\033[>0;100;0c"},
        {"cursor position", "\033[2;3H\033[6n", "\033[2;3R"},
        {"status", "\033[5n", "\033[0n"},
        {"title report", "\033]2;PWNED\007\033[21t", ""},
        {"icon report", "\033]1;PWNED\007\033[20t", ""},
        {"window reports", "\033[14t\033[18t\033[19t", ""},
        {"DECRQSS with a payload", "\033P$qPWNED\033\\", ""},
        {"DECRQSS of an unknown setting", "\033P$qx\033\\", ""},
        {"DECRQSS of the pen", "\033P$qm\033\\", "\033P1$rm\033\\"},
        {"DECRQSS of the margins, BEL ended", "\033P$qr\007", "\033P1$r1;5r\033\\"},
        {"DECRQSS cut by another escape", "\033P$qm\033[c", "\033[?1;2c"},
        {"clipboard read", "\033]52;c;?\007", ""},
        {"clipboard read, ST form", "\033]52;p;?\033\\", ""},
        {"colour queries", "\033]10;?\007\033]11;?\007\033]4;1;?\007", ""},
        {"termcap query", "\033P+q544e\033\\", ""},
        {"unknown DCS", "\033PzzPWNED\033\\", ""},
    };
    for (const Query& q : queries) {
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(q.what) + (bytewise ? " (byte by byte)" : ""));
            // The height shows up in a reply: the default margins are reported as 1;5.
            term::Emulator e(5, 20);
            std::string got;
            e.on_reply = [&](const char* p, size_t n) { got.append(p, n); };
            if (bytewise)
                for (char c : q.input) e.feed(&c, 1);
            else
                e.feed(q.input.data(), q.input.size());
            EXPECT_EQ(got, q.reply);
            EXPECT_EQ(got.find("PWNED"), std::string::npos);
            // Apart from ESC no control character may occur: a newline in a reply would make the
            // shell run what stands before it.
            for (char c : got) EXPECT_TRUE(c == '\033' || static_cast<unsigned char>(c) >= 0x20);
        }
    }
}

// Output that once crashed the program or corrupted its memory: more
// sub-parameters than any table holds, a C1 control cut by a carriage
// return, requests hidden behind controls and NULs inside their escape.
// Whole and a byte at a time, each followed by resizes; the screen must
// stay whole and the replies well formed.
struct Hostile {
    const char* what;
    std::string input;
    std::string row0;     // the top row afterwards
    // What was sent up to the end of the input, before the resizes below add cursor reports.
    std::string replies;
};

// The invariants other code may index by: the cursor lies inside the grid, each row has exactly
// cols() cells, and a wide character is followed by its zero-width half in the same row. A failed
// ASSERT returns from this helper alone; the caller carries on.
void expect_whole(const term::Emulator& e) {
    const term::Grid& g = e.grid();
    ASSERT_GE(e.cursor_row(), 0);
    ASSERT_LT(e.cursor_row(), e.rows());
    ASSERT_GE(e.cursor_col(), 0);
    ASSERT_LT(e.cursor_col(), e.cols());
    for (int r = 0; r < g.rows(); ++r) {
        const term::Row& row = g.row(r);
        ASSERT_EQ(static_cast<int>(row.cells.size()), g.cols());
        for (int c = 0; c < g.cols(); ++c)
            if (row.cells[static_cast<size_t>(c)].width == 2) {
                // Checked before the next line reads cell c + 1, which would lie outside the row
                // if a wide character stood in the last column.
                ASSERT_LT(c + 1, g.cols());
                ASSERT_EQ(row.cells[static_cast<size_t>(c + 1)].width, 0u);
            }
    }
}

TEST(TermSafety, RecordedCrashInputsLeaveAWholeScreen) {
    const std::string fffd = "\xef\xbf\xbd";
    // In the third case CR cuts the sequence begun by octal 302, which becomes U+FFFD; the stray
    // 205 then draws another over it at column 0, and x follows. The NUL case gives its length, 9,
    // because a string built from the bare literal would end at the NUL.
    const std::vector<Hostile> cases = {
        {"sixteen colons", "\033[::::::::::::::::mx", "x", ""},
        {"sixty-four colons then a colour", "\033[" + std::string(64, ':') + "38;5;1mx", "x", ""},
        {"a C1 code point cut by CR, then a tab stop", "\302\r\205\033Hx", fffd + "x", ""},
        // The cut CSI is ignored whole; the tab then finds no stop.
        {"a cut C1 inside a CSI", "\302\033[\205\033H\033[3g\033[Ix", fffd + std::string(38, ' ') + "x", ""},
        {"DECRQSS behind a line feed", "\033\nP$qx\033\\y", "", ""},
        {"DECRQSS behind a NUL", std::string("\033P\0$qm\033\\y", 9), "y", "\033P1$rm\033\\"},
        {"DECRQSS behind DEL and 0xff", "\033P\x7f\xff$q\033Pm\033\\y", "y", ""},
        {"next lines and reverse indexes, then a repeat", "\xc2\x85\xc2\x85\xc2\x8d\xc2\x8dz\033[99b",
         std::string(40, 'z'), ""},
    };
    for (const Hostile& h : cases) {
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(h.what) + (bytewise ? " (byte by byte)" : " (whole)"));
            term::Emulator e(5, 40);
            std::string got;
            e.on_reply = [&](const char* p, size_t n) { got.append(p, n); };
            if (bytewise)
                for (char c : h.input) e.feed(&c, 1);
            else
                e.feed(h.input.data(), h.input.size());
            EXPECT_EQ(e.grid().row(0).text(0, e.grid().row(0).used()), h.row0);
            // Has to come before the resize loop, whose cursor queries append to got.
            EXPECT_EQ(got, h.replies);
            expect_whole(e);
            // Narrower, much larger, almost nothing, a common size and back to the start, so rows
            // are cut, refilled and moved through the scrollback in turn.
            for (auto [r, c] : {std::pair{3, 7}, {40, 120}, {1, 2}, {24, 80}, {5, 40}}) {
                e.resize(r, c);
                expect_whole(e);
                // Six bytes: a cursor query, a tab and a glyph. They use the cursor and the tab
                // stops straight after the size changed.
                e.feed("\033[6n\tq", 6);
                expect_whole(e);
            }
        }
    }
    // The same bytes from a file, as `cat` shows them.
    ui::TermPane pane(5, 40);
    pane.ttysw_output(plexa_test::read_file(std::string(PLEXA_TEST_DATA) + "/term/hostile.rec"));
    EXPECT_EQ(pane.row_text(0), "survived");
}

TEST(TermSafety, ReplyCheckPassesOnlyNumericReports) {
    // The whole string has to pass: several reports in a row are fine, but one bad part refuses
    // them all, as where a valid cursor report is followed by a title. A DECRQSS answer passes
    // when its value has the form of a setting, so "0;1m" is accepted and "PWNEDm" is not.
    static const std::vector<std::pair<std::string, bool>> cases = {
        {"\033[?1;2c", true},
        {"\033[12;40R\033[0n", true},
        {"\033[?1049;2$y", true},
        {"\033P1$r0;1m\033\\", true},
        {"\033P1$r2 q\033\\", true},
        {"\033P1$r1;24r\033\\", true},
        {"\033P0$rPWNED\033\\", false},   // an echoed payload
        {"\033P1$rPWNEDm\033\\", false},
        {"\033]l PWNED\033\\", false},    // a title report
        {"\033[1;1R\033]lPWNED\033\\", false},
        {"\x9b?1;2c", false},                 // eight-bit introducer
        {"\033[1;\nR", false},               // a control inside
        {"\033[1;1", false},                  // unfinished
        {"PWNED", false},
    };
    for (auto& [s, ok] : cases) EXPECT_EQ(term::Emulator::reply_well_formed(s), ok) << s;
}

TEST(TermSafety, ShownTextNeverAnswersTheShell) {
    // ttysw_output is display only: a query in it must not type a reply.
    ui::TermPane pane(5, 20);
    pane.ttysw_output("\033[6n\033[c");
    // The queries leave nothing on the screen either, neither their own bytes nor an answer to
    // them.
    EXPECT_EQ(pane.row_text(0), "");
}

// --- selection -----------------------------------------------------------------

ui::TermEvent mouse(ui::TermEvent::Type t, int row, int col, int clicks = 1, int button = 1) {
    // Rows and columns count from 0. The click count must be repeated on the motion and release of
    // a drag by words, since it sets the unit: 1 for characters, 2 for words, 3 for the logical
    // line.
    ui::TermEvent ev;
    ev.type = t;
    ev.button = button;
    ev.row = row;
    ev.col = col;
    ev.clicks = clicks;
    return ev;
}

TEST(TermSelection, ClicksAndDragsSelectAndSetThePrimarySelection) {
    using E = ui::TermEvent;
    struct Case {
        const char* what;
        std::vector<E> events;
        std::string text;
    };
    // Both ends of a drag are included: from row 0, column 6 to row 1, column 2 gives the path to
    // the end of its row, a newline, and "sec". Dragging backwards selects the same way, with the
    // ends swapped. By words, columns 1 and 7 lie inside "ls" and the path, and both are taken
    // whole.
    const std::vector<Case> cases = {
        {"double click selects a path", {mouse(E::ButtonDown, 0, 10, 2), mouse(E::ButtonUp, 0, 10, 2)},
         "/usr/lib/x.so"},
        {"triple click selects the line", {mouse(E::ButtonDown, 0, 3, 3), mouse(E::ButtonUp, 0, 3, 3)},
         "ls -l /usr/lib/x.so 'a b'"},
        {"triple click on a wrapped row selects the logical line",
         {mouse(E::ButtonDown, 3, 1, 3), mouse(E::ButtonUp, 3, 1, 3)}, "wrapped line goes on and on and on"},
        {"drag across rows", {mouse(E::ButtonDown, 0, 6), mouse(E::Motion, 1, 2), mouse(E::ButtonUp, 1, 2)},
         "/usr/lib/x.so 'a b'\nsec"},
        {"drag backwards", {mouse(E::ButtonDown, 1, 5), mouse(E::Motion, 0, 20), mouse(E::ButtonUp, 0, 20)},
         "'a b'\nsecond"},
        {"drag by words", {mouse(E::ButtonDown, 0, 1, 2), mouse(E::Motion, 0, 7, 2), mouse(E::ButtonUp, 0, 7, 2)},
         "ls -l /usr/lib/x.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At 30 columns the 34 characters of the third line wrap onto row 3, which the triple
        // click above lands on; it must select row 2 as well.
        ui::TermPane pane(5, 30);
        pane.ttysw_output("ls -l /usr/lib/x.so 'a b'\r\nsecond line\r\nwrapped line goes on and on and on");
        // Set first, so that the text found afterwards can come only from the pane.
        ui::set_selection("before");
        for (const E& ev : c.events) pane.deliver(ev);
        EXPECT_EQ(pane.selected_text(), c.text);
        EXPECT_EQ(ui::selection(), c.text);
    }
}

TEST(TermSelection, ClickWithoutDragKeepsThePrimaryAndCollapseEmpties) {
    using E = ui::TermEvent;
    ui::TermPane pane(2, 20);
    pane.ttysw_output("one two");
    ui::set_selection("before");
    pane.deliver(mouse(E::ButtonDown, 0, 1));
    pane.deliver(mouse(E::ButtonUp, 0, 1));
    EXPECT_EQ(pane.selected_text(), "");
    // A plain click selects nothing, and an empty selection must not wipe what the user copied
    // earlier.
    EXPECT_EQ(ui::selection(), "before");

    pane.deliver(mouse(E::ButtonDown, 0, 5, 2));
    pane.deliver(mouse(E::ButtonUp, 0, 5, 2));
    EXPECT_EQ(pane.selected_text(), "two");
    // "two" starts at column 4; the blank at column 3 is outside the word.
    EXPECT_TRUE(pane.cell_selected(0, 4));
    EXPECT_FALSE(pane.cell_selected(0, 3));
    // Drops the pane's own selection and its highlight, while the primary selection keeps "two"
    // for pasting.
    pane.collapse_selection();
    EXPECT_EQ(pane.selected_text(), "");
    EXPECT_FALSE(pane.cell_selected(0, 4));
    EXPECT_EQ(ui::selection(), "two");
}

}  // namespace
