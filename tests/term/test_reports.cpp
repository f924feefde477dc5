// The reports an application may ask for, each answered from the pane's
// state: a stream in, the replies out, compared with what xterm answers for
// the same stream on a screen of the same size (24 by 80). Every case runs
// whole and a byte at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/emulator.h"

namespace {

// what labels failures. reply holds the answers to the whole input joined in order, and an empty
// one means the emulator must stay silent.
struct Case {
    const char* what;
    std::string input;
    std::string reply;
};

// Feeds input and returns what the emulator sent back meanwhile. The handler it installs writes to
// a local string and so is good for this call only; a test that keeps one emulator over several
// steps must feed it through here each time, which puts a new handler in place first.
std::string replies_of(term::Emulator& e, const std::string& input, bool bytewise) {
    std::string got;
    e.on_reply = [&](const char* p, size_t n) { got.append(p, n); };
    if (bytewise)
        for (char c : input) e.feed(&c, 1);
    else
        e.feed(input.data(), input.size());
    return got;
}

// Runs each case on its own emulator, once whole and once by bytes, so cases cannot affect one
// another. with_info decides whether there is a view at all: an emulator with no window_info
// callback is a different case from one whose callback returns default values.
void check_all(const std::vector<Case>& cases, term::Emulator::WindowInfo info = {},
               bool with_info = false) {
    for (const Case& c : cases) {
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bytewise ? " (byte by byte)" : ""));
            term::Emulator e(24, 80);
            if (with_info) e.window_info = [&] { return info; };
            const std::string got = replies_of(e, c.input, bytewise);
            EXPECT_EQ(got, c.reply);
            // This runs for silent cases too, so the check has to accept an empty string.
            EXPECT_TRUE(term::Emulator::reply_well_formed(got));
        }
    }
}

// Requests that take a number may echo it: the memory checksum asked with 7 comes back with 7, and
// with 0 when none was given. Positions are 1-based both ways, so moving to 3;4 reports 3;4. A
// request that is not recognised gets no reply at all, not an error.
TEST(TermReports, DeviceAttributesAndStatusReports) {
    check_all({
        {"DA1: a VT420 with its features", "\033[c\033[0c",
         "\033[?64;1;6;21;22;28c\033[?64;1;6;21;22;28c"},
        {"DA2", "\033[>c", "\033[>1;99;0c"},
        {"DA3: the unit's number", "\033[=c", "\033P!|00000000\033\\"},
        {"XTVERSION", "\033[>q", "\033P>|" + std::string(term::Emulator::identity()) + "\033\\"},
        {"DA with a parameter is no request", "\033[1c\033[>1c", ""},
        {"printer", "\033[?15n", "\033[?13n"},
        {"user-defined keys", "\033[?25n", "\033[?20n"},
        {"keyboard", "\033[?26n", "\033[?27;1;0;0n"},
        {"locator", "\033[?53n\033[?55n\033[?56n", "\033[?50n\033[?50n\033[?57;0n"},
        {"macro space", "\033[?62n", "\033[0000*{"},
        {"memory checksum, with and without its id", "\033[?63;7n\033[?63n",
         "\033P7!~0000\033\\\033P0!~0000\033\\"},
        {"data integrity", "\033[?75n", "\033[?70n"},
        {"sessions", "\033[?85n", "\033[?83n"},
        {"extended cursor position", "\033[3;4H\033[?6n", "\033[?3;4R"},
        {"an unknown status report", "\033[?99n\033[99n", ""},
    });
}

