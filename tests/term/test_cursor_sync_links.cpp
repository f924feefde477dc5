// What the emulator keeps for the view beside the cells: the cursor's shape
// and blinking, the frame a synchronized update holds, and the targets of
// hyperlinks (malformed and over-long ones included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/emulator.h"

namespace {

// An emulator with its replies collected, fed whole or a byte at a time.
struct Fed {
    Fed(int rows, int cols) : e(rows, cols) {
        e.on_reply = [this](const char* p, size_t n) { replies.append(p, n); };
    }
    void feed(const std::string& s, bool bytewise = false) {
        if (!bytewise) {
            e.feed(s.data(), s.size());
            return;
        }
        for (char c : s) e.feed(&c, 1);
    }
    std::string take() {
        std::string r;
        r.swap(replies);
        return r;
    }
    term::Emulator e;
    std::string replies;
};

std::string row_text(const term::Row& r) {
    return r.text(0, r.used());
}

using Shape = term::CursorShape;

struct CursorCase {
    const char* input;
    Shape shape;
    bool blinks;
    const char* style;  // what DECRQSS reports
};

TEST(TermCursor, ShapeAndBlinkingFollowTheApplicationUntilAReset) {
    static const CursorCase cases[] = {
        {"", Shape::Block, true, "1"},
        {"\033[0 q", Shape::Block, true, "1"},
        {"\033[2 q\033[1 q", Shape::Block, true, "1"},
        {"\033[2 q", Shape::Block, false, "2"},
        {"\033[3 q", Shape::Underline, true, "3"},
        {"\033[4 q", Shape::Underline, false, "4"},
        {"\033[5 q", Shape::Bar, true, "5"},
        {"\033[6 q", Shape::Bar, false, "6"},
        {"\033[4 q\033[7 q\033[99 q", Shape::Underline, false, "4"},  // unknown: no change
        {"\033[6 q\033[?12h", Shape::Bar, true, "5"},
        {"\033[3 q\033[?12l", Shape::Underline, false, "4"},
        {"\033[6 q\033c", Shape::Block, true, "1"},
        {"\033[4 q\033[!p", Shape::Block, true, "1"},
    };
    for (const CursorCase& c : cases) {
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(std::string(c.input)) +
                         (bytewise ? " (byte by byte)" : ""));
            Fed f(3, 10);
            f.feed(c.input, bytewise);
            EXPECT_EQ(f.e.cursor_shape(), c.shape);
            EXPECT_EQ(f.e.cursor_blinks(), c.blinks);
            f.take();
            f.feed("\033P$q q\033\\\033[?12$p", bytewise);
            EXPECT_EQ(f.take(), std::string("\033P1$r") + c.style + " q\033\\\033[?12;" +
                                    (c.blinks ? "1" : "2") + "$y");
        }
    }
}

TEST(TermSync, AnUpdateHoldsTheFrameItBeganWithUntilItEnds) {
    Fed f(3, 10);
    f.feed("one\r\ntwo");
    EXPECT_EQ(f.e.held_frame(), nullptr);
    f.feed("\033[?2026$p");
    EXPECT_EQ(f.take(), "\033[?2026;2$y");

    f.feed("\033[?2026h\033[2J\033[Hnew\033[?25l");
    const term::Emulator::Frame* frame = f.e.held_frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->rows.size(), 3u);
    EXPECT_EQ(row_text(frame->rows[0]), "one");
    EXPECT_EQ(row_text(frame->rows[1]), "two");
    EXPECT_EQ(frame->cursor_row, 1);
    EXPECT_EQ(frame->cursor_col, 3);
    EXPECT_TRUE(frame->cursor_visible);
    EXPECT_EQ(row_text(f.e.grid().row(0)), "new") << "the live screen goes on";
    // A second set is the same update: the frame is not taken again.
    f.feed("\033[?2026h\033[?2026$p");
    EXPECT_EQ(row_text(f.e.held_frame()->rows[0]), "one");
    EXPECT_EQ(f.e.updates_begun(), 1u);
    EXPECT_EQ(f.take(), "\033[?2026;1$y");

    f.e.grid().clear_dirty();
    f.feed("\033[?2026l\033[?2026$p");
    EXPECT_EQ(f.e.held_frame(), nullptr);
    EXPECT_TRUE(f.e.grid().all_dirty()) << "the new frame is painted whole";
    EXPECT_EQ(f.take(), "\033[?2026;2$y");

    // A reset ends it too, and so does the caller's time limit.
    f.feed("\033[?2026h\033c");
    EXPECT_FALSE(f.e.synchronized());
    f.feed("\033[?2026h");
    EXPECT_EQ(f.e.updates_begun(), 3u);
    f.e.end_synchronized_update();
    EXPECT_EQ(f.e.held_frame(), nullptr);
}

