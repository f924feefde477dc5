// The emulator and grid without a shell or a pane: text in runs against one
// character at a time, replies, hostile input, the scrollback's storage.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/temp_files.h"
#include "term/emulator.h"

namespace {

// Text runs write a cell's first word as the code point or'ed into the
// look's; the layout that relies on is checked here for every compiler.
TEST(TermGrid, ACellsFirstWordIsItsCodePointOredIntoItsLook) {
    const term::Cell look{0, term::indexed_color(3), term::rgb_color(1, 2, 3), 1,
                          term::AttrBold | term::AttrReverse};
    for (char32_t c : {U'A', U'~', U'\u00e9', U'\u4e2d', U'\U0010ffff'}) {
        term::Cell want = look;
        want.ch = c;
        EXPECT_EQ(term::cell_first_word(want),
                  term::cell_first_word(look) | static_cast<uint32_t>(c));
        EXPECT_EQ(term::cell_first_word(want),
                  term::cell_look_word(1, look.attrs) | static_cast<uint32_t>(c));
        const auto words = std::bit_cast<std::array<uint32_t, 3>>(want);
        EXPECT_EQ(words[1], look.fg);
        EXPECT_EQ(words[2], look.bg);
    }
}

// The scrollback keeps rows of one look as a byte a cell, rows of one
// pair of colours as a word a cell and the rest whole; either way a row
// comes back cell for cell as it left the screen, when scrolled back to
// and when a taller screen takes it back.
TEST(TermReplay, ScrollbackRowsComeBackCellForCell) {
    static const std::vector<std::string> rows = {
        "plain text",
        "\033[1;38;5;196;48;2;1;2;3mone look, coloured\033[m",
        "two \033[31mlooks\033[m",
        "wide \xe4\xb8\xad here",
        "e\xcc\x81 marked",
        "latin-1 \xc3\xa9 and beyond \xc5\x93",
        "\xe2\x94\x8c\xe2\x94\x80\xe4\xb8\xad\xe6\x96\x87"
        "e\xcc\x81\xcc\x82\033[1m\xe2\x94\x90",
        "\033[1mbold\033[22m, \033[4munderlined\033[24m, one colour",
        "a \033]8;;http://x/\033\\link\033]8;;\033\\ in it",
        "\033[44m  \033[m",
        "",
        "wrapped row that goes on past the edge of the pane",
    };
    std::string in;
    for (const std::string& r : rows) in += r + "\r\n";
    term::Emulator small(3, 20);
    term::Emulator shown(40, 20);  // the same rows, all on screen
    shown.feed(in.data(), in.size());
    small.feed(in.data(), in.size());
    const term::Grid& g = small.grid();
    ASSERT_GT(g.scrollback_size(), static_cast<int>(rows.size()) - 3);
    for (int i = 0; i < g.scrollback_size(); ++i) {
        const term::Row& back = g.scrollback(i);
        const term::Row& want = shown.grid().row(i);
        SCOPED_TRACE("row " + std::to_string(i) + ": " + want.text(0, 20));
        EXPECT_EQ(back.wrapped, want.wrapped);
        for (int c = 0; c < 20; ++c) {
            term::Cell x = c < static_cast<int>(back.cells.size())
                               ? back.cells[static_cast<size_t>(c)]
                               : term::Cell{};
            EXPECT_TRUE(x == want.cells[static_cast<size_t>(c)]) << "col " << c;
            EXPECT_EQ(back.link_at(c), want.link_at(c)) << "col " << c;
            if (x.attrs & term::AttrMarks) {
                EXPECT_EQ(back.marks_at(c), want.marks_at(c));
            }
        }
    }
    small.resize(40, 20);  // every row back on the screen
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE("screen row " + std::to_string(r));
        EXPECT_EQ(g.row(r).text(0, g.row(r).used()),
                  shown.grid().row(r).text(0, shown.grid().row(r).used()));
        for (int c = 0; c < 20; ++c)
            EXPECT_TRUE(g.row(r).cells[static_cast<size_t>(c)] ==
                        shown.grid().row(r).cells[static_cast<size_t>(c)])
                << c;
    }
}

