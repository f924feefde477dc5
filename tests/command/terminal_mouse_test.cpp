// The mouse in the terminal pane, with the whole program and a real bash: a
// program run by the shell puts the pty in raw mode, asks for a mouse mode
// and keeps the bytes it reads, so each click, drag and wheel notch is
// checked as the application receives it, through the program's own event
// handler.
#include <cstdio>
#include <string>
#include <vector>

#include "core/globals.h"
#include "support/program.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"

using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;
using ui::TermEvent;

namespace {

ui::TermPane& pane() {
    return W().base.term;
}

TermEvent mouse(TermEvent::Type type, int button, int row, int col, unsigned mods = 0) {
    return {.type = type, .mods = mods, .text = {}, .button = button, .row = row, .col = col};
}
TermEvent press(int button, int row, int col, unsigned mods = 0) {
    return mouse(TermEvent::ButtonDown, button, row, col, mods);
}
TermEvent release(int button, int row, int col, unsigned mods = 0) {
    return mouse(TermEvent::ButtonUp, button, row, col, mods);
}
// button: the one held, 0 for none.
TermEvent motion(int button, int row, int col, unsigned mods = 0) {
    return mouse(TermEvent::Motion, button, row, col, mods);
}
TermEvent wheel(bool up, int row, int col, unsigned mods = 0) {
    TermEvent ev = mouse(TermEvent::Wheel, 0, row, col, mods);
    ev.text = up ? "+" : "-";
    return ev;
}

// The row showing text, or -1.
int row_showing(const std::string& text) {
    for (int r = 0; r < pane().rows(); ++r)
        if (pane().row_text(r) == text) return r;
    return -1;
}

struct MouseCase {
    const char* what;
    const char* mode;  // printf's form
    const char* mode_off;
    std::vector<TermEvent> events;  // row -1: the row showing "ready"
    std::string bytes;              // what the program reads, before the closing "Z"
};

class TerminalMouse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(p.status_file_has("P:$ "));
        ASSERT_TRUE(headless().wait_for([] { return pane().line_to_cursor() == "$ "; }));
        // Wide enough for columns the default encoding cannot carry.
        pane().resize(24, 240);
        p.w().defaults.command_line_editing.set(1);
    }

    // Runs the reader for the case, delivers its events, then the key "Z";
    // the reader keeps exactly as many bytes as the case expects, so a
    // report too many or too few shows as a difference.
    void run(const MouseCase& c) {
        SCOPED_TRACE(c.what);
        const std::string out = p.home().path() + "/mouse";
        const std::string want = c.bytes + "Z";
        std::remove(out.c_str());
        pane().clear_display();
        pane().ttysw_input(std::string("stty raw -echo; printf '") + c.mode +
                           "ready\\r\\n'; head -c " + std::to_string(want.size()) + " >" + out +
                           "; printf '" + c.mode_off + "'; stty sane\r");
        ASSERT_TRUE(headless().wait_for([] { return row_showing("ready") >= 0; }))
            << pane().screen_text();
        const int ready_row = row_showing("ready");
        for (TermEvent ev : c.events) {
            if (ev.row < 0) ev.row = ready_row;
            pane().deliver(ev);
        }
        TermEvent z;
        z.text = "Z";
        pane().deliver(z);
        EXPECT_TRUE(headless().wait_for([&] { return read_file(out).size() >= want.size(); }));
        EXPECT_EQ(read_file(out), want);
        EXPECT_TRUE(headless().wait_for([] { return pane().line_to_cursor() == "$ "; }))
            << pane().screen_text();
    }

    Program p{"/bin/bash", {{".bash_profile", "PS1='$ '\n"}}};
};