// The frame was taken at a size; a resize under way leaves it whole.
TEST(TermSync, AResizeDuringAnUpdateLeavesItsFrameAlone) {
    Fed f(4, 10);
    f.feed("abc\033[?2026h");
    f.e.resize(2, 5);
    f.feed("\033[2Jxyz");
    ASSERT_NE(f.e.held_frame(), nullptr);
    EXPECT_EQ(f.e.held_frame()->rows.size(), 4u);
    EXPECT_EQ(row_text(f.e.held_frame()->rows[0]), "abc");
}

struct LinkCase {
    const char* what;
    std::string input;
    std::string uri;  // of the cell at 0,0 ("" for none)
};

std::string uri_at(const term::Emulator& e, const term::Row& r, int col) {
    return std::string(e.link_uri(r.link_at(col)));
}

TEST(TermLinks, OpenedLinksMarkTheirTextAndNothingElse) {
    const std::string open = "\033]8;;http://example.com/a\033\\";
    const std::vector<LinkCase> cases = {
        {"plain", open + "x", "http://example.com/a"},
        {"BEL ended, with an id", "\033]8;id=7;http://example.com/a\007x", "http://example.com/a"},
        {"closed", open + "\033]8;;\033\\x", ""},
        {"closed with parameters", open + "\033]8;id=3;\007x", ""},
        {"an SGR reset inside", open + "\033[0;1mx\033[m", "http://example.com/a"},
        {"a reset", open + "\033cx", ""},
        {"a soft reset", open + "\033[!px", ""},
        {"a restored cursor keeps the link", "\0337" + open + "\0338x", "http://example.com/a"},
        {"and does not bring one back", open + "\0337\033]8;;\033\\\0338x", ""},
        {"a wide character", open + "\xe4\xb8\xad", "http://example.com/a"},
        {"a repeat", open + "y\033[H\033[b", "http://example.com/a"},
        {"no parameters field", open + "\033]8;http://x/\033\\x", ""},
        {"a space in the URI", open + "\033]8;;http://x/a b\033\\x", ""},
        {"a non-ASCII URI", open + "\033]8;;http://x/\xc3\xa9\033\\x", ""},
        {"a URI too long to keep", open + "\033]8;;http://" + std::string(5000, 'x') + "\033\\x",
         ""},
        {"an id too long to keep", "\033]8;id=" + std::string(300, 'i') + ";http://x/\033\\x",
         "http://x/"},
        {"cut by CAN", "\033]8;;http://x/\030x", ""},
        {"another OSC", open + "\033]2;title\007x", "http://example.com/a"},
        {"not OSC 8", "\033]88;;http://x/\033\\x", ""},
    };
    for (const LinkCase& c : cases) {
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bytewise ? " (byte by byte)" : ""));
            Fed f(3, 10);
            f.feed(c.input, bytewise);
            const term::Row& row = f.e.grid().row(0);
            EXPECT_EQ(uri_at(f.e, row, 0), c.uri);
            EXPECT_EQ(uri_at(f.e, row, 5), "") << "past the text";
            EXPECT_TRUE(f.take().empty());
        }
    }
}