// Plain text goes to the grid in runs; that must leave exactly the screen,
// scrollback, pen and replies that one character at a time through the
// general path leaves, whatever modes and sequences surround the text and
// wherever the reads cut it.
TEST(TermReplay, TextInRunsMatchesOneCharacterAtATime) {
    static const std::vector<std::string> pieces = {
        "\r",
        "\n",
        "\r\n",
        "\t",
        "\b",
        "\007",
        "\033(0",
        "\033(B",
        "\033)0",
        "\033(A",
        "\033*0",
        "\033+B",
        "\016",
        "\017",
        "\033n",
        "\033o",
        "\033N",
        "\033O",
        "\033[4h",
        "\033[4l",
        "\033[1;4h",
        "\033[4;1l",
        "\033[?69h",
        "\033[?69l",
        "\033[3;30s",
        "\033[!p",
        "\033c",
        "\0337",
        "\0338",
        "\033[?7l",
        "\033[?7h",
        "\033[?6h",
        "\033[?6l",
        "\033[3;6r",
        "\033[r",
        "\033#6",
        "\033#5",
        "\033#3",
        "\033[1;31m",
        "\033[0m",
        "\033[7m",
        "\033[48;5;33m",
        "\033[K",
        "\033[2J",
        "\033[H",
        "\033[5G",
        "\033[2@",
        "\033[3P",
        "\033]0;ti",
        "tle\007",
        "\033]2;x\033\\",
        "\033P",
        "zz\033\\",
        "\033P$qm\033\\",
        "\033X",
        "\033^",
        "\033_",
        "\033[",
        "\033[?",
        "1;2",
        "\030",
        "\032",
        "\033 ",
        "\033 P",
        "\xe4\xb8\xad",
        "e\xcc\x81",
        "\xcc\x81",
        "\xc3",
        "\xa9",
        "\033[?1049h",
        "\033[?1049l",
        "\033[L",
        "\033[M",
        "\033M",
        "\033D",
        "\033E",
        "\033[30G",
        "\033[6;35H",
        "\033[38;2;1;2;3m",
        "\033[4:3;58;5;2m",
        "\033[59;2;53m",
        "\033[?45h",
        "\033[?1045h",
        "\033[1\"q",
        "\033[0\"q",
        "\033[?2J",
        "\0336",
        "\0339",
        "\033[2'}",
        "\033[1;2;3;9;7$r",
        "\033[?25l",
        "\033[b",
        "\033[3b",
        "\xc2\x80",
        "\xc2\x9b",
        "\xc2",
        "\xc2\xb0",
        "\033H",
        "\033[3g",
        "\033[I",
        "\033[Z",
        "\033[20h",
        "\033[20l",
        "\033[1r",
        "\033[2;5r",
        "\033[;r",
        "\v",
        "\f",
        "\033[m",
        "\033[38:5:3m",
        "\033[21m",
        "\033[8m",
        "\033[?5h",
        "\033#8",
        "\033[2;3;4m",
        "\xfe",
        "\xe4\xb8",
        "\xad",
        "\033[1;38;5;200;48;2;1;2;3m",
        "\033[22;24;27m",
        "\033[0;1m",
        "\033[38;5m",
        "\033[38;2;1;2m",
        "\033[300m",
        "\033[4;5;7;9m",
        "\033[25;29;23m",
        "\033[92;103m",
        "\033[39;49m",
        "\033[11m",
        "\033[;3m",
        "\033[38;5;300m",
        "\033P$qr\033\\",
        "\033[2;7r",
        "\033[5;3r",
        "\033[0;99r",
        "\033]8;;http://a/\033\\",
        "\033]8;id=1;file:///x\007",
        "\033]8;;\033\\",
        // Text past ASCII decoded whole: four bytes, wide runs, and forms
        // that must fall back to U+FFFD (overlong, surrogate, past U+10FFFF).
        "\xf0\x9f\x98\x80",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
        "\xe2\x94\x80\xe2\x94\x82\xc3\xa9",
        "\xe0\x80\xaf",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xf0\x9f",
        // Parameters at their limits: a value past the largest, 32 of them
        // and one too many (the whole sequence is ignored), and digits cut
        // by a control or a sub-parameter.
        "\033[2147483648C",
        "\033[7;65536;65535;4m",
        "\033[1;2;3;4;5;6;7;8;9;1;2;3;4;5;6;7;8;9;1;2;3;4;5;6;7;8;9;1;2;3;4;7m",
        "\033[1;2;3;4;5;6;7;8;9;1;2;3;4;5;6;7;8;9;1;2;3;4;5;6;7;8;9;1;2;3;4;5;7m",
        "\033[;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;4m",
        "\033[3\n8;5;9m",
        "\033[38;5:9;1m",
        "\033[1;3 q",
    };
    std::mt19937 rng(20240611);
    for (int round = 0; round < 1500; ++round) {
        std::string in;
        int n = 5 + static_cast<int>(rng() % 60);
        for (int k = 0; k < n; ++k) {
            if (rng() % 3 == 0) {
                in += pieces[rng() % pieces.size()];
            } else {
                int len = 1 + static_cast<int>(rng() % 90);
                for (int t = 0; t < len; ++t) in += static_cast<char>(0x20 + rng() % 95);
            }
        }
        term::Emulator fast(8, 40), slow(8, 40);
        slow.set_shortcut(false);
        std::string fast_replies, slow_replies;  // DECRQSS reports the pen
        fast.on_reply = [&](const char* p, size_t k) { fast_replies.append(p, k); };
        slow.on_reply = [&](const char* p, size_t k) { slow_replies.append(p, k); };
        for (size_t off = 0; off < in.size();) {
            size_t m = std::min(in.size() - off, static_cast<size_t>(1 + rng() % 200));
            fast.feed(in.data() + off, m);
            slow.feed(in.data() + off, m);
            off += m;
        }
        std::string shown;
        for (char byte : in) {
            const auto c = static_cast<unsigned char>(byte);
            if (c < 0x20 || c >= 0x7f) {
                char b[8];
                std::snprintf(b, sizeof b, "\\x%02x", c);
                shown += b;
            } else {
                shown += static_cast<char>(c);
            }
        }
        SCOPED_TRACE(shown);
        ASSERT_EQ(fast_replies, slow_replies);
        ASSERT_TRUE(fast.pen().fg == slow.pen().fg && fast.pen().bg == slow.pen().bg &&
                    fast.pen().attrs == slow.pen().attrs);
        ASSERT_EQ(fast.cursor_row(), slow.cursor_row());
        ASSERT_EQ(fast.cursor_col(), slow.cursor_col());
        ASSERT_EQ(fast.grid().scrollback_size(), slow.grid().scrollback_size());
        for (int k = 0; k < fast.grid().scrollback_size(); ++k) {
            ASSERT_EQ(fast.grid().scrollback(k).text(0, 40), slow.grid().scrollback(k).text(0, 40))
                << "scrollback " << k;
            ASSERT_EQ(fast.grid().scrollback(k).wrapped, slow.grid().scrollback(k).wrapped)
                << "scrollback " << k;
        }
        for (int r = 0; r < 8; ++r) {
            const term::Row& a = fast.grid().row(r);
            const term::Row& b = slow.grid().row(r);
            ASSERT_EQ(a.text(0, 40), b.text(0, 40)) << "row " << r;
            ASSERT_EQ(a.wrapped, b.wrapped) << "row " << r;
            for (int c = 0; c < 40; ++c) {
                ASSERT_TRUE(a.cells[static_cast<size_t>(c)] == b.cells[static_cast<size_t>(c)])
                    << r << "," << c;
                ASSERT_EQ(fast.link_uri(a.link_at(c)), slow.link_uri(b.link_at(c)))
                    << r << "," << c;
            }
        }
    }
}

