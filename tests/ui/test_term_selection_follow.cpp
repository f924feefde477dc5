// The pane's selection while the text under it changes: it moves with its
// text when the output only scrolls, clears when what it covers is
// rewritten, erased, wiped or replaced by the other screen, and a drag
// past the pane's top or bottom edge scrolls the view and extends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "term/grid.h"
#include "ui/termpane.h"

namespace {

ui::TermEvent mouse(ui::TermEvent::Type t, int row, int col, int clicks = 1, int beyond = 0) {
    ui::TermEvent ev;
    ev.type = t;
    ev.button = 1;
    ev.row = row;
    ev.col = col;
    ev.clicks = clicks;
    ev.beyond = beyond;
    return ev;
}

// "beta" selected by a double click on the top row.
void select_beta(ui::TermPane& pane) {
    pane.ttysw_output("alpha beta\r\ngamma delta\r\nprompt$ ");
    pane.deliver(mouse(ui::TermEvent::ButtonDown, 0, 7, 2));
    pane.deliver(mouse(ui::TermEvent::ButtonUp, 0, 7, 2));
    ASSERT_EQ(pane.selected_text(), "beta");
    ASSERT_EQ(ui::selection(), "beta");
}

constexpr int kCleared = 99;

TEST(TermSelectionFollow, MovesWithItsTextOrClearsWhenItChanges) {
    struct Case {
        const char* what;
        const char* output;
        int row;  // where "beta" is selected afterwards, or kCleared
    };
    const std::vector<Case> cases = {
        {"output below it", "ls\r\nfile\r\n", 0},
        {"output scrolls it into the scrollback", "\r\n\r\n\r\n\r\n", -2},
        {"a region from the top scrolls it", "\033[1;3r\033[3;1H\n", -1},
        {"a region below it scrolls", "\033[2;5r\033[5;1H\n\n", 0},
        {"a cell beside it written", "\033[1;1HA", 0},
        {"the same text drawn over it", "\033[1;7Hbeta", 0},
        {"the rest of its row erased", "\033[1;12H\033[K", 0},
        {"a cell of it written", "\033[1;9HX", kCleared},
        {"a cell of it erased", "\033[1;10H\033[X", kCleared},
        {"its row erased", "\033[1;1H\033[2K", kCleared},
        {"a line inserted above it", "\033[1;1H\033[L", kCleared},
        {"its line deleted", "\033[1;1H\033[M", kCleared},
        {"the screen cleared", "\033[2J", kCleared},
        {"the screen cleared and the same text drawn", "\033[2J\033[Halpha beta", kCleared},
        {"the other screen shown", "\033[?1049h", kCleared},
        {"the other screen shown and left", "\033[?1049hx\033[?1049l", kCleared},
        {"the scrollback cleared while it is there", "\r\n\r\n\r\n\r\n\033[3J", kCleared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TermPane pane(5, 20);
        select_beta(pane);
        pane.ttysw_output(c.output);
        if (c.row == kCleared) {
            EXPECT_EQ(pane.selected_text(), "");
            for (int r = 0; r < pane.rows(); ++r)
                for (int col = 0; col < pane.cols(); ++col)
                    EXPECT_FALSE(pane.cell_selected(r, col)) << r << "," << col;
        } else {
            EXPECT_EQ(pane.selected_text(), "beta");
            EXPECT_TRUE(pane.cell_selected(c.row, 6));
            EXPECT_TRUE(pane.cell_selected(c.row, 9));
            EXPECT_FALSE(pane.cell_selected(c.row, 5));
        }
        // The primary selection is what the user took; it stays.
        EXPECT_EQ(ui::selection(), "beta");
    }
}

TEST(TermSelectionFollow, ResizingKeepsItOnItsTextOrClearsIt) {
    struct Case {
        const char* what;
        int rows, cols;
        int row;
    };
    const std::vector<Case> cases = {
        {"narrower, its text whole", 5, 12, 0},
        {"narrower than its text", 5, 8, kCleared},
        {"wider", 5, 40, 0},
        // The blank rows below the cursor go first, then the top row goes
        // to the scrollback, the selection with it.
        {"fewer rows", 2, 20, -1},
        {"more rows", 9, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TermPane pane(5, 20);
        select_beta(pane);
        pane.resize(c.rows, c.cols);
        if (c.row == kCleared) {
            EXPECT_EQ(pane.selected_text(), "");
        } else {
            EXPECT_EQ(pane.selected_text(), "beta");
            EXPECT_TRUE(pane.cell_selected(c.row, 6));
        }
    }
    // Back to the size it had: the rows that went to the scrollback return
    // and the selection is on them again.
    ui::TermPane pane(5, 20);
    select_beta(pane);
    pane.resize(2, 20);
    pane.resize(5, 20);
    EXPECT_EQ(pane.selected_text(), "beta");
    EXPECT_TRUE(pane.cell_selected(0, 7));
}

TEST(TermSelectionFollow, ClearsWhenItsLinesLeaveTheScrollback) {
    ui::TermPane pane(5, 20);
    select_beta(pane);
    std::string out;
    for (int i = 0; i < term::Grid::kScrollbackRows - 10; ++i) out += "x\r\n";
    pane.ttysw_output(out);
    EXPECT_EQ(pane.selected_text(), "beta") << "still kept";
    pane.ttysw_output(std::string(20 * 2, '\n'));
    EXPECT_EQ(pane.selected_text(), "");
}

// Output that changes the cell a drag started on ends the drag: the
// pointer's further moves select nothing and the primary stays.
TEST(TermSelectionFollow, ADragWhoseAnchorChangedEnds) {
    using E = ui::TermEvent;
    ui::TermPane pane(5, 20);
    pane.ttysw_output("alpha beta");
    ui::set_selection("before");
    pane.deliver(mouse(E::ButtonDown, 0, 2));
    pane.ttysw_output("\033[1;3HX");
    pane.deliver(mouse(E::Motion, 0, 8));
    pane.deliver(mouse(E::ButtonUp, 0, 8));
    EXPECT_EQ(pane.selected_text(), "");
    EXPECT_EQ(ui::selection(), "before");
    // Output elsewhere leaves a drag alone.
    pane.deliver(mouse(E::ButtonDown, 0, 0));
    pane.ttysw_output("\r\nmore");
    pane.deliver(mouse(E::Motion, 0, 4));
    pane.deliver(mouse(E::ButtonUp, 0, 4));
    EXPECT_EQ(pane.selected_text(), "alXha");
}

TEST(TermSelectionDrag, PastAnEdgeScrollsAndExtendsStepByStep) {
    using E = ui::TermEvent;
    ui::TermPane pane(5, 20);
    std::string out;
    for (int i = 0; i < 30; ++i) out += "l" + std::to_string(i) + "\r\n";
    pane.ttysw_output(out);  // l26..l29 and the prompt row show
    EXPECT_FALSE(pane.drag_step()) << "no drag";

    pane.deliver(mouse(E::ButtonDown, 2, 0));  // on l28
    pane.deliver(mouse(E::Motion, 0, 0, 1, -1));
    EXPECT_EQ(pane.selected_text(), "l26\nl27\nl");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pane.drag_step());
    EXPECT_EQ(pane.scroll_offset(), 3);
    EXPECT_EQ(pane.row_text(0), "l23");
    EXPECT_EQ(pane.selected_text(), "l23\nl24\nl25\nl26\nl27\nl");

    // Farther out, more rows a step; at the oldest line it stops there.
    pane.deliver(mouse(E::Motion, 0, 0, 1, -5));
    EXPECT_TRUE(pane.drag_step());
    EXPECT_EQ(pane.scroll_offset(), 5);
    for (int i = 0; i < 20; ++i) pane.drag_step();
    EXPECT_EQ(pane.scroll_offset(), 26);
    EXPECT_EQ(pane.row_text(0), "l0");
    EXPECT_TRUE(pane.drag_step()) << "the button is still held out there";
    EXPECT_EQ(pane.selected_text().substr(0, 7), "l0\nl1\nl");

    // Back inside: no more steps. Below the bottom edge: down again.
    pane.deliver(mouse(E::Motion, 2, 1));
    EXPECT_FALSE(pane.drag_step());
    EXPECT_EQ(pane.scroll_offset(), 26);
    pane.deliver(mouse(E::Motion, 4, 3, 1, 1));
    EXPECT_TRUE(pane.drag_step());
    EXPECT_EQ(pane.scroll_offset(), 25);
    EXPECT_EQ(pane.row_text(4), "l5");
    // From the pointer's cell on l5 (past its text) to where the drag began.
    EXPECT_EQ(pane.selected_text().substr(0, 8), "\nl6\nl7\nl");
    pane.deliver(mouse(E::ButtonUp, 4, 3));
    EXPECT_FALSE(pane.drag_step());
}

}  // namespace
