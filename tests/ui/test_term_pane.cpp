// The terminal pane record without a shell: output shown in it
// (ttysw_output), its view of the scrollback, clearing, resizing, and the
// selection made with the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "term/emulator.h"
#include "ui/termpane.h"

namespace {

// Drives a pane purely through its public calls: bytes go in through ttysw_output, pointer and key
// events through deliver, and the results are read back as row text, scroll offset, cursor
// position and selected text. Rows are numbered from the top of the current view, so the same row
// index shows other lines once scroll_view has moved the offset. Tests build their own panes, but
// the primary selection lives outside the pane, so the selection tests seed it before they check
// it.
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

    pane.scroll_view(20000);  // clamped to the oldest row kept
    EXPECT_EQ(pane.scroll_offset(), 10000);
    EXPECT_EQ(pane.row_text(0), "line 2001");
    EXPECT_EQ(pane.row_text(4), "line 2005");

    // Scrolled back, the view stays on the same lines while output goes on.
    pane.scroll_view(-9990);
    // The offset is now 10. Two line feeds push two more rows off the screen, so the offset must
    // grow to 12 for the same line to stay on top.
    std::string top = pane.row_text(0);
    pane.ttysw_output("more\r\nand more\r\n");
    EXPECT_EQ(pane.row_text(0), top);
    EXPECT_EQ(pane.scroll_offset(), 12);
    pane.scroll_view(-100);
    EXPECT_EQ(pane.row_text(2), "more");
}

TEST(TermReplay, AKeyOrAPasteGoesBackToTheLiveScreen) {
    ui::TermEvent key;
    key.text = "x";
    // Lambdas without captures convert to plain function pointers, so both ways share one
    // signature; the paste entry ignores the key.
    const std::vector<std::pair<const char*, void (*)(ui::TermPane&, const ui::TermEvent&)>> ways{
        {"key", [](ui::TermPane& p, const ui::TermEvent& k) { p.deliver(k); }},
        {"paste", [](ui::TermPane& p, const ui::TermEvent&) { p.paste("pasted"); }},
    };
    for (const auto& [name, type] : ways) {
        ui::TermPane pane(5, 20);
        for (int i = 0; i < 40; ++i) pane.ttysw_output("line " + std::to_string(i) + "\r\n");
        pane.scroll_view(10);
        ASSERT_EQ(pane.scroll_offset(), 10) << name;
        type(pane, key);
        EXPECT_EQ(pane.scroll_offset(), 0) << name;
        EXPECT_EQ(pane.row_text(3), "line 39") << name;
    }
}

TEST(TermReplay, ClearDisplayAndScrollback) {
    ui::TermPane pane(3, 10);
    pane.ttysw_output("1\r\n2\r\n3\r\n4\r\n5");
    ASSERT_EQ(pane.scrollback_lines(), 2);
    pane.clear_display();
    // Three empty rows joined by line feeds give two of them.
    EXPECT_EQ(pane.screen_text(), "\n\n");
    EXPECT_EQ(pane.cursor_row(), 0);
    EXPECT_EQ(pane.cursor_col(), 0);
    EXPECT_EQ(pane.scrollback_lines(), 2);
    pane.ttysw_output("z");
    EXPECT_EQ(pane.row_text(0), "z");
    pane.clear_scrollback();
    EXPECT_EQ(pane.scrollback_lines(), 0);
    // With no scrollback left, the request is clamped to 0.
    pane.scroll_view(5);
    EXPECT_EQ(pane.scroll_offset(), 0);
    EXPECT_EQ(pane.row_text(0), "z");
}

TEST(TermReplay, ResizeKeepsContentAndClampsTheCursor) {
    ui::TermPane pane(5, 10);
    pane.ttysw_output("a\r\nb\r\nc\r\nd\r\neeeeeeeeee");
    // Shrinking: rows above the cursor go to the scrollback.
    pane.resize(3, 5);
    // The cursor is on row 4 and must fit in 3 rows, so "a" and "b" move out. Columns are cut, not
    // rewrapped: ten e's become five, and growing again doesn't bring the rest back.
    EXPECT_EQ(pane.screen_text(), "c\nd\neeeee");
    EXPECT_EQ(pane.scrollback_lines(), 2);
    EXPECT_EQ(pane.cursor_row(), 2);
    EXPECT_EQ(pane.cursor_col(), 4);
    // Growing takes them back.
    pane.resize(5, 10);
    EXPECT_EQ(pane.screen_text(), "a\nb\nc\nd\neeeee");
    EXPECT_EQ(pane.scrollback_lines(), 0);
    EXPECT_EQ(pane.cursor_row(), 4);

    // Blank rows below the cursor go first.
    ui::TermPane top(24, 80);
    top.ttysw_output("x");
    top.resize(4, 80);
    EXPECT_EQ(top.row_text(0), "x");
    EXPECT_EQ(top.scrollback_lines(), 0);

    // A wide character cut by the new edge, and sizes out of range.
    ui::TermPane wide(2, 6);
    wide.ttysw_output("abcd\xe4\xb8\xad");
    // The wide character fills columns 4 and 5. With only column 4 left it can't be shown in half,
    // so it goes entirely.
    wide.resize(2, 5);
    EXPECT_EQ(wide.row_text(0), "abcd");
    wide.resize(0, 0);
    EXPECT_EQ(wide.rows(), 1);
    EXPECT_EQ(wide.cols(), 2);
    wide.resize(100000, 100000);
    EXPECT_EQ(wide.rows(), term::Emulator::kMaxRows);
    EXPECT_EQ(wide.cols(), term::Emulator::kMaxCols);
    wide.ttysw_output("\033[9999;9999Hq");
    EXPECT_EQ(wide.cursor_row(), wide.rows() - 1);
}