// --- replies -----------------------------------------------------------------

struct Query {
    const char* what;
    std::string input;
    std::string reply;
};

TEST(TermSafety, RepliesCarryNoTextFromTheOutput) {
    static const std::vector<Query> queries = {
        {"device attributes", "\033[c", "\033[?64;1;6;21;22;28c"},
        {"secondary attributes", "\033[>c", "\033[>1;99;0c"},
        {"cursor position", "\033[2;3H\033[6n", "\033[2;3R"},
        {"status", "\033[5n", "\033[0n"},
        // The title reports answer an empty label, never what was set.
        {"title report", "\033]2;PWNED\007\033[21t", "\033]l\033\\"},
        {"icon report", "\033]1;PWNED\007\033[20t", "\033]L\033\\"},
        {"title stack popped, then reported", "\033]2;PWNED\007\033[22t\033[23t\033[21t",
         "\033]l\033\\"},
        {"window reports in characters", "\033[14t\033[18t\033[19t", "\033[8;5;20t\033[9;5;20t"},
        {"DECRQSS with a payload", "\033P$qPWNED\033\\", "\033P0$r\033\\"},
        {"DECRQSS of an unknown setting", "\033P$qx\033\\", "\033P0$r\033\\"},
        {"DECRQSS of the pen", "\033P$qm\033\\", "\033P1$r0m\033\\"},
        {"DECRQSS of the margins, BEL ended", "\033P$qr\007", "\033P1$r1;5r\033\\"},
        {"DECRQSS cut by another escape", "\033P$qm\033[c", "\033[?64;1;6;21;22;28c"},
        {"clipboard read", "\033]52;c;?\007", ""},
        {"clipboard read, ST form", "\033]52;p;?\033\\", ""},
        {"colour queries answer the palette", "\033]10;?\007\033]4;1;?\007",
         "\033]10;rgb:0000/0000/0000\007\033]4;1;rgb:cdcd/0000/0000\007"},
        {"a colour query with a payload", "\033]4;1;?PWNED\007\033]4;PWNED;?\007", ""},
        {"termcap query of an unknown name", "\033P+q50574e4544\033\\", "\033P0+r\033\\"},
        {"font query", "\033]50;?\007", ""},
        {"window manipulation", "\033[3;0;0t\033[8;50;200t\033[2t", ""},
        {"unknown DCS", "\033PzzPWNED\033\\", ""},
    };
    for (const Query& q : queries) {
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(q.what) + (bytewise ? " (byte by byte)" : ""));
            term::Emulator e(5, 20);
            std::string got;
            e.on_reply = [&](const char* p, size_t n) { got.append(p, n); };
            if (bytewise)
                for (char c : q.input) e.feed(&c, 1);
            else
                e.feed(q.input.data(), q.input.size());
            EXPECT_EQ(got, q.reply);
            EXPECT_EQ(got.find("PWNED"), std::string::npos);
            // ESC, and BEL ending a reply to a request it ended
            for (char c : got)
                EXPECT_TRUE(c == '\033' || c == '\a' || static_cast<unsigned char>(c) >= 0x20);
        }
    }
}

