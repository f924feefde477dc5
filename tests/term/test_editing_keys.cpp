// The editing modes, looks and keyboard modes an application sets, read
// back from the emulator: what the replays cannot show (attributes beyond
// the cell's byte, the column mode's request, replies, the bytes keys
// become).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/emulator.h"

namespace {

std::string feed(term::Emulator& e, const std::string& s) {
    std::string replies;
    e.on_reply = [&](const char* p, size_t n) { replies.append(p, n); };
    e.feed(s.data(), s.size());
    return replies;
}

const term::Cell& cell(const term::Emulator& e, int r, int c) {
    return e.grid().row(r).cells[static_cast<size_t>(c)];
}

TEST(TermLooks, SgrSetsAndClearsTheLooksBeyondTheAttributeByte) {
    using term::Underline;
    struct Case {
        const char* sgr;
        uint32_t fg_style;  // FgStyle bits
        Underline underline;
        bool underlined;
    };
    const Case cases[] = {
        {"2", term::FgFaint, Underline::Single, false},
        {"8", term::FgConceal, Underline::Single, false},
        {"53", term::FgOverline, Underline::Single, false},
        {"4", 0, Underline::Single, true},
        {"21", 0, Underline::Double, true},
        {"4:2", 0, Underline::Double, true},
        {"4:3", 0, Underline::Curly, true},
        {"4:4", 0, Underline::Dotted, true},
        {"4:5", 0, Underline::Dashed, true},
        {"4:3;4:0", 0, Underline::Single, false},
        {"4:3;24", 0, Underline::Single, false},
        {"1;2;22", 0, Underline::Single, false},
        {"8;28", 0, Underline::Single, false},
        {"53;55", 0, Underline::Single, false},
        {"2;8;53;4:4;0", 0, Underline::Single, false},
        {"31;2;39", term::FgFaint, Underline::Single, false},  // a colour keeps the looks
        {"4:5;41;49", 0, Underline::Dashed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sgr);
        term::Emulator e(2, 10);
        feed(e, std::string("\033[") + c.sgr + "mX");
        const term::Cell& x = cell(e, 0, 0);
        EXPECT_EQ(x.fg & ~term::kColorMask, c.fg_style);
        EXPECT_EQ(term::underline_of(x.bg), c.underline);
        EXPECT_EQ((x.attrs & term::AttrUnderline) != 0, c.underlined);
        EXPECT_EQ(x.ch, U'X');
    }
}

TEST(TermLooks, UnderlineColoursGoWithTheirCellsAndIntoTheScrollback) {
    term::Emulator e(2, 10);
    feed(e, "\033[4;58:2::1:2:3mab\033[58;5;9mc\033[59md\033[m\r\n");
    const term::Row& row = e.grid().row(0);
    EXPECT_EQ(row.underline_at(0), term::rgb_color(1, 2, 3));
    EXPECT_EQ(row.underline_at(1), term::rgb_color(1, 2, 3));
    EXPECT_EQ(row.underline_at(2), term::indexed_color(9));
    EXPECT_EQ(row.underline_at(3), term::kDefaultColor);
    EXPECT_EQ(cell(e, 0, 3).fg & term::FgUnderlineColor, 0u);
    feed(e, "\033[1;3H\033[@");  // inserting moves the colours with the cells
    EXPECT_EQ(e.grid().row(0).underline_at(3), term::indexed_color(9));
    feed(e, "\n\n\n");
    ASSERT_GE(e.grid().scrollback_size(), 1);
    EXPECT_EQ(e.grid().scrollback(0).underline_at(0), term::rgb_color(1, 2, 3));
    // Erased cells have no look but the background.
    feed(e, "\033[2J");
    EXPECT_EQ(cell(e, 0, 0).fg, term::kDefaultColor);
}

TEST(TermLooks, RectangleAttributesChangeAndReverseOnTheStreamOrTheRectangle) {
    struct Case {
        const char* seq;
        std::vector<std::pair<int, int>> bold;  // cells that end bold, the rest not
    };
    const Case cases[] = {
        // The stream from (1,3) to (2,4): the rest of row 0 and row 1's
        // start; a last column left of the first is nothing, on the stream
        // too (as xterm shows them side by side).
        {"\033[1;3;2;4;1$r", {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {"\033[1;3;2;2;1$r", {}},
        {"\033[2*x\033[1;3;2;4;1$r", {{0, 2}, {0, 3}, {1, 2}, {1, 3}}},
        {"\033[2*x\033[1;1;3;6;1$r\033[2;2;3;6;22$r",
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {2, 0}}},
        {"\033[2*x\033[1;1;1;3;1$t\033[1;2;1;4;1$t", {{0, 0}, {0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seq);
        term::Emulator e(3, 6);
        feed(e, c.seq);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 6; ++col) {
                bool want = false;
                for (auto& at : c.bold) want = want || (at.first == r && at.second == col);
                EXPECT_EQ((cell(e, r, col).attrs & term::AttrBold) != 0, want) << r << "," << col;
            }
    }
}

TEST(TermModes, ColumnModeAsksForTheWidthOnlyWhenAllowedAndClearsTheScreen) {
    term::Emulator e(4, 20);
    std::vector<int> asked;
    e.on_columns = [&](int c) { asked.push_back(c); };
    feed(e, "text\033[2;3r\033[?69h\033[3;9s\033[3;4H\033[?3h");
    EXPECT_TRUE(asked.empty());  // mode 40 is off: DECCOLM is ignored
    EXPECT_EQ(e.grid().row(0).text(0, 4), "text");
    feed(e, "\033[?40h\033[?3h");
    EXPECT_EQ(asked, std::vector<int>({132}));
    EXPECT_TRUE(e.columns_132());
    // The pane keeps its size: the screen is cleared, the cursor home, the
    // margins reset.
    EXPECT_EQ(e.grid().row(0).text(0, 4), "    ");
    EXPECT_EQ(e.cursor_row(), 0);
    EXPECT_EQ(e.cursor_col(), 0);
    EXPECT_EQ(e.region_top(), 0);
    EXPECT_EQ(e.region_bottom(), 4);
    EXPECT_EQ(e.margin_left(), 0);
    EXPECT_EQ(e.margin_right(), 20);
    feed(e, "\033[?3l");
    EXPECT_EQ(asked, std::vector<int>({132, 80}));
}

TEST(TermModes, ModesAreReadableAndSavedAsAsked) {
    term::Emulator e(4, 20);
    feed(e, "\033[?69h\033[?45h\033[?1045h\033[?1004h\033[20h\033[?40h\033[62;1\"p\033[1\"q");
    EXPECT_TRUE(e.lr_margins_mode());
    EXPECT_TRUE(e.reverse_wrap());  // DECSCL resets softly: the modes stay
    EXPECT_TRUE(e.focus_events());
    EXPECT_TRUE(e.newline_mode());
    EXPECT_TRUE(e.column_mode_allowed());
    EXPECT_EQ(e.conformance_level(), 62);
    EXPECT_FALSE(e.eight_bit_controls());
    feed(e, "\033 G");
    EXPECT_TRUE(e.eight_bit_controls());
    feed(e, "\033 F");
    EXPECT_FALSE(e.eight_bit_controls());
    feed(e, "\033[61\"p\033 G");  // a VT100 has 7-bit controls only
    EXPECT_EQ(e.conformance_level(), 61);
    EXPECT_FALSE(e.eight_bit_controls());
    feed(e, "\033[62;1\"p\033[1\"q\033[?45h");
    EXPECT_TRUE(e.protecting());
    EXPECT_EQ(feed(e, "\033[?69$p\033[?1004$p\033[?45$p"),
              "\033[?69;1$y\033[?1004;1$y\033[?45;1$y");
    // XTSAVE / XTRESTORE.
    feed(e, "\033[?1004;69s\033[?1004l\033[?69l");
    EXPECT_FALSE(e.focus_events());
    feed(e, "\033[?1004;69r");
    EXPECT_TRUE(e.focus_events());
    EXPECT_TRUE(e.lr_margins_mode());
    // SGR 0 keeps the protection; DECSC and DECRC keep it with the pen.
    feed(e, "\033[m\0337\033[0\"q\0338");
    EXPECT_TRUE(e.protecting());
    EXPECT_EQ(e.focus_report(true), "\033[I");
    EXPECT_EQ(e.focus_report(false), "\033[O");
    feed(e, "\033c");
    EXPECT_FALSE(e.focus_events() || e.lr_margins_mode() || e.newline_mode());
    EXPECT_EQ(e.focus_report(true), "");
}

TEST(TermKeys, ModifiedKeysAsEachKeyboardModeSpellsThem) {
    using term::TextKey;
    constexpr unsigned S = term::KeyModShift, A = term::KeyModAlt, C = term::KeyModCtrl;
    struct Case {
        const char* setup;  // what the application sent
        const char* text;   // a text key, or null for `key`
        TextKey key;
        unsigned mods;
        const char* want;
    };
    const Case cases[] = {
        // Legacy keys.
        {"", "i", TextKey::Tab, C, "\x09"},
        {"", nullptr, TextKey::Tab, 0, "\t"},
        {"", nullptr, TextKey::Tab, S, "\033[Z"},
        {"", nullptr, TextKey::Return, 0, "\r"},
        {"\033[20h", nullptr, TextKey::Return, 0, "\r\n"},
        {"", nullptr, TextKey::BackSpace, 0, "\x7f"},
        {"", "a", TextKey::Tab, A, "\033a"},
        // modifyOtherKeys 1: keys without a control code of their own (as
        // xterm sends them, keys typed side by side).
        {"\033[>4;1m", "i", TextKey::Tab, C, "\x09"},
        {"\033[>4;1m", "1", TextKey::Tab, C, "\033[27;5;49~"},
        {"\033[>4;1m", ";", TextKey::Tab, C, "\033[27;5;59~"},
        {"\033[>4;1m", "a", TextKey::Tab, C | S, "\x01"},
        {"\033[>4;1m", nullptr, TextKey::BackSpace, C, "\x08"},
        {"\033[>4;1m", nullptr, TextKey::Tab, C, "\033[27;5;9~"},
        {"\033[>4;1m", nullptr, TextKey::Return, S, "\033[27;2;13~"},
        {"\033[>4;1m", "a", TextKey::Tab, A, "\033a"},
        // modifyOtherKeys 2: every key with a modifier, Shift alone too.
        {"\033[>4;2m", "i", TextKey::Tab, C, "\033[27;5;105~"},
        {"\033[>4;2m", "a", TextKey::Tab, A, "\033[27;3;97~"},
        {"\033[>4;2m", "A", TextKey::Tab, S, "\033[27;2;65~"},
        {"\033[>4;2m", "a", TextKey::Tab, C | S, "\033[27;6;65~"},
        {"\033[>4;2m", "!", TextKey::Tab, C | S, "\033[27;6;33~"},
        {"\033[>4;2m", nullptr, TextKey::BackSpace, C, "\x08"},
        {"\033[>4;2m", nullptr, TextKey::Return, S, "\033[27;2;13~"},
        {"\033[>4;2m", nullptr, TextKey::Tab, 0, "\t"},
        {"\033[>4;2m", nullptr, TextKey::Tab, S, "\033[Z"},
        {"\033[>4;2m", nullptr, TextKey::Escape, C, "\033[27;5;27~"},
        {"\033[>4;2m\033[>4m", "i", TextKey::Tab, C, "\x09"},
        {"\033[>4;2m\033[>4n", "i", TextKey::Tab, C, "\x09"},
        // The progressive protocol's disambiguation.
        {"\033[>1u", "i", TextKey::Tab, C, "\033[105;5u"},
        {"\033[>1u", nullptr, TextKey::Tab, 0, "\t"},
        {"\033[>1u", nullptr, TextKey::Tab, S, "\033[9;2u"},
        {"\033[>1u", nullptr, TextKey::Escape, 0, "\033[27u"},
        {"\033[>1u", nullptr, TextKey::Return, C, "\033[13;5u"},
        {"\033[>1u", nullptr, TextKey::Return, 0, "\r"},
        {"\033[>1u", nullptr, TextKey::BackSpace, A, "\033[127;3u"},
        {"\033[>1u", "a", TextKey::Tab, C | S, "\033[97;6u"},
        {"\033[>1u", "A", TextKey::Tab, A, "\033[97;3u"},
        {"\033[>1u", "A", TextKey::Tab, S, "A"},
        {"\033[>1u\033[<u", "i", TextKey::Tab, C, "\x09"},
        {"\033[>1u\033[<5u", nullptr, TextKey::Escape, 0, "\033"},
        {"\033[=1u", "i", TextKey::Tab, C, "\033[105;5u"},
        {"\033[=1u\033[=1;3u", "i", TextKey::Tab, C, "\x09"},
        {"\033[>1u\033c", "i", TextKey::Tab, C, "\x09"},
        // Each screen has its flags.
        {"\033[>1u\033[?1049h", "i", TextKey::Tab, C, "\x09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " " + (c.text ? c.text : "key"));
        term::Emulator e(2, 10);
        feed(e, c.setup);
        EXPECT_EQ(c.text ? e.text_key(c.text, c.mods) : e.key(c.key, c.mods), c.want);
    }
}

TEST(TermKeys, TheKeyboardFlagsAreAnsweredAndTheirStackIsBounded) {
    term::Emulator e(2, 10);
    EXPECT_EQ(feed(e, "\033[?u"), "\033[?0u");
    EXPECT_EQ(feed(e, "\033[>1u\033[?u"), "\033[?1u");
    EXPECT_EQ(feed(e, "\033[>31u\033[?u"), "\033[?1u");  // only what is kept is answered
    std::string many;
    for (int k = 0; k < 100; ++k) many += "\033[>1u";
    feed(e, many);
    EXPECT_EQ(feed(e, "\033[<100u\033[?u"), "\033[?0u");
    EXPECT_TRUE(term::Emulator::reply_well_formed("\033[?1u"));
}

}  // namespace