TEST(TermReports, WindowReportsComeFromTheView) {
    term::Emulator::WindowInfo w;
    // The sizes are chosen to fit together. 80 columns of 6 and 24 rows of 13 give a text area of
    // 480 by 312, and 2 pixels on each side make the window 484 by 316. The screen in characters
    // is rounded down: 1024 / 13 is 78 rows and 1280 / 6 is 213 columns. Replies put height before
    // width.
    w.cell_width = 6;
    w.cell_height = 13;
    w.text_x = 2;
    w.text_y = 2;
    // Replies carry this as an unsigned 16-bit number, so -1 is reported as 65535.
    w.window_x = -1;  // off the screen's left edge
    w.window_y = 0;
    w.window_width = 484;
    w.window_height = 316;
    w.screen_width = 1280;
    w.screen_height = 1024;
    check_all(
        {
            {"state", "\033[11t", "\033[1t"},
            {"window position, text area position", "\033[13t\033[13;2t",
             "\033[3;65535;0t\033[3;2;2t"},
            {"text area and window in pixels", "\033[14t\033[14;2t",
             "\033[4;312;480t\033[4;316;484t"},
            {"screen in pixels", "\033[15t", "\033[5;1024;1280t"},
            {"cell in pixels", "\033[16t", "\033[6;13;6t"},
            {"text area and screen in characters", "\033[18t\033[19t",
             "\033[8;24;80t\033[9;78;213t"},
        },
        w, true);
    // The state report is 1 for an open window and 2 for an iconified one. check_all() took its
    // own copy of w, so the change needs another call.
    w.iconified = true;
    check_all({{"iconified", "\033[11t", "\033[2t"}}, w, true);
    // Without a view only the sizes in characters are known.
    check_all({{"no view", "\033[11t\033[13t\033[14t\033[15t\033[16t\033[18t\033[19t",
                "\033[8;24;80t\033[9;24;80t"}});
}

// Moving, resizing, raising, iconifying: refused, and the screen keeps its
// size whatever the view would allow.
TEST(TermReports, WindowManipulationIsRefused) {
    // Each operation is followed by a size request. The single expected reply shows two things at
    // once: the operation itself answered nothing, and the text area is still 24 by 80. The last
    // entry covers zeros given as the size.
    for (const char* op :
         {"\033[1t", "\033[2t", "\033[3;10;10t", "\033[4;100;100t", "\033[5t", "\033[6t", "\033[7t",
          "\033[8;10;40t", "\033[9;1t", "\033[10;1t", "\033[30t", "\033[8;0;0t"}) {
        SCOPED_TRACE(op);
        term::Emulator e(24, 80);
        // A view is attached, so the refusal cannot come from there being none to ask.
        e.window_info = [] { return term::Emulator::WindowInfo{}; };
        EXPECT_EQ(replies_of(e, std::string(op) + "\033[18t", false), "\033[8;24;80t");
        EXPECT_EQ(e.rows(), 24);
        EXPECT_EQ(e.cols(), 80);
    }
}

// The number after the mode is its state: 0 unknown, 1 set, 2 reset, 3 permanently set, 4
// permanently reset. The '?' picks a separate set of modes: 4 is insert mode and can change, while
// ?4 stays at 4 even after it is set. Modes 1049 and 47 both report the alternate screen, so
// setting the first shows in the second. Autowrap is the one here that starts out set.
TEST(TermReports, ModesReportXtermsValues) {
    check_all({
        // Modes the pane keeps: reset, then set.
        {"cursor keys", "\033[?1$p\033[?1h\033[?1$p", "\033[?1;2$y\033[?1;1$y"},
        {"autowrap", "\033[?7$p\033[?7l\033[?7$p", "\033[?7;1$y\033[?7;2$y"},
        {"alternate screen", "\033[?1049h\033[?1049$p\033[?47$p", "\033[?1049;1$y\033[?47;1$y"},
        {"SGR mouse", "\033[?1006h\033[?1006$p\033[?1005$p", "\033[?1006;1$y\033[?1005;2$y"},
        {"bracketed paste", "\033[?2004h\033[?2004$p", "\033[?2004;1$y"},
        {"insert and newline", "\033[4h\033[4$p\033[20$p", "\033[4;1$y\033[20;2$y"},
        // Modes that exist but that the pane keeps fixed, as xterm
        // answers for the ones it cannot change.
        {"ANSI modes never set", "\033[1$p\033[2$p\033[5$p\033[7$p\033[10$p\033[19$p",
         "\033[1;4$y\033[2;4$y\033[5;4$y\033[7;4$y\033[10;4$y\033[19;4$y"},
        {"no local echo", "\033[12$p", "\033[12;3$y"},
        {"always ANSI", "\033[?2$p", "\033[?2;3$y"},
        {"DEC modes reset, and modes fixed",
         "\033[?3$p\033[?4$p\033[?18$p\033[?42$p\033[?69$p\033[?95$p",
         "\033[?3;2$y\033[?4;4$y\033[?18;4$y\033[?42;4$y\033[?69;2$y\033[?95;4$y"},
        {"a fixed mode stays fixed when set", "\033[?4h\033[?4$p", "\033[?4;4$y"},
        {"unknown modes", "\033[99$p\033[?9999$p\033[6$p", "\033[99;0$y\033[?9999;0$y\033[6;0$y"},
    });
}

