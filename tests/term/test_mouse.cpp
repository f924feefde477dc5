// Mouse reports as an application hears them: the encoder over modes,
// encodings, buttons, modifiers and the cells each encoding can carry, and
// the emulator's record of what the application asked for.
#include <gtest/gtest.h>

#include <string>

#include "term/emulator.h"
#include "term/mouse.h"

namespace {

using term::MouseButton;
using term::MouseEncoding;
using term::MouseEvent;
using term::MouseTracking;

constexpr unsigned kShift = term::KeyModShift, kAlt = term::KeyModAlt, kCtrl = term::KeyModCtrl;

// One row of the table: an event, the mode and encoding it is sent under, and the exact bytes
// expected. An empty bytes means that nothing is sent. row and col count from 0, while the reports
// count from 1 and put the column first, so row 9, col 19 is spelled 20;10 in SGR.
struct Report {
    const char* what;
    MouseTracking tracking;
    MouseEncoding encoding;
    MouseEvent::Action action;
    MouseButton button;
    unsigned mods;
    int row, col;
    std::string bytes;
};

// Outside SGR a report is ESC [ M and then button, column and row, each with 32 added. A right
// press in X10 at row 4, col 9 gives 32+2 = '"', 32+9+1 = '*' and 32+4+1 = '%'. The button number
// grows by 4 for Shift, 8 for Alt, 16 for Ctrl, 32 for motion and 64 for the wheel: wheel down
// with Ctrl is 64+1+16 = 81, sent as 113 = 'q'.
TEST(TermMouse, ReportsAsEachModeAndEncodingSpellsThem) {
    using enum MouseTracking;
    using enum MouseButton;
    constexpr auto Dflt = MouseEncoding::Default, Utf8 = MouseEncoding::Utf8,
                   Sgr = MouseEncoding::Sgr;
    constexpr auto P = MouseEvent::Press, R = MouseEvent::Release, M = MouseEvent::Motion;
    // The last rows probe the largest cell each encoding can carry. One byte ends at 255, so
    // column 223 (223+32) is the last in the default form. Two UTF-8 bytes end at 2047, so column
    // 2015 is the last there. Past the limit the whole report is dropped, not clamped to the edge.
    const Report cases[] = {
        {"no tracking: nothing", Off, Sgr, P, Left, 0, 0, 0, ""},
        {"X10: a press, top left is 1;1", X10, Dflt, P, Left, 0, 0, 0, "\033[M !!"},
        {"X10: no modifiers", X10, Dflt, P, Right, kCtrl | kShift, 4, 9, "\033[M\"*%"},
        {"X10: no release", X10, Dflt, R, Left, 0, 0, 0, ""},
        {"X10: no motion", X10, Dflt, M, Left, 0, 0, 0, ""},
        {"X10: the wheel", X10, Dflt, P, WheelUp, 0, 0, 0, "\033[M`!!"},
        {"X10 in SGR", X10, Sgr, P, Middle, kAlt, 1, 2, "\033[<1;3;2M"},
        {"normal: left", Normal, Dflt, P, Left, 0, 4, 9, "\033[M *%"},
        {"normal: middle", Normal, Dflt, P, Middle, 0, 4, 9, "\033[M!*%"},
        {"normal: right", Normal, Dflt, P, Right, 0, 4, 9, "\033[M\"*%"},
        {"normal: a release is button 3", Normal, Dflt, R, Right, 0, 4, 9, "\033[M#*%"},
        {"normal: Shift", Normal, Dflt, P, Left, kShift, 0, 0, "\033[M$!!"},
        {"normal: Alt is Meta", Normal, Dflt, P, Left, kAlt, 0, 0, "\033[M(!!"},
        {"normal: Ctrl", Normal, Dflt, P, Left, kCtrl, 0, 0, "\033[M0!!"},
        {"normal: all three on a release", Normal, Dflt, R, Left, kShift | kAlt | kCtrl, 0, 0,
         "\033[M?!!"},
        {"normal: wheel up", Normal, Dflt, P, WheelUp, 0, 0, 0, "\033[M`!!"},
        {"normal: wheel down with Ctrl", Normal, Dflt, P, WheelDown, kCtrl, 0, 0, "\033[Mq!!"},
        {"normal: no wheel release", Normal, Sgr, R, WheelDown, 0, 0, 0, ""},
        {"normal: no motion", Normal, Sgr, M, Left, 0, 0, 0, ""},
        {"button-event: a drag", ButtonEvent, Dflt, M, Left, 0, 2, 3, "\033[M@$#"},
        {"button-event: a drag with Shift", ButtonEvent, Sgr, M, Middle, kShift, 2, 3,
         "\033[<37;4;3M"},
        {"button-event: no motion without a button", ButtonEvent, Sgr, M, None, 0, 2, 3, ""},
        {"any-event: motion without a button", AnyEvent, Dflt, M, None, 0, 2, 3, "\033[MC$#"},
        {"any-event: motion without a button, SGR", AnyEvent, Sgr, M, None, 0, 2, 3,
         "\033[<35;4;3M"},
        {"any-event: a drag with Ctrl", AnyEvent, Sgr, M, Right, kCtrl, 0, 0, "\033[<50;1;1M"},
        {"SGR: the released button and m", Normal, Sgr, R, Middle, 0, 9, 19, "\033[<1;20;10m"},
        {"SGR: wheel down with Alt", ButtonEvent, Sgr, P, WheelDown, kAlt, 0, 0, "\033[<73;1;1M"},
        {"SGR: no limit", Normal, Sgr, P, Left, 0, 999, 1999, "\033[<0;2000;1000M"},
        {"default: column 223 is the last", Normal, Dflt, P, Left, 0, 0, 222, "\033[M \xff!"},
        {"default: column 224 is not sent", Normal, Dflt, P, Left, 0, 0, 223, ""},
        {"default: row 224 is not sent", Normal, Dflt, R, Left, 0, 223, 0, ""},
        {"UTF-8: one byte up to 95", Normal, Utf8, P, Left, 0, 94, 0, "\033[M !\x7f"},
        {"UTF-8: two bytes from 96", Normal, Utf8, P, Left, 0, 0, 95, "\033[M \xc2\x80!"},
        {"UTF-8: column 2015 is the last", AnyEvent, Utf8, M, None, 0, 0, 2014, "\033[MC\xdf\xbf!"},
        {"UTF-8: column 2016 is not sent", Normal, Utf8, P, Left, 0, 0, 2015, ""},
    };
    for (const Report& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled by position, so these values must stay in the order in which MouseEvent declares
        // its fields.
        MouseEvent ev{c.action, c.button, c.mods, c.row, c.col};
        EXPECT_EQ(term::encode_mouse(ev, c.tracking, c.encoding), c.bytes);
    }
}

// What the application set, as DECRQM reports it and as the pane reads it;
// one encoding at a time, and both resets hand the mouse back.
TEST(TermMouse, TheEmulatorKeepsTheModesAskedFor) {
    term::Emulator e(5, 20);
    std::string replies;
    e.on_reply = [&](const char* p, size_t n) { replies.append(p, n); };
    // Clears replies first, so that afterwards it holds just what this one piece of input caused.
    auto feed = [&](const std::string& s) {
        replies.clear();
        e.feed(s.data(), s.size());
    };
    // DECRQM for a private mode. The answer repeats the mode number and then gives 1 for set or 2
    // for reset, and it must have arrived by the time feed returns.
    auto ask = [&](int mode) {
        feed("\033[?" + std::to_string(mode) + "$p");
        return replies;
    };
    EXPECT_EQ(e.mouse_tracking(), MouseTracking::Off);
    EXPECT_EQ(e.mouse_encoding(), MouseEncoding::Default);
    EXPECT_EQ(ask(1006), "\033[?1006;2$y");

    // Two modes in one sequence: 1002 picks the tracking and 1006 the encoding, and neither
    // disturbs the other.
    feed("\033[?1002;1006h");
    EXPECT_EQ(e.mouse_tracking(), MouseTracking::ButtonEvent);
    EXPECT_EQ(e.mouse_encoding(), MouseEncoding::Sgr);
    EXPECT_EQ(ask(1006), "\033[?1006;1$y");
    EXPECT_EQ(ask(1005), "\033[?1005;2$y");
    // The emulator encodes with the modes it holds, so the event alone is passed; cell 1,1 is
    // reported as 2;2.
    EXPECT_EQ(e.mouse({MouseEvent::Press, MouseButton::Left, 0, 1, 1}), "\033[<0;2;2M");

    feed("\033[?1005h");  // replaces SGR
    EXPECT_EQ(e.mouse_encoding(), MouseEncoding::Utf8);
    EXPECT_EQ(ask(1005), "\033[?1005;1$y");
    EXPECT_EQ(ask(1006), "\033[?1006;2$y");
    // A reset counts only when it names the current encoding; clearing on any reset would drop
    // UTF-8 here.
    feed("\033[?1006l");  // not the one in use
    EXPECT_EQ(e.mouse_encoding(), MouseEncoding::Utf8);
    feed("\033[?1005l");
    EXPECT_EQ(e.mouse_encoding(), MouseEncoding::Default);

    // Tracking modes also replace one another: 1002, set further up, must now answer as reset, and
    // mode 9 then takes the place of 1003.
    feed("\033[?1003h");
    EXPECT_EQ(ask(1003), "\033[?1003;1$y");
    EXPECT_EQ(ask(1002), "\033[?1002;2$y");
    feed("\033[?9h");
    EXPECT_EQ(e.mouse_tracking(), MouseTracking::X10);

    for (const char* reset : {"\033[!p", "\033c"}) {
        SCOPED_TRACE(reset[1] == 'c' ? "RIS" : "DECSTR");
        // Set anew in each pass, because the reset before it cleared both. The ASSERT makes sure
        // that the Off seen afterwards comes from the reset and was not there already.
        feed("\033[?1000;1006h");
        ASSERT_EQ(e.mouse_tracking(), MouseTracking::Normal);
        feed(reset);
        EXPECT_EQ(e.mouse_tracking(), MouseTracking::Off);
        EXPECT_EQ(e.mouse_encoding(), MouseEncoding::Default);
        EXPECT_EQ(e.mouse({MouseEvent::Press, MouseButton::Left, 0, 0, 0}), "");
    }
}

}  // namespace