// A link's cells keep its target when the line is edited, scrolls into the
// scrollback (kept whole or packed) and comes back on a taller screen.
TEST(TermLinks, LinksGoWithTheirCells) {
    Fed f(3, 20);
    f.feed("ab\033]8;;file:///tmp/x\033\\link\033]8;;\033\\ cd");
    const term::Row& row = f.e.grid().row(0);
    EXPECT_EQ(row_text(row), "ablink cd");
    EXPECT_EQ(uri_at(f.e, row, 1), "");
    EXPECT_EQ(uri_at(f.e, row, 2), "file:///tmp/x");
    EXPECT_EQ(uri_at(f.e, row, 5), "file:///tmp/x");
    EXPECT_EQ(uri_at(f.e, row, 6), "");
    f.feed("\033[H\033[2@");  // two blanks in front
    EXPECT_EQ(uri_at(f.e, row, 3), "");
    EXPECT_EQ(uri_at(f.e, row, 4), "file:///tmp/x");
    EXPECT_EQ(uri_at(f.e, row, 7), "file:///tmp/x");
    f.feed("\033[3P");  // and three characters out
    EXPECT_EQ(uri_at(f.e, row, 0), "");
    EXPECT_EQ(uri_at(f.e, row, 1), "file:///tmp/x");
    EXPECT_EQ(uri_at(f.e, row, 4), "file:///tmp/x");
    EXPECT_EQ(uri_at(f.e, row, 5), "");
    f.feed("\033[1;3H\033[K");  // erased from the third column
    EXPECT_EQ(uri_at(f.e, row, 1), "file:///tmp/x");
    EXPECT_EQ(uri_at(f.e, row, 2), "");
    // Overwritten by plain text, the cell is no link.
    f.feed("\033[1;2Hz");
    EXPECT_EQ(uri_at(f.e, row, 1), "");
    EXPECT_EQ(row_text(row), "bz");

    // Rows of one look (packed in the scrollback) and of several.
    f.feed(
        "\033[2J\033[H\033]8;;http://a/\033\\whole\033]8;;\033\\\r\n"
        "x\033]8;id=q;http://b/\033\\y\033]8;;\033\\z\r\n");
    for (int k = 0; k < 5; ++k) f.feed("\r\n");
    const term::Grid& g = f.e.grid();
    ASSERT_EQ(g.scrollback_size(), 5);
    const long first = g.pushed() - g.scrollback_size();
    const term::Row* a = g.line(first);
    const term::Row* b = g.line(first + 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(row_text(*a), "whole");
    EXPECT_EQ(uri_at(f.e, *a, 0), "http://a/");
    EXPECT_EQ(uri_at(f.e, *a, 4), "http://a/");
    EXPECT_EQ(row_text(*b), "xyz");
    EXPECT_EQ(uri_at(f.e, *b, 0), "");
    EXPECT_EQ(uri_at(f.e, *b, 1), "http://b/");
    EXPECT_EQ(uri_at(f.e, *b, 2), "");
    f.e.resize(10, 20);  // the scrollback comes back on the screen
    bool found = false;
    for (int r = 0; r < 10; ++r)
        if (row_text(g.row(r)) == "whole") {
            found = true;
            EXPECT_EQ(uri_at(f.e, g.row(r), 2), "http://a/");
            EXPECT_EQ(uri_at(f.e, g.row(r + 1), 1), "http://b/");
        }
    EXPECT_TRUE(found);
}

// The table of targets is bounded; a link that left it finds nothing, never
// another link's target, and a link printed again is the same link.
TEST(TermLinks, TheTableOfTargetsIsBounded) {
    term::LinkTable t;
    const uint32_t first = t.add("", "http://first/");
    EXPECT_EQ(t.add("", "http://first/"), first);
    EXPECT_NE(t.add("x", "http://first/"), first) << "another id is another link";
    std::vector<uint32_t> ids;
    for (size_t k = 0; k < term::LinkTable::kMaxLinks + 10; ++k)
        ids.push_back(t.add("", "http://n/" + std::to_string(k)));
    EXPECT_LE(t.size(), term::LinkTable::kMaxLinks);
    EXPECT_EQ(t.uri(first), "") << "the oldest left";
    EXPECT_EQ(t.uri(ids[0]), "");
    EXPECT_EQ(t.uri(ids.back()), "http://n/" + std::to_string(ids.size() - 1));
    EXPECT_EQ(t.uri(ids[200]), "http://n/200");
    EXPECT_EQ(t.uri(0), "");
    EXPECT_EQ(t.uri(ids.back() + 1), "");
    // Printed again while still young, the same number.
    EXPECT_EQ(t.add("", "http://n/" + std::to_string(ids.size() - 2)), ids[ids.size() - 2]);

    term::LinkTable big;
    const std::string long_uri = "http://" + std::string(4000, 'u');
    uint32_t last = 0;
    for (int k = 0; k < 3000; ++k) last = big.add(std::to_string(k), long_uri);
    EXPECT_LE(big.size() * (long_uri.size() + 5), term::LinkTable::kMaxBytes + long_uri.size());
    EXPECT_EQ(big.uri(last), long_uri);
}

}  // namespace