// A reply opens with P1$r if the setting is known and P0$r if not, and ends in the characters that
// were asked for. The pen is always rebuilt from 0 in a fixed order, not the order it was set in:
// 2;8;53;4:3 comes back as 0;2;4:3;8;53. Extended colours change to colons, with an empty field
// before direct ones, so 48;2;1;2;3 becomes 48:2::1:2:3. Protection is absent from the pen's
// report and has its own. Setting side margins needs mode ?69 first.
TEST(TermReports, SettingsReportInXtermsForms) {
    check_all({
        {"the plain pen", "\033[1;31mX\033[0m\033P$qm\033\\", "\033P1$r0m\033\\"},
        {"the newer looks and the underline's colour", "\033[2;8;53;4:3;58:5:9m\033P$qm\033\\",
         "\033P1$r0;2;4:3;8;53;58:5:9m\033\\"},
        {"a double underline and protection", "\033[21m\033[1\"q\033P$qm\033\\\033P$q\"q\033\\",
         "\033P1$r0;21m\033\\\033P1$r1\"q\033\\"},
        {"margins set", "\033[?69h\033[5;20s\033P$qs\033\\", "\033P1$r5;20s\033\\"},
        {"attributes and colours in the colon form", "\033[1;4;38;5;100;48;2;1;2;3m\033P$qm\033\\",
         "\033P1$r0;1;4;38:5:100;48:2::1:2:3m\033\\"},
        {"named colours as their SGR numbers", "\033[3;5;7;9;31;104m\033P$qm\033\\",
         "\033P1$r0;3;5;7;9;31;104m\033\\"},
        {"bright foreground, dark background", "\033[91;40m\033P$qm\033\\",
         "\033P1$r0;91;40m\033\\"},
        {"scrolling region", "\033[2;10r\033P$qr\033\\", "\033P1$r2;10r\033\\"},
        {"left and right margins", "\033P$qs\033\\", "\033P1$r1;80s\033\\"},
        {"cursor style", "\033[4 q\033P$q q\033\\", "\033P1$r4 q\033\\"},
        {"protection", "\033P$q\"q\033\\", "\033P1$r0\"q\033\\"},
        {"conformance level", "\033P$q\"p\033\\", "\033P1$r64;1\"p\033\\"},
        {"lines per page, lines per screen, columns",
         "\033P$qt\033\\\033P$q*|\033\\\033P$q$|\033\\",
         "\033P1$r24t\033\\\033P1$r24*|\033\\\033P1$r80$|\033\\"},
        {"unknown", "\033P$qxx\033\\\033P$q\033\\", "\033P0$r\033\\\033P0$r\033\\"},
    });
}