// Output that once crashed the program or corrupted its memory: more
// sub-parameters than any table holds, a C1 control cut by a carriage
// return, requests hidden behind controls and NULs inside their escape.
// Whole and a byte at a time, each followed by resizes; the screen must
// stay whole and the replies well formed.
struct Hostile {
    const char* what;
    std::string input;
    std::string row0;  // the top row afterwards
    std::string replies;
};

void expect_whole(const term::Emulator& e) {
    const term::Grid& g = e.grid();
    ASSERT_GE(e.cursor_row(), 0);
    ASSERT_LT(e.cursor_row(), e.rows());
    ASSERT_GE(e.cursor_col(), 0);
    ASSERT_LT(e.cursor_col(), e.cols());
    for (int r = 0; r < g.rows(); ++r) {
        const term::Row& row = g.row(r);
        ASSERT_EQ(static_cast<int>(row.cells.size()), g.cols());
        for (int c = 0; c < g.cols(); ++c)
            if (row.cells[static_cast<size_t>(c)].width == 2) {
                ASSERT_LT(c + 1, g.cols());
                ASSERT_EQ(row.cells[static_cast<size_t>(c + 1)].width, 0u);
            }
    }
}

TEST(TermSafety, RecordedCrashInputsLeaveAWholeScreen) {
    const std::string fffd = "\xef\xbf\xbd";
    const std::vector<Hostile> cases = {
        {"sixteen colons", "\033[::::::::::::::::mx", "x", ""},
        {"sixty-four colons then a colour", "\033[" + std::string(64, ':') + "38;5;1mx", "x", ""},
        {"a C1 code point cut by CR, then a tab stop", "\302\r\205\033Hx", fffd + "x", ""},
        // The cut CSI is ignored whole; the tab then finds no stop.
        {"a cut C1 inside a CSI", "\302\033[\205\033H\033[3g\033[Ix",
         fffd + std::string(38, ' ') + "x", ""},
        // The line feed acts inside the escape, which goes on as DCS.
        {"DECRQSS behind a line feed", "\033\nP$qx\033\\y", "", "\033P0$r\033\\"},
        {"DECRQSS behind a NUL", std::string("\033P\0$qm\033\\y", 9), "y", "\033P1$r0m\033\\"},
        {"DECRQSS behind DEL and 0xff", "\033P\x7f\xff$q\033Pm\033\\y", "y", ""},
        {"next lines and reverse indexes, then a repeat",
         "\xc2\x85\xc2\x85\xc2\x8d\xc2\x8dz\033[99b", std::string(40, 'z'), ""},
    };
    for (const Hostile& h : cases) {
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(h.what) + (bytewise ? " (byte by byte)" : " (whole)"));
            term::Emulator e(5, 40);
            std::string got;
            e.on_reply = [&](const char* p, size_t n) { got.append(p, n); };
            if (bytewise)
                for (char c : h.input) e.feed(&c, 1);
            else
                e.feed(h.input.data(), h.input.size());
            EXPECT_EQ(e.grid().row(0).text(0, e.grid().row(0).used()), h.row0);
            EXPECT_EQ(got, h.replies);
            expect_whole(e);
            for (auto [r, c] : {std::pair{3, 7}, {40, 120}, {1, 2}, {24, 80}, {5, 40}}) {
                e.resize(r, c);
                expect_whole(e);
                e.feed("\033[6n\tq", 6);
                expect_whole(e);
            }
        }
    }
    // The same bytes from a file, as `cat` shows them.
    term::Emulator e(5, 40);
    std::string recorded =
        plexa_test::read_file(std::string(PLEXA_TEST_DATA) + "/term/hostile.rec");
    e.feed(recorded.data(), recorded.size());
    EXPECT_EQ(e.grid().row(0).text(0, e.grid().row(0).used()), "survived");
}

