// Sequences whose work could grow far past their length (repeats, insert
// mode, the alignment pattern) are done in whole rows or skipped where they
// change nothing: the result must be what the plain way of doing them gives,
// cell for cell, on the screen and in the scrollback.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "term/emulator.h"
#include "term/reader.h"
#include "term/search.h"
#include "term/selection.h"

namespace {

void expect_same_row(const term::Row& a, const term::Row& b, int cols, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(a.wrapped, b.wrapped);
    for (int c = 0; c < cols; ++c) {
        const term::Cell x =
            c < static_cast<int>(a.cells.size()) ? a.cells[static_cast<size_t>(c)] : term::Cell{};
        const term::Cell y =
            c < static_cast<int>(b.cells.size()) ? b.cells[static_cast<size_t>(c)] : term::Cell{};
        ASSERT_TRUE(x == y) << "col " << c << ": " << a.text(0, cols) << " | " << b.text(0, cols);
        EXPECT_EQ(a.marks_at(c), b.marks_at(c)) << "col " << c;
        EXPECT_EQ(a.link_at(c), b.link_at(c)) << "col " << c;
    }
}

// Screen, cursor and every row of the scrollback.
void expect_same(const term::Emulator& a, const term::Emulator& b) {
    EXPECT_EQ(a.cursor_row(), b.cursor_row());
    EXPECT_EQ(a.cursor_col(), b.cursor_col());
    EXPECT_EQ(a.cursor_past_edge(), b.cursor_past_edge());
    const term::Grid& ga = a.grid();
    const term::Grid& gb = b.grid();
    ASSERT_EQ(ga.alt_active(), gb.alt_active());
    ASSERT_EQ(ga.pushed(), gb.pushed());
    ASSERT_EQ(ga.scrollback_size(), gb.scrollback_size());
    for (int r = 0; r < ga.rows(); ++r)
        expect_same_row(ga.row(r), gb.row(r), ga.cols(), "screen row " + std::to_string(r));
    for (int i = 0; i < ga.scrollback_size(); ++i) {
        expect_same_row(ga.scrollback(i), gb.scrollback(i), ga.cols(),
                        "scrollback row " + std::to_string(i));
        if (testing::Test::HasFatalFailure()) return;
    }
}

// What each stream starts from: wide characters, marks, a link and colour
// on the screen, so the rows the work lands on have something to mend.
const std::string kBusyScreen =
    "ab\xe4\xb8\xad"
    "cd\r\n"
    "e\xcc\x81\xcc\x82xy\xe6\x96\x87z\r\n"
    "\033[41mred\033[m \033]8;;http://x/\033\\link\033]8;;\033\\\r\n"
    "\033[2A\033[3C";

TEST(TermBoundedWork, RepeatsAndInsertModeLeaveWhatThePlainWayLeaves) {
    struct Case {
        const char* name;
        std::string stream;
    };
    const std::vector<Case> cases = {
        {"rep, longer than the screen", "x\033[65535b"},
        {"rep, a few rows", "x\033[23b"},
        {"rep, default count", "x\033[b\033[0b"},
        {"rep of a wide character", "\xe4\xb8\xad\033[4000b"},
        {"rep of a wide character, short", "\xe4\xb8\xad\033[7b"},
        {"rep after a mark", "e\xcc\x81\033[300b"},
        {"rep, coloured", "\033[44;1mx\033[3000b"},
        {"rep, insert mode", "\033[4hx\033[65535b"},
        {"rep, insert mode, wide", "\033[4h\xe4\xb8\xad\033[999b"},
        {"rep, insert mode, mid row", "\033[2;2H\033[4hq\033[5b"},
        {"rep, no auto-wrap", "\033[?7lx\033[500b"},
        {"rep, no auto-wrap, wide", "\033[?7l\xe4\xb8\xad\033[500b"},
        {"rep, no auto-wrap, insert", "\033[?7l\033[4h\033[1;3Hx\033[500b"},
        {"rep in a region at the top", "\033[1;3r\033[3;1Hx\033[2000b"},
        {"rep in a region lower down", "\033[2;4r\033[3;2Hx\033[2000b"},
        {"rep below the region", "\033[1;2r\033[5;4Hx\033[2000b"},
        {"rep above the region", "\033[3;4r\033[1;4Hx\033[2000b"},
        {"rep of a link", "\033]8;;http://y/\033\\x\033[1000b\033]8;;\033\\"},
        {"rep, line drawing", "\033(0q\033[1000b"},
        {"rep, single shift", "\033*0\033Nq\033[100b"},
        {"rep, alternate screen", "\033[?1049hx\033[3000b"},
        {"reps one after another", "x\033[65535by\033[65535b\033[4hz\033[65535b"},
        {"rep, origin mode", "\033[2;4r\033[?6h\033[2;1Hx\033[1500b"},
        {"rep between left and right margins", "\033[?69h\033[3;7s\033[2;4Hx\033[700b"},
        {"rep, insert mode, inside margins", "\033[?69h\033[2;9s\033[4h\033[1;3Hx\033[300b"},
        {"rep on a double-width row", "\033#6x\033[200b"},
        {"rep, insert mode, double-width row", "\033#6\033[4hab\033[1;1Hx\033[50b"},
        {"rep with an underline colour", "\033[4;58:5:3mx\033[3000b"},
        {"insert mode text",
         "\033[4h\033[1;2Hsome text that is longer than a row or two\r\n"
         "\033[2;3H\xe4\xb8\xad\xe6\x96\x87 e\xcc\x81 wide and marked text"},
        {"insert mode text, no auto-wrap",
         "\033[4h\033[?7l\033[2;2Hinserted far past the row's end"},
        {"insert mode text, line drawing", "\033[4h\033(0\033[1;1Hqqxqqjlk"},
        {"insert mode, a link", "\033[4h\033]8;;http://z/\033\\linked text\033]8;;\033\\"},
    };
    struct Size {
        int rows, cols;
    };
    for (const Size size : {Size{5, 7}, Size{4, 8}, Size{1, 9}, Size{6, 24}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.rows) + "x" +
                         std::to_string(size.cols));
            term::Emulator fast(size.rows, size.cols), plain(size.rows, size.cols);
            plain.set_shortcut(false);
            for (term::Emulator* e : {&fast, &plain}) {
                e->feed(kBusyScreen.data(), kBusyScreen.size());
                e->feed(c.stream.data(), c.stream.size());
            }
            expect_same(fast, plain);
            if (HasFatalFailure()) return;
        }
    }
}