// The checksums xterm 379 gives for the same screens.
TEST(TermReports, RectangleChecksumsAreXterms) {
    check_all({
        {"a blank cell", "\033[1;1;1;1;1;1*y", "\033P1!~FFE0\033\\"},
        {"blanks count once", "\033[1;1;1;1;2;2*y\033[1;1;1;1;1;3*y",
         "\033P1!~FFE0\033\\\033P1!~FFE0\033\\"},
        {"a letter and trailing blanks", "A\033[1;1;1;1;1;3*y", "\033P1!~FFBF\033\\"},
        {"blanks before a letter", "  A\033[1;1;1;1;1;3*y", "\033P1!~FF7F\033\\"},
        {"blanks between letters", " A A\033[1;1;1;1;1;5*y", "\033P1!~FF3E\033\\"},
        {"two rows", "A\r\nA\033[1;1;1;1;2;2*y", "\033P1!~FF7E\033\\"},
        {"bold", "\033[1mA\033[m\033[1;1;1;1;1;1*y", "\033P1!~FF3F\033\\"},
        {"underline", "\033[4mA\033[m\033[1;1;1;1;1;1*y", "\033P1!~FFAF\033\\"},
        {"reverse", "\033[7mA\033[m\033[1;1;1;1;1;1*y", "\033P1!~FF9F\033\\"},
        {"blink", "\033[5mA\033[m\033[1;1;1;1;1;1*y", "\033P1!~FF7F\033\\"},
        {"all four", "\033[1;4;5;7mA\033[m\033[1;1;1;1;1;1*y", "\033P1!~FECF\033\\"},
        {"italic, strike and colours do not count", "\033[3;9;31;44mA\033[m\033[1;1;1;1;1;1*y",
         "\033P1!~FFBF\033\\"},
        {"a reverse blank", "\033[7m \033[m\033[1;1;1;1;1;3*y", "\033P1!~FFC0\033\\"},
        {"a Latin-1 letter", "\xc3\xa9\033[1;1;1;1;1;1*y", "\033P1!~FF17\033\\"},
        {"a wide character", "\xe4\xb8\xad\033[1;1;1;1;1;2*y", "\033P1!~FED4\033\\"},
        {"a line drawing character", "\033(0q\033(B\033[1;1;1;1;1;1*y", "\033P1!~0000\033\\"},
        {"the whole screen by default", "AB\033[1;1*y\033[5;1;1;1;0;0*y",
         "\033P1!~FF7D\033\\\033P5!~FF7D\033\\"},
        {"beyond the screen", "AB\033[1;1;1;1;99;999*y", "\033P1!~FF7D\033\\"},
        {"an empty rectangle", "AB\033[1;1;2;1;1;1*y\033[1;1;1;2;1;1*y",
         "\033P1!~0000\033\\\033P1!~0000\033\\"},
        {"no parameters", "AB\033[*y", ""},
        {"in origin mode, the region's lines", "\r\nAB\033[2;5r\033[?6h\033[1;1;1;1;1;2*y",
         "\033P1!~FF7D\033\\"},
    });
}