TEST(TermReplay, AlternateScreenHasNoScrollback) {
    ui::TermPane pane(3, 10);
    pane.ttysw_output("keep\r\n\033[?1049h");
    for (int i = 0; i < 20; ++i) pane.ttysw_output("alt " + std::to_string(i) + "\r\n");
    EXPECT_EQ(pane.scrollback_lines(), 0);
    // There is nothing to scroll back to here, so the offset stays 0.
    pane.scroll_view(3);
    EXPECT_EQ(pane.scroll_offset(), 0);
    pane.ttysw_output("\033[?1049l");
    EXPECT_EQ(pane.row_text(0), "keep");
    // Leaving restores the cursor as well as the text: row 1, where the line feed after "keep" had
    // put it.
    EXPECT_EQ(pane.cursor_row(), 1);
}

// --- selection -----------------------------------------------------------------

ui::TermEvent mouse(ui::TermEvent::Type t, int row, int col, int clicks = 1, int button = 1) {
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
    // Drags include the cells at both ends: from (0,6) to (1,2) takes "sec", columns 0 to 2 of the
    // second row. The third line has 34 characters on 30 columns, so its last four are on row 3,
    // and a triple click there joins both rows without a line feed.
    const std::vector<Case> cases = {
        {"double click selects a path",
         {mouse(E::ButtonDown, 0, 10, 2), mouse(E::ButtonUp, 0, 10, 2)},
         "/usr/lib/x.so"},
        {"triple click selects the line",
         {mouse(E::ButtonDown, 0, 3, 3), mouse(E::ButtonUp, 0, 3, 3)},
         "ls -l /usr/lib/x.so 'a b'"},
        {"triple click on a wrapped row selects the logical line",
         {mouse(E::ButtonDown, 3, 1, 3), mouse(E::ButtonUp, 3, 1, 3)},
         "wrapped line goes on and on and on"},
        {"drag across rows",
         {mouse(E::ButtonDown, 0, 6), mouse(E::Motion, 1, 2), mouse(E::ButtonUp, 1, 2)},
         "/usr/lib/x.so 'a b'\nsec"},
        {"drag backwards",
         {mouse(E::ButtonDown, 1, 5), mouse(E::Motion, 0, 20), mouse(E::ButtonUp, 0, 20)},
         "'a b'\nsecond"},
        {"drag by words",
         {mouse(E::ButtonDown, 0, 1, 2), mouse(E::Motion, 0, 7, 2), mouse(E::ButtonUp, 0, 7, 2)},
         "ls -l /usr/lib/x.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TermPane pane(5, 30);
        pane.ttysw_output(
            "ls -l /usr/lib/x.so 'a b'\r\nsecond line\r\nwrapped line goes on and on and on");
        // A known value, so that text left by the previous case can't pass for this one's result.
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
    // A press and release on one cell with no motion selects nothing, so the primary isn't
    // overwritten with empty text.
    pane.deliver(mouse(E::ButtonDown, 0, 1));
    pane.deliver(mouse(E::ButtonUp, 0, 1));
    EXPECT_EQ(pane.selected_text(), "");
    EXPECT_EQ(ui::selection(), "before");

    pane.deliver(mouse(E::ButtonDown, 0, 5, 2));
    pane.deliver(mouse(E::ButtonUp, 0, 5, 2));
    EXPECT_EQ(pane.selected_text(), "two");
    // "two" covers columns 4 to 6; column 3 is the space before it.
    EXPECT_TRUE(pane.cell_selected(0, 4));
    EXPECT_FALSE(pane.cell_selected(0, 3));
    pane.collapse_selection();
    EXPECT_EQ(pane.selected_text(), "");
    EXPECT_FALSE(pane.cell_selected(0, 4));
    // Collapsing empties only the pane's own selection; the primary keeps the text it was given.
    EXPECT_EQ(ui::selection(), "two");
}

}  // namespace
