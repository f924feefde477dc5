// The editor command for each Text Editor Setup choice, and the double-click
// rule on list rows.
#include "core/editor.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/click.h"
#include "core/globals.h"
#include "desktop/desktop.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/windows.h"

using plexa::ClickEvent;
using plexa::doubleclick;

namespace {

// Gives each test a new set of windows with their default settings, reached through W(), and
// destroys it afterwards.
class Editor : public ::testing::Test {
protected:
    Editor() { g_windows = new Windows; }
    ~Editor() override { plexa::destroy_windows(); }
};

TEST_F(Editor, CommandForEachChoice) {
    TextEditorSetup& t = W().text_editor;
    t.user_editor.set("myed -n");
    // The blank in the path shows that the program name is quoted in the vi command.
    desktop::set_program_path("/opt/my plexa/plexa");
    // The numbers are the window's defaults: position 200 80, size 750 600 in pixels and font size
    // index 1, written "medium". The empty font name of the vi row gives lucidasans-10.
    const std::string vi =
        "'/opt/my plexa/plexa' -Wp 200 80 -Ws 750 600 -Wx medium -WT lucidasans-10 -e 'vi F' &\n";
    const struct {
        // Index into the Text Editor choice: 2 is vi, 3 is nedit, 6 is "user def".
        int choice;
        const char* font_name;
        std::string command;
    } cases[] = {
        // The Mac editors become the file's default application; vi runs in a
        // terminal window of this program.
        {0, "", "xdg-open F &\n"},
        {1, "", "xdg-open F &\n"},
        {2, "", vi},
        {3, "", "nedit F -geometry 750x600+200+80 &\n"},
        {3, "9x15", "nedit F -geometry 750x600+200+80 -font 9x15 &\n"},
        {4, "9x15", "gedit F &\n"},
        {5, "", "xemacs F &\n"},
        {6, "", "myed -n F &\n"},
    };
    for (const auto& c : cases) {
        t.text_editor.set(c.choice);
        t.font_name.set(c.font_name);
        EXPECT_EQ(plexa::editor_command("F"), c.command) << c.choice;
    }
    // Only x, height and font size change, so y 80 and width 750 must stay. Index 3, "Extra
    // large", becomes extra_large, and the font name is still empty from the last row.
    t.x.set(5);
    t.height_px.set(1000);
    t.font_size.set(3);
    EXPECT_EQ(plexa::textedit_command(),
              " -Wp 5 80 -Ws 750 1000 -Wx extra_large -WT lucidasans-10");
    // The choice is still 6, "user def", from the last row, so the User Editor field decides the
    // answer. With choice 2 below, the same empty field no longer matters.
    EXPECT_FALSE(plexa::user_editor_missing());
    t.user_editor.set("");
    EXPECT_TRUE(plexa::user_editor_missing());
    t.text_editor.set(2);
    EXPECT_FALSE(plexa::user_editor_missing());
}

// Makes a select press at a time split into seconds and microseconds, the form ClickEvent holds.
ClickEvent at(long sec, long usec, int x = 50, int y = 50) {
    ClickEvent e;
    e.select_press = true;
    e.sec = sec;
    e.usec = usec;
    e.x = x;
    e.y = y;
    return e;
}

// Each case starts far from the last press; then its presses in turn.
TEST(DoubleClick, Table) {
    // The rows are written for these limits, in microseconds and pixels; with other values their
    // expected results would not hold, so the test stops here.
    ASSERT_EQ(plexa::multiclick_timeout, 400000);
    ASSERT_EQ(plexa::drag_threshold, 5);
    struct Press {
        long usec;  // after the case's start
        int row, x, y;
        bool select;
        // 1 where the press completes a double-click, otherwise 0.
        int want;
    };
    // The time limit is exclusive: a gap of 300000 counts, one of exactly 400000 is too slow. A
    // third quick press on the same row gives 1 again rather than starting a new pair.
    const struct {
        const char* what;
        std::vector<Press> presses;
    } cases[] = {
        {"0.3 s apart on one row", {{0, 1, 50, 50, true, 0}, {300000, 1, 52, 48, true, 1}}},
        {"two rows", {{0, 1, 50, 50, true, 0}, {300000, 2, 50, 50, true, 0}}},
        {"three presses",
         {{0, 3, 50, 50, true, 0}, {100000, 3, 50, 50, true, 1}, {200000, 3, 50, 50, true, 1}}},
        {"too slow", {{0, 1, 50, 50, true, 0}, {400000, 1, 50, 50, true, 0}}},
        {"moved 5 pixels", {{0, 1, 50, 50, true, 0}, {100000, 1, 55, 50, true, 0}}},
        {"moved 5 left", {{0, 1, 50, 50, true, 0}, {100000, 1, 45, 46, true, 1}}},
        {"across a second", {{900000, 1, 50, 50, true, 0}, {1200000, 1, 50, 50, true, 1}}},
        {"other events change nothing",
         {{0, 1, 50, 50, true, 0}, {100000, 2, 90, 90, false, 0}, {200000, 1, 50, 50, true, 1}}},
    };
    // doubleclick remembers the last press between calls. Starting each case 100 seconds after the
    // one before keeps its first press from pairing with an earlier case.
    long start = 1000;
    for (const auto& c : cases) {
        start += 100;
        for (const Press& p : c.presses) {
            // Added up in microseconds and then split, so that offsets carry into the seconds.
            // "across a second" starts at 1700: its presses fall at 1700 s 900000 and 1701 s
            // 200000, still 300000 apart.
            long t = start * 1000000 + p.usec;
            ClickEvent e = at(t / 1000000, t % 1000000, p.x, p.y);
            // A row with select false must give 0 and leave the remembered press alone, so the
            // select press after it still pairs with the first.
            e.select_press = p.select;
            EXPECT_EQ(doubleclick(e, p.row), p.want) << c.what << " at " << p.usec;
        }
    }
}

}  // namespace