// Hex names in, hex values out; the names are terminfo's for
// xterm-256color, with xterm's TN, Co and RGB.
TEST(TermReports, TermcapQueriesAnswerTheTerminfoEntry) {
    // A name is echoed exactly as it was sent, in either case of hex, while values are written in
    // upper case. Names joined by ';' share one reply with the same separator. The first unknown
    // name ends the request: what was found before it is sent, then P0+r, and names after it get
    // nothing, as the last-but-one case shows. An odd digit count or an empty name fails like an
    // unknown one.
    check_all({
        {"the name", "\033P+q544e\033\\", "\033P1+r544e=787465726D2D323536636F6C6F72\033\\"},
        {"colours, both names", "\033P+q436f\033\\\033P+q636f6c6f7273\033\\",
         "\033P1+r436f=323536\033\\\033P1+r636f6c6f7273=323536\033\\"},
        {"bits a colour part", "\033P+q524742\033\\", "\033P1+r524742=38\033\\"},
        {"a key, upper-case hex", "\033P+q6B6631\033\\", "\033P1+r6B6631=1B4F50\033\\"},
        // Keys answer what they send now, by either name.
        {"cursor keys follow DECCKM", "\033P+q6b75;6b63756431\033\\\033[?1h\033P+q6b75\033\\",
         "\033P1+r6b75=1B5B41;6b63756431=1B5B42\033\\\033P1+r6b75=1B4F41\033\\"},
        {"keys by their termcap names", "\033P+q6b62;6b68;4037;6b4e;6b50;6b49;6b44;6b3b;4632\033\\",
         "\033P1+r6b62=7F;6b68=1B5B48;4037=1B5B46;6b4e=1B5B367E;6b50=1B5B357E;6b49=1B5B327E;"
         "6b44=1B5B337E;6b3b=1B5B32317E;4632=1B5B32347E\033\\"},
        {"two strings", "\033P+q637570;64696d\033\\",
         "\033P1+r637570=1B5B256925703125643B257032256448;64696d=1B5B326D\033\\"},
        {"a flag has no value", "\033P+q616d\033\\", "\033P1+r616d\033\\"},
        {"the clipboard and the colour reset", "\033P+q4d73;6f63\033\\",
         "\033P1+r4d73=1B5D35323B25703125733B257032257307;6f63=1B5D31303407\033\\"},
        {"an unknown name", "\033P+q78787878\033\\", "\033P0+r\033\\"},
        {"known, then unknown", "\033P+q544e;78787878;436f\033\\",
         "\033P1+r544e=787465726D2D323536636F6C6F72\033\\\033P0+r\033\\"},
        {"malformed hex", "\033P+qzz\033\\\033P+q4\033\\\033P+q\033\\",
         "\033P0+r\033\\\033P0+r\033\\\033P0+r\033\\"},
    });
}