// The plain way's own repeat puts one character at a time but skips spans
// that bring the screen back as it was: what it leaves must be what the
// character written out that many times leaves.
TEST(TermBoundedWork, PlainRepeatLeavesWhatTheCharactersWrittenOutLeave) {
    struct Case {
        const char* name;
        std::string before, glyph;
        int count;
    };
    const std::vector<Case> cases = {
        {"narrow, scrolling", "", "x", 65535},
        {"coloured", "\033[44;1m", "x", 3000},
        {"wide", "", "\xe4\xb8\xad", 3000},
        {"insert mode", "\033[4h", "x", 3000},
        {"insert mode, wide", "\033[4h", "\xe4\xb8\xad", 999},
        {"no auto-wrap", "\033[?7l", "x", 500},
        {"no auto-wrap, insert", "\033[?7l\033[4h\033[1;3H", "x", 500},
        {"region at the top", "\033[1;3r\033[3;1H", "x", 2000},
        {"region lower down", "\033[2;4r\033[3;2H", "x", 2000},
        {"below the region", "\033[1;2r\033[5;4H", "x", 2000},
        {"between left and right margins", "\033[?69h\033[3;7s\033[2;4H", "x", 700},
        {"double-width row", "\033#6", "x", 200},
        {"line drawing", "\033(0", "q", 1000},
        {"a link", "\033]8;;http://y/\033\\", "x", 1000},
        {"alternate screen", "\033[?1049h", "x", 3000},
    };
    struct Size {
        int rows, cols;
    };
    for (const Size size : {Size{5, 7}, Size{1, 9}, Size{6, 24}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.rows) + "x" +
                         std::to_string(size.cols));
            std::string repeated = c.before + c.glyph + "\033[" + std::to_string(c.count) + "b";
            std::string written = c.before;
            for (int k = 0; k <= c.count; ++k) written += c.glyph;
            term::Emulator rep(size.rows, size.cols), out(size.rows, size.cols);
            rep.set_shortcut(false);
            out.set_shortcut(false);
            rep.feed(kBusyScreen.data(), kBusyScreen.size());
            out.feed(kBusyScreen.data(), kBusyScreen.size());
            rep.feed(repeated.data(), repeated.size());
            out.feed(written.data(), written.size());
            expect_same(rep, out);
            if (HasFatalFailure()) return;
        }
    }
}