TEST(TermSafety, ReplyCheckPassesOnlyNumericReports) {
    static const std::vector<std::pair<std::string, bool>> cases = {
        {"\033[?1;2c", true},
        {"\033[12;40R\033[0n", true},
        {"\033[?1049;2$y", true},
        {"\033P1$r0;1m\033\\", true},
        {"\033P1$r2 q\033\\", true},
        {"\033P1$r1;24r\033\\", true},
        {"\033P1$r0;1;38:2::1:2:3m\033\\", true},
        {"\033P1$r62;1\"p\033\\\033P0$r\033\\", true},
        {"\033[8;24;80t\033[0000*{\033P7!~FF7D\033\\", true},
        {"\033P1+r544e=787465726D;616d\033\\\033P0+r\033\\", true},
        {"\033]4;1;rgb:cdcd/0000/0000\007\033]11;rgb:ffff/ffff/ffff\033\\", true},
        {"\033]l\033\\\033]L\033\\\033P!|00000000\033\\", true},
        {"\033P>|" + std::string(term::Emulator::identity()) + "\033\\", true},
        {"\033P>|PWNED\033\\", false},
        {"\033P1+r544e=PWNED\033\\", false},
        {"\033P1+r=\033\\", false},
        {"\033]4;1;rgb:PWNED\007", false},
        {"\033]4;1;rgb:cdcd/0000/000\007", false},
        {"\033]l\007", false},
        {"\033P1!~FF7\033\\", false},
        {"\033P0$rPWNED\033\\", false},  // an echoed payload
        {"\033P1$rPWNEDm\033\\", false},
        {"\033]l PWNED\033\\", false},  // a title report
        {"\033[1;1R\033]lPWNED\033\\", false},
        {"\x9b?1;2c", false},   // eight-bit introducer
        {"\033[1;\nR", false},  // a control inside
        {"\033[1;1", false},    // unfinished
        {"PWNED", false},
    };
    for (auto& [s, ok] : cases) EXPECT_EQ(term::Emulator::reply_well_formed(s), ok) << s;
}

}  // namespace

namespace {

// The shell's prompt marks and directory reports: read, placed where the
// cursor stood, never shown; malformed ones are dropped.
TEST(TermShellMarks, MarksAndDirectoriesAreReadWhereTheCursorStands) {
    term::Emulator emu(5, 20);
    std::vector<term::ShellMark> got;
    emu.on_shell_mark = [&](const term::ShellMark& m) { got.push_back(m); };
    const std::string stream =
        "\033]133;A\007$ \033]133;B\033\\echo hi\r\n"
        "\033]133;C\007hi\r\n"
        "\033]133;D;127\007\033]133;D\007\033]133;D;x\007"
        "\033]7;file://box/tmp/a%20b%25\007"
        "\033]7;file://box/bad%07dir\007\033]7;http://box/x\007\033]133;Z\007\033]133;Bx\007";
    emu.feed(stream.data(), stream.size());
    using K = term::ShellMark;
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].kind, K::PromptStart);
    EXPECT_EQ(got[1].kind, K::InputStart);
    EXPECT_EQ(got[1].line, 0);
    EXPECT_EQ(got[1].col, 2);
    EXPECT_EQ(got[2].kind, K::OutputStart);
    EXPECT_EQ(got[2].line, 1);
    EXPECT_EQ(got[3].kind, K::CommandEnd);
    EXPECT_EQ(got[3].exit_status, 127);
    EXPECT_EQ(got[4].exit_status, -1);  // no status given
    EXPECT_EQ(got[5].exit_status, -1);  // not a number
    EXPECT_EQ(got[6].kind, K::Directory);
    EXPECT_EQ(got[6].host, "box");
    EXPECT_EQ(got[6].path, "/tmp/a b%");
    // Nothing of the marks reached the screen.
    EXPECT_EQ(emu.grid().row(0).text(0, 9), "$ echo hi");
    EXPECT_EQ(emu.grid().row(1).text(0, 2), "hi");
    // The command line is the text from the end of the prompt.
    EXPECT_EQ(emu.text_to_cursor(0, 2), "echo hi\nhi\n");
    EXPECT_EQ(emu.text_to_cursor(9, 0), "");
}

}  // namespace