// Set and asked as xterm does (its default colours: black on white); a
// reply ends as its request did, with BEL or ST.
TEST(TermReports, ColoursAreSetAskedAndReset) {
    // Parts are kept as 8 bits and reported as the byte twice, so 0x10 reads 1010. Short forms
    // differ: #123 puts each digit in the high half (10, 20, 30), while rgb:1/2/3 scales it (11,
    // 22, 33). Four digits keep the upper two, 1234 giving 12. Each '?' gets its own reply, and
    // further specs move on to the next code: five from 13 reach 17, the only one of them
    // answered. 104 resets the indices it names, or the whole table when it names none.
    check_all({
        {"an indexed colour, BEL and ST", "\033]4;1;?\007\033]4;1;?\033\\",
         "\033]4;1;rgb:cdcd/0000/0000\007\033]4;1;rgb:cdcd/0000/0000\033\\"},
        {"two in one", "\033]4;1;?;2;?\007",
         "\033]4;1;rgb:cdcd/0000/0000\007\033]4;2;rgb:0000/cdcd/0000\007"},
        {"the cube and the grey ramp", "\033]4;196;?\007\033]4;255;?\007",
         "\033]4;196;rgb:ffff/0000/0000\007\033]4;255;rgb:eeee/eeee/eeee\007"},
        {"set by #rrggbb", "\033]4;1;#102030\007\033]4;1;?\007", "\033]4;1;rgb:1010/2020/3030\007"},
        {"set by #rgb", "\033]11;#123\007\033]11;?\007", "\033]11;rgb:1010/2020/3030\007"},
        {"set by rgb: of one to four digits",
         "\033]4;1;rgb:ff/80/0\007\033]4;1;?\007\033]4;2;rgb:1/2/3\007\033]4;2;?\007"
         "\033]4;3;rgb:1234/5678/9abc\007\033]4;3;?\007",
         "\033]4;1;rgb:ffff/8080/0000\007\033]4;2;rgb:1111/2222/3333\007"
         "\033]4;3;rgb:1212/5656/9a9a\007"},
        // What the terminfo entry's initc and oc write.
        {"initc, then oc", "\033]4;9;rgb:FF/80/00\033\\\033]4;9;?\033\\\033]104\007\033]4;9;?\007",
         "\033]4;9;rgb:ffff/8080/0000\033\\\033]4;9;rgb:ffff/0000/0000\007"},
        {"set by a basic colour's X name",
         "\033]4;1;Red\007\033]4;1;?\007\033]11;gray\007\033]11;?\007",
         "\033]4;1;rgb:ffff/0000/0000\007\033]11;rgb:bebe/bebe/bebe\007"},
        {"a colour it cannot read changes nothing",
         "\033]4;1;bogus\007\033]4;1;rgb:1/2\007\033]4;1;?\007", "\033]4;1;rgb:cdcd/0000/0000\007"},
        {"no such index", "\033]4;300;?\007\033]4;-1;?\007\033]4;;?\007", ""},
        {"text, background, cursor, selection",
         "\033]10;?\007\033]11;?\007\033]12;?\007\033]17;?\007\033]19;?\007",
         "\033]10;rgb:0000/0000/0000\007\033]11;rgb:ffff/ffff/ffff\007"
         "\033]12;rgb:0000/0000/0000\007\033]17;rgb:0000/0000/0000\007"
         "\033]19;rgb:ffff/ffff/ffff\007"},
        {"each further spec is the next colour's", "\033]10;?;?\007",
         "\033]10;rgb:0000/0000/0000\007\033]11;rgb:ffff/ffff/ffff\007"},
        {"colours not kept are passed over", "\033]13;?;?;?;?;?\007\033]18;?\007",
         "\033]17;rgb:0000/0000/0000\007"},
        {"reset one index", "\033]4;1;#000001;2;#000002\007\033]104;1\007\033]4;1;?;2;?\007",
         "\033]4;1;rgb:cdcd/0000/0000\007\033]4;2;rgb:0000/0000/0202\007"},
        {"reset them all", "\033]4;1;#000001;2;#000002\007\033]104\007\033]4;1;?;2;?\007",
         "\033]4;1;rgb:cdcd/0000/0000\007\033]4;2;rgb:0000/cdcd/0000\007"},
        {"reset the special ones",
         "\033]10;#010101;#020202;#030303\007\033]17;#040404\007\033]19;#050505\007"
         "\033]110\007\033]111\007\033]112\007\033]117\007\033]119\007"
         "\033]10;?;?;?\007\033]17;?\007\033]19;?\007",
         "\033]10;rgb:0000/0000/0000\007\033]11;rgb:ffff/ffff/ffff\007"
         "\033]12;rgb:0000/0000/0000\007\033]17;rgb:0000/0000/0000\007"
         "\033]19;rgb:ffff/ffff/ffff\007"},
        {"a hard reset resets the palette",
         "\033]4;1;#000001\007\033]11;#000002\007\033c"
         "\033]4;1;?\007\033]11;?\007",
         "\033]4;1;rgb:cdcd/0000/0000\007\033]11;rgb:ffff/ffff/ffff\007"},
    });
}