// Every tracking mode in each encoding, in the normal screen and the
// alternate one: the bytes of clicks, drags, motion and the wheel, and the
// program's middle button (which would type the selection) leaves them alone.
TEST_F(TerminalMouse, ApplicationsGetTheReportsTheyAskedFor) {
    headless().set_selection("sel");
    const MouseCase cases[] = {
        {"X10: presses only, no modifiers",
         "\\033[?9h",
         "\\033[?9l",
         {press(1, 2, 4), release(1, 2, 4), press(2, 2, 4, ui::ModCtrl), release(2, 2, 4),
          motion(2, 2, 5), wheel(true, 2, 4)},
         "\033[M %#\033[M!%#\033[M`%#"},
        {"normal tracking in the alternate screen",
         "\\033[?1049h\\033[?1000h",
         "\\033[?1000l\\033[?1049l",
         {press(1, 0, 0), motion(1, 0, 1), release(1, 0, 1), press(3, 1, 2, ui::ModCtrl),
          release(3, 1, 2, ui::ModCtrl), wheel(false, 0, 0), motion(0, 3, 3), press(1, 0, 223),
          release(1, 0, 222)},
         "\033[M !!\033[M#\"!\033[M2#\"\033[M3#\"\033[Ma!!\033[M#\xff!"},
        {"button-event tracking, SGR: one report per cell of a drag",
         "\\033[?1002;1006h",
         "\\033[?1002;1006l",
         {press(1, 1, 1), motion(1, 1, 1), motion(1, 1, 2), motion(1, 1, 2), motion(1, 1, 3),
          release(1, 1, 3), motion(0, 2, 2), wheel(true, 1, 3, ui::ModAlt)},
         "\033[<0;2;2M\033[<32;3;2M\033[<32;4;2M\033[<0;4;2m\033[<72;4;2M"},
        {"any-event tracking, UTF-8, in the alternate screen",
         "\\033[?1049h\\033[?1003;1005h",
         "\\033[?1003;1005l\\033[?1049l",
         {motion(0, 0, 0), motion(0, 0, 0), motion(0, 0, 100), press(2, 0, 100), release(2, 0, 100),
          motion(0, 0, 100), motion(0, 1, 100)},
         "\033[MC!!\033[MC\xc2\x85!\033[M!\xc2\x85!\033[M#\xc2\x85!\033[MC\xc2\x85\""},
        {"a middle click in the normal screen goes to the application",
         "\\033[?1000h",
         "\\033[?1000l",
         {press(2, 0, 0), release(2, 0, 0)},
         "\033[M!!!\033[M#!!"},
    };
    for (const MouseCase& c : cases) run(c);
    EXPECT_EQ(p.w().base.left_footer(), "");
}

// Shift keeps the mouse for the user while the application has it: a
// Shift-drag selects, Shift-middle types the selection (the program's
// middle button), a drag begun with Shift stays a selection. The wheel over
// a full-screen program that did not ask for the mouse sends arrow keys in
// its cursor keys mode; in the normal screen it scrolls back and sends
// nothing.
TEST_F(TerminalMouse, ShiftSelectsAndTheWheelBecomesArrowKeys) {
    const unsigned shift = ui::ModShift;
    run({"Shift bypasses reporting",
         "\\033[?1000;1006h",
         "\\033[?1000;1006l",
         {press(1, -1, 0, shift), motion(1, -1, 5), release(1, -1, 5), press(2, -1, 0, shift),
          release(2, -1, 0, shift), press(1, 0, 0), release(1, 0, 0, shift)},
         "ready\033[<0;1;1M\033[<4;1;1m"});
    EXPECT_EQ(pane().selected_text(), "");  // the pasted selection collapsed
    EXPECT_EQ(headless().selection(), "ready");

    const MouseCase wheels[] = {
        {"alternate screen",
         "\\033[?1049h",
         "\\033[?1049l",
         {wheel(true, 0, 0), wheel(false, 0, 0)},
         "\033[A\033[A\033[A\033[B\033[B\033[B"},
        {"alternate screen, cursor keys mode",
         "\\033[?1049h\\033[?1h",
         "\\033[?1l\\033[?1049l",
         {wheel(false, 0, 0)},
         "\033OB\033OB\033OB"},
    };
    for (const MouseCase& c : wheels) run(c);

    pane().ttysw_input("seq 1 60\r");
    ASSERT_TRUE(headless().wait_for([] { return row_showing("60") >= 0; }));
    run({"normal screen", "", "", {wheel(true, 0, 0)}, ""});
    EXPECT_EQ(pane().scroll_offset(), 0);  // the key typed after it went back down
    pane().deliver(wheel(true, 0, 0));
    EXPECT_EQ(pane().scroll_offset(), 3);
    pane().deliver(wheel(false, 0, 0));
    EXPECT_EQ(pane().scroll_offset(), 0);
}

}  // namespace