// The alignment pattern fills the screen in whole rows: what a glyph at a
// time over every cell leaves, and the cursor at home.
TEST(TermBoundedWork, AlignmentPatternIsTheScreenFullOfE) {
    term::Emulator fast(5, 9), plain(5, 9);
    for (term::Emulator* e : {&fast, &plain}) {
        e->feed(kBusyScreen.data(), kBusyScreen.size());
        e->feed("\033[2;4r", 6);
    }
    fast.feed("\033#8", 3);
    const uint32_t e[2] = {'E', 0};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c) plain.grid().put(r, c, e, 1, term::Pen{});
    plain.feed("\033[r\033[H", 6);
    expect_same(fast, plain);
    // The region was reset too: a line feed at the bottom scrolls the screen.
    fast.feed("\033[5H\n", 5);
    EXPECT_EQ(fast.grid().scrollback_size(), 1);
}

// Rows heavy with marks and links: the scrollback keeps to its budget in
// bytes by letting its oldest rows go, and what is left reads, selects and
// searches as before.
TEST(TermScrollbackBudget, HeavyRowsKeepToTheBudgetOldestFirst) {
    term::Emulator emu(4, 60);
    term::Grid& g = emu.grid();
    constexpr size_t kBudget = 256 * 1024;
    g.set_scrollback_budget(kBudget);
    const std::string marked = "e\xcc\x81\xcc\x82\xcc\x83\xcc\x84\xcc\x85\xcc\x86\xcc\x87";
    std::string heavy;
    for (int k = 0; k < 50; ++k) heavy += marked;
    const int lines = 3000;
    size_t most = 0;
    for (int i = 0; i < lines; ++i) {
        std::string line = "L" + std::to_string(i) + " ";
        if (i % 3 == 0) line += heavy;
        if (i % 3 == 1)
            line += "\033]8;;http://x/" + std::to_string(i) + "\033\\linked\033]8;;\033\\";
        if (i % 3 == 2) line += "\033[31mred \033[32mgreen\033[m";
        line += "\r\n";
        emu.feed(line.data(), line.size());
        most = std::max(most, g.scrollback_bytes());
    }
    EXPECT_LE(most, kBudget);
    EXPECT_GT(g.scrollback_bytes(), kBudget / 2);
    const int kept = g.scrollback_size();
    ASSERT_GT(kept, 100);
    ASSERT_LT(kept, lines - 10);  // rows went for the bytes, not the row limit
    // The oldest rows went: the rows kept are the newest, in order.
    const long oldest = g.pushed() - kept;
    const int first = lines - kept - 3;  // three lines are on the screen (one is the cursor's)
    EXPECT_EQ(g.line(oldest)->text(0, 6).substr(0, std::to_string(first).size() + 1),
              "L" + std::to_string(first));
    EXPECT_EQ(g.line(oldest - 1), nullptr);
    // A marked row kept comes back with its marks.
    long marked_line = oldest;
    while (g.line(marked_line)->text(0, 1) != "L" ||
           std::stoi(g.line(marked_line)->text(1, 6)) % 3 != 0)
        ++marked_line;
    EXPECT_EQ(g.line(marked_line)->marks_at(8),
              std::u32string_view(U"\u0301\u0302\u0303\u0304\u0305\u0306\u0307"));
    // Search finds what is kept and not what went.
    EXPECT_FALSE(term::find_text(g, "L" + std::to_string(first) + " ", true).empty());
    EXPECT_TRUE(term::find_text(g, "L" + std::to_string(first - 3) + " ", true).empty());
    // A triple click on the oldest kept line selects it.
    term::Selection sel;
    sel.press(g, {oldest, 3}, 3);
    EXPECT_EQ(sel.release(g).substr(0, std::to_string(first).size() + 1),
              "L" + std::to_string(first));
    // A smaller budget lets more go at once; the row limit still holds too.
    g.set_scrollback_budget(kBudget / 4);
    EXPECT_LE(g.scrollback_bytes(), kBudget / 4);
    EXPECT_LT(g.scrollback_size(), kept);
    g.clear_scrollback();
    EXPECT_EQ(g.scrollback_bytes(), 0u);
}