// The view draws with the pane's palette; the special colours' base is the
// view's theme, which a reset goes back to.
TEST(TermReports, ThePaletteIsThePanes) {
    term::Emulator e(5, 20);
    e.set_base_colours(0xdddddd, 0x101010, 0x000000, 0x3030ff);
    // A reference into the emulator, which is why the checks below see later changes without
    // fetching the palette again.
    const term::Palette& p = e.palette();
    EXPECT_EQ(p.rgb[term::Palette::Foreground], 0xddddddu);
    // No cursor colour is passed in: it follows the foreground until the application sets one.
    EXPECT_EQ(p.rgb[term::Palette::Cursor], 0xddddddu);
    EXPECT_EQ(p.rgb[term::Palette::SelectionBackground], 0x3030ffu);
    EXPECT_EQ(replies_of(e, "\033]11;?\007", false), "\033]11;rgb:1010/1010/1010\007");
    replies_of(e, "\033]4;1;#102030\007\033]11;#00ff00\007\033]12;#ff0000\007", false);
    EXPECT_EQ(p.rgb[1], 0x102030u);
    EXPECT_EQ(p.rgb[term::Palette::Background], 0x00ff00u);
    // A new theme leaves what the application set, and is what resets give.
    e.set_base_colours(0x000000, 0xffffff, 0xffffff, 0x000080);
    // The background was set by the application and stays; the foreground was not, so it takes the
    // new theme's value at once.
    EXPECT_EQ(p.rgb[term::Palette::Background], 0x00ff00u);
    EXPECT_EQ(p.rgb[term::Palette::Foreground], 0x000000u);
    // 111 and 112 drop the application's background and cursor, uncovering the second theme and
    // not the one in force when they were set. Index 1 is reset by neither.
    replies_of(e, "\033]111\007\033]112\007", false);
    EXPECT_EQ(p.rgb[term::Palette::Background], 0xffffffu);
    EXPECT_EQ(p.rgb[term::Palette::Cursor], 0x000000u);
    EXPECT_EQ(p.rgb[1], 0x102030u);
    // Changing a colour repaints every row.
    e.grid().clear_dirty();
    // The rows were marked clean just before; otherwise marks left by the earlier changes would
    // satisfy the check below.
    replies_of(e, "\033]4;1;#000000\007", false);
    EXPECT_TRUE(e.grid().all_dirty());
}

TEST(TermReports, TitlesAndTheirStack) {
    // A step works on what the steps before it left behind, so their order matters. title and icon
    // are the two labels expected after it.
    struct Step {
        const char* input;
        const char* title;
        const char* icon;
    };
    // 22t saves both labels and 22;2t the title alone. 23;1t restores just the icon label yet
    // takes the whole entry off the stack, which is why the 23t after it finds nothing and changes
    // nothing. Literals are split after \xa9 because the 'b' would otherwise be read as another
    // hex digit.
    const std::vector<Step> steps = {
        {"\033]0;both\007", "both", "both"},
        {"\033]2;title\033\\", "title", "both"},
        {"\033]1;icon\007", "title", "icon"},
        {"\033]2;a\x7f\xc3\xa9"
         "b\007",
         "a\xc3\xa9"
         "b",
         "icon"},  // controls left out
        {"\033[22t\033]0;pushed\007", "pushed", "pushed"},
        {"\033[22;2t\033]2;again\007", "again", "pushed"},
        {"\033[23;2t", "pushed", "pushed"},
        {"\033[23;1t", "pushed", "icon"},
        {"\033[23t", "pushed", "icon"},  // the stack is empty
        {"\033]2;\007", "", "icon"},
    };
    term::Emulator e(5, 20);
    std::vector<std::string> heard;
    e.on_title = [&](const std::string& t) { heard.push_back(t); };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.input);
        replies_of(e, s.input, false);
        EXPECT_EQ(e.title(), s.title);
        EXPECT_EQ(e.icon_label(), s.icon);
    }
    // Ten steps, seven calls: the handler hears nothing when only the icon label changes, nor when
    // a pop finds the stack empty. A title restored from the stack and one set to empty text are
    // both announced.
    const std::vector<std::string> want = {"both",
                                           "title",
                                           "a\xc3\xa9"
                                           "b",
                                           "pushed",
                                           "again",
                                           "pushed",
                                           ""};
    EXPECT_EQ(heard, want);
    // The stack keeps its newest entries.
    for (int k = 0; k < 15; ++k)
        replies_of(e, "\033]2;t" + std::to_string(k) + "\007\033[22t", false);
    // The stack is empty before the pushes, and popping as often as was pushed runs past what it
    // kept; the extra pops leave the title alone.
    for (int k = 0; k < 15; ++k) replies_of(e, "\033[23t", false);
    // The last entry popped is the oldest one kept. With a depth of 10, for example, t0 to t4 are
    // dropped and the title ends as t5, which is 15 - 10. This needs a depth of no more than 15.
    EXPECT_EQ(e.title(), "t" + std::to_string(15 - term::Emulator::kTitleStackDepth));
}

