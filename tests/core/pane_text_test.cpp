/*
 * Drives display_message, show_caret and clear_window on a bare TextPane, with no window around
 * it, and checks its text, insertion point and scroll serial.
 */
#include "core/pane_text.h"

#include <gtest/gtest.h>

#include "ui/textpane.h"

namespace {

using namespace plexa;

TEST(TextPaneOps, AppendShowAndClear) {
    ui::TextPane pane;
    unsigned serial = pane.scroll_serial;
    display_message(pane, "cc main.c &\n");
    display_message(pane, "lp x.ps &\n");
    EXPECT_EQ(pane.text(), "cc main.c &\nlp x.ps &\n");
    EXPECT_EQ(pane.insertion_point(), pane.length());
    EXPECT_GT(pane.scroll_serial, serial);

    pane.set_insertion_point(0);
    // Read again here, so that the check below sees only the scroll made by show_caret.
    serial = pane.scroll_serial;
    show_caret(pane);
    EXPECT_EQ(pane.insertion_point(), pane.length());
    EXPECT_GT(pane.scroll_serial, serial);

    clear_window(pane);
    EXPECT_EQ(pane.text(), "");
}

}  // namespace