// Public entry points take any column and line: outside the grid they
// clamp to its edge or answer nothing, never read past a row.
TEST(TermContracts, ColumnsAndLinesOutsideTheGridAreClamped) {
    term::Emulator emu(3, 10);
    emu.feed("one two\r\nthree four", 19);
    const term::Grid& g = emu.grid();
    const long top = g.pushed();
    struct Case {
        long line;
        int col;
        int clicks;
        std::string want;  // what the press and a release select
    };
    const std::vector<Case> cases = {
        {top, -5, 2, "one"},     {top, INT_MIN, 2, "one"},       {top, INT_MAX, 1, ""},
        {top, -1, 3, "one two"}, {top + 1, -9, 3, "three four"}, {top, -7, 1, ""},
        {LONG_MIN, -3, 3, ""},   {LONG_MAX, INT_MAX, 3, ""},     {top - 99, 0, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line - top) + ", " + std::to_string(c.col) + " x" +
                     std::to_string(c.clicks));
        term::Selection sel;
        sel.press(g, {c.line, c.col}, c.clicks);
        EXPECT_EQ(sel.release(g), c.want);
        sel.press(g, {c.line, c.col}, 1);
        sel.drag(g, {LONG_MAX, INT_MAX});
        sel.release(g);
        sel.press(g, {top, 0}, 1);
        sel.drag(g, {LONG_MIN, INT_MIN});
        EXPECT_EQ(sel.release(g), "o");  // from the first cell back to the top left
    }
    for (int col : {-1, -100, INT_MIN}) {
        EXPECT_EQ(emu.text_to_cursor(top, col), emu.text_to_cursor(top, 0));
        EXPECT_EQ(emu.text_to_cursor(top + 1, col), "three four");
    }
    EXPECT_EQ(emu.text_to_cursor(LONG_MIN, -1), "");
    EXPECT_EQ(emu.text_to_cursor(LONG_MAX, INT_MAX), "");
    term::Row row = g.row(0);
    row.set_link(-4, 2, 7);
    row.set_link(8, INT_MAX, 9);
    row.set_underline(-4, 2, 5);
    row.set_underline(8, INT_MAX, 6);
    EXPECT_EQ(row.text(INT_MIN, INT_MAX), "one two   ");
    // A wide character with an underline colour on a double-width row of
    // two columns (one cell wide), without auto-wrap: nothing is written
    // before the row's first cell (the sanitizer build sees it).
    term::Emulator narrow(2, 2);
    const std::string wide = "\033#6\033[?7l\033[4;58:5:3m\xe4\xb8\xad\033[4h\xe4\xb8\xad";
    narrow.feed(wide.data(), wide.size());
    EXPECT_EQ(narrow.cursor_col(), 0);
    EXPECT_EQ(narrow.grid().row(0).underline_at(0), term::kDefaultColor);
    row.set_marks(-2, U"\u0301");
    EXPECT_TRUE(row.marks_at(-2).empty());
    const term::MouseEvent far{term::MouseEvent::Press, term::MouseButton::Left, 0, INT_MAX,
                               INT_MAX};
    EXPECT_EQ(term::encode_mouse(far, term::MouseTracking::Normal, term::MouseEncoding::Sgr), "");
}

// The piece of output parsed between looks at the clock: smaller after a
// slow one, back up after quick ones, never past what the screen allows.
TEST(TermParseSlice, PiecesShrinkAfterSlowOnesAndGrowBack) {
    struct Case {
        int rows, cols;
        size_t largest;
    };
    for (const Case c : {Case{24, 80, 64 * 1024}, Case{76, 257, 13421}, Case{1000, 2000, 1024}}) {
        term::ParseSlice slice;
        slice.set_screen(c.rows, c.cols);
        EXPECT_EQ(slice.largest(), c.largest);
        for (int k = 0; k < 20; ++k) slice.took(1000);
        EXPECT_EQ(slice.piece(), c.largest);
        slice.took(term::ParseSlice::kPieceNs * 8);  // a piece eight times too slow
        EXPECT_EQ(slice.piece(), c.largest / 8);
        slice.took(1000LL * 1000 * 1000);  // a second on one piece
        EXPECT_EQ(slice.piece(), term::ParseSlice::kMinPiece);
        slice.took(term::ParseSlice::kPieceNs / 2);  // about right: stays
        EXPECT_EQ(slice.piece(), term::ParseSlice::kMinPiece);
    }
}

}  // namespace