TEST(TermReports, ClipboardWritesAreDecodedAndBounded) {
    using Sel = term::Emulator::ClipboardTarget;
    // got lists the expected handler calls in order. An empty list means no call, which differs
    // from one call with empty text: that one clears the target.
    struct Write {
        const char* what;
        std::string input;
        std::vector<std::pair<Sel, std::string>> got;
    };
    // Exactly the limit, so one byte more must be refused. The limit applies to the decoded text,
    // not to the longer base64.
    const std::string big(term::Emulator::kMaxClipboardBytes, 'x');
    auto base64 = [](const std::string& in) {
        static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < in.size(); i += 3) {
            auto byte = [&](size_t k) {
                // Bytes past the end count as 0 to fill the last group. The cast keeps bytes above
                // 0x7F from being sign-extended into the other parts of v.
                return k < in.size() ? static_cast<unsigned char>(in[k]) : 0u;
            };
            // Three bytes make 24 bits, read as four 6-bit indices. "hi" gives 0x686900, so
            // indices 26, 6 and 36, written "aGk"; the third byte is missing and becomes '='.
            const unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
            out += abc[v >> 18 & 63];
            out += abc[v >> 12 & 63];
            out += i + 1 < in.size() ? abc[v >> 6 & 63] : '=';
            out += i + 2 < in.size() ? abc[v & 63] : '=';
        }
        return out;
    };
    // Missing padding is accepted ("aGk"), but five characters are not, since a single one left
    // over holds 6 bits and cannot form a byte. Text over the limit is dropped whole, not cut
    // short. With two targets the handler is called once for each, in the order they were named.
    const std::vector<Write> writes = {
        {"the clipboard", "\033]52;c;aGVsbG8=\007", {{Sel::Clipboard, "hello"}}},
        {"the primary selection, ST ended", "\033]52;p;aGk\033\\", {{Sel::Primary, "hi"}}},
        {"no target is the selection", "\033]52;;aGk=\007", {{Sel::Primary, "hi"}}},
        {"both", "\033]52;cs;aGk=\007", {{Sel::Clipboard, "hi"}, {Sel::Primary, "hi"}}},
        {"empty text clears", "\033]52;c;\007", {{Sel::Clipboard, ""}}},
        {"a cut buffer is not kept", "\033]52;0;aGk=\007", {}},
        {"a read is refused", "\033]52;c;?\007", {}},
        {"not base64", "\033]52;c;a*b=\007\033]52;c;aGVsb\007", {}},
        {"the most it takes", "\033]52;c;" + base64(big) + "\007", {{Sel::Clipboard, big}}},
        {"more than that", "\033]52;c;" + base64(big + "y") + "\007", {}},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        term::Emulator e(5, 20);
        std::vector<std::pair<Sel, std::string>> got;
        e.on_clipboard = [&](Sel s, const std::string& t) { got.emplace_back(s, t); };
        // A refused read stays silent: no empty answer is sent to the application.
        EXPECT_EQ(replies_of(e, w.input, false), "");
        EXPECT_TRUE(got == w.got);
        // The stream goes on as before.
        replies_of(e, "ok", false);
        // The text must land at the very start of the screen. That shows the parser left the
        // string, even one it refused for its length, and that none of the payload was printed.
        EXPECT_EQ(e.grid().row(0).text(0, 2), "ok");
    }
}

}  // namespace
