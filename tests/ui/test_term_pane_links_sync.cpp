// The pane's side of hyperlinks and synchronized updates: Ctrl and the left
// button on a link hand its exact URI to the program, any other click
// selects as before; an update the application leaves open ends after the
// pane's limit, counted on the test backend's manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "term/emulator.h"
#include "ui/termpane.h"

namespace {

ui::TermEvent button(ui::TermEvent::Type type, int row, int col, unsigned mods, int b = 1) {
    ui::TermEvent ev;
    ev.type = type;
    ev.button = b;
    ev.row = row;
    ev.col = col;
    ev.mods = mods;
    return ev;
}

void click(ui::TermPane& pane, int row, int col, unsigned mods, int b = 1) {
    pane.deliver(button(ui::TermEvent::ButtonDown, row, col, mods, b));
    pane.deliver(button(ui::TermEvent::ButtonUp, row, col, mods, b));
}

TEST(TermPaneLinks, CtrlClickOnALinkHandsOnItsExactUri) {
    ui::TermPane pane(3, 40);
    // Characters a shell would take for its own, as any URI may hold them.
    const std::string uri = "https://example.com/a?q=$(id)&x='y';z`w`";
    pane.ttysw_output("see \033]8;;" + uri + "\033\\the page\033]8;;\033\\ now");
    std::vector<std::string> opened;
    pane.on_hyperlink = [&](const std::string& u) { opened.push_back(u); };

    click(pane, 0, 6, ui::ModCtrl);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], uri);
    EXPECT_EQ(pane.selected_text(), "") << "the click went no further";

    click(pane, 0, 6, 0);                                      // a plain click
    click(pane, 0, 1, ui::ModCtrl);                            // Ctrl on plain text
    click(pane, 0, 6, ui::ModCtrl, 2);                         // another button
    pane.deliver(button(ui::TermEvent::ButtonDown, 0, 4, 0));  // a drag over the link
    pane.deliver(button(ui::TermEvent::Motion, 0, 11, 0));
    pane.deliver(button(ui::TermEvent::ButtonUp, 0, 11, 0));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(pane.selected_text(), "the page");

    // Scrolled into the scrollback and back into view, the target stays.
    pane.ttysw_output("\r\n1\r\n2\r\n3\r\n4");
    ASSERT_EQ(pane.link_at(0, 6), "");
    pane.scroll_view(pane.scrollback_lines());
    ASSERT_EQ(pane.row_text(0), "see the page now");
    click(pane, 0, 11, ui::ModCtrl);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], uri);

    // Without a handler the click selects as any other.
    pane.on_hyperlink = nullptr;
    click(pane, 0, 6, ui::ModCtrl);
    EXPECT_EQ(opened.size(), 2u);
}

TEST(TermPaneSync, AnUpdateLeftOpenEndsAfterTheLimit) {
    ui::HeadlessBackend& clock = plexa_test::headless();
    ui::TermPane pane(3, 20);
    pane.ttysw_output("old");
    pane.ttysw_output("\033[?2026h\033[2J\033[Hhalf");
    ASSERT_TRUE(pane.emulator().synchronized());
    clock.advance(ui::TermPane::kUpdateLimitMs - 1);
    EXPECT_TRUE(pane.emulator().synchronized());
    pane.ttysw_output(" more");  // output goes on: the limit counts from the start
    clock.advance(1);
    EXPECT_FALSE(pane.emulator().synchronized());
    EXPECT_EQ(pane.row_text(0), "half more");

    // One ended in time leaves no limit behind to end the next one early.
    pane.ttysw_output("\033[?2026h");
    clock.advance(ui::TermPane::kUpdateLimitMs / 2);
    pane.ttysw_output("\033[?2026l\033[?2026h");
    clock.advance(ui::TermPane::kUpdateLimitMs / 2 + 1);
    EXPECT_TRUE(pane.emulator().synchronized()) << "a new update has a limit of its own";
    clock.advance(ui::TermPane::kUpdateLimitMs);
    EXPECT_FALSE(pane.emulator().synchronized());
}

}  // namespace
