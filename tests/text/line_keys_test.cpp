// What a quoted name becomes as keys for a shell at its prompt: the forms the
// user sees typed. That they reach each real shell byte for byte is proved
// in tests/command/typing_test.cpp.
#include "text/line_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shell_runs.h"
#include "text/quote.h"

namespace {

using namespace plexa;
using plexa_test::visible;

// A line editor at the shell's prompt, with the usual signal and flow keys.
TerminalState at_prompt(bool csh, bool zsh, bool utf8) {
    TerminalState s;
    s.modes.c_lflag = ISIG | ECHO;
    s.modes.c_iflag = ICRNL | IXON;
    s.modes.c_cc[VINTR] = 0x03;
    s.modes.c_cc[VQUIT] = 0x1c;
    s.modes.c_cc[VSUSP] = 0x1a;
    s.modes.c_cc[VSTART] = 0x11;
    s.modes.c_cc[VSTOP] = 0x13;
    s.shell_in_front = true;
    s.csh = csh;
    s.zsh = zsh;
    s.utf8 = utf8;
    return s;
}

TEST(LineKeys, BytesEditorsChangeBecomeADollarQuoteWordOrAreRefused) {
    struct Case {
        std::string text;  // as composed, name forms through typed_keys
        bool csh, zsh, utf8, prompt;
        std::string keys;  // empty: refused, with why starting so
        std::string why;
    };
    auto word = [](const char* n) { return typed_keys(quote_word(n, false)); };
    auto dq = [](const char* n) { return "\"" + typed_keys(quote_in_double(n, false)) + "\""; };
    const std::vector<Case> cases = {
        // UTF-8 editors keep goes as it is.
        {word("caf\xc3\xa9"), false, false, true, true, "'caf\xc3\xa9'", ""},
        {dq("\xe6\x97\xa5 $"), false, false, true, true, "\"\xe6\x97\xa5 \\$\"", ""},
        {word("caf\xc3\xa9"), false, false, false, true, "'caf\xc3\xa9'", ""},
        // A run of bytes editors change is a word of its own, spliced in
        // without empty quotes.
        {word("\xff\xfe\xc3"), false, false, true, true, "$'\\xff\\xfe\\xc3'", ""},
        {word("a\xe9z"), false, true, true, true, "'a'$'\\xe9''z'", ""},
        {word("it's\xc2\x85"), false, false, true, true, "'it'\\''s'$'\\xc2\\x85'", ""},
        {dq("a\xe2\x80\xa8\"b"), false, false, true, true, "\"a\"$'\\xe2\\x80\\xa8'\"\\\"b\"", ""},
        {dq("\x8d"), false, false, false, true, "\"\"$'\\x8d'\"\"", ""},
        {word("\x8d") + " " + word("\xc3\xa9\xc3"), false, false, true, true,
         "$'\\x8d' '\xc3\xa9'$'\\xc3'", ""},
        // No such word in csh; no such word for whoever reads instead of the
        // shell; no UTF-8 for zsh and tcsh in another locale.
        {word("\xff"), true, false, true, true, "", "A name holds \\xff, which the shell's"},
        {word("\xff"), false, false, true, false, "", "Shell not at its prompt: a name with \\xff"},
        {word("caf\xc3\xa9"), false, true, false, true, "", "The shell's locale is not UTF-8"},
        {"echo caf\xc3\xa9", true, false, false, true, "", "The shell's locale is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.text));
        TerminalState state = at_prompt(c.csh, c.zsh, c.utf8);
        state.shell_in_front = c.prompt;
        std::string keys, why;
        bool typed = keys_for_terminal(c.text, state, keys, why);
        if (c.keys.empty()) {
            EXPECT_FALSE(typed);
            EXPECT_TRUE(why.starts_with(c.why)) << why;
        } else {
            EXPECT_TRUE(typed) << why;
            EXPECT_EQ(visible(keys), visible(c.keys));
        }
    }
}

TEST(LineKeys, WhichCharactersEditorsKeep) {
    struct Case {
        const char* text;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"plain ascii\t", false},
        {"caf\xc3\xa9", false},
        {"\xe6\x97\xa5\xe6\x9c\xac", false},
        {"\xf0\x9f\x98\x80", false},
        {"\xc2\xa0\xc2\xa9", false},
        {"\xe2\x80\xa7\xe2\x80\xaa", false},
        {"\xf4\x8f\xbf\xbf", false},
        {"\xff", true},
        {"\xc3", true},
        {"\xe6\x97", true},
        {"\x8d", true},
        {"\xc0\xaf", true},
        {"\xe0\x80\xaf", true},
        {"\xed\xa0\x80", true},
        {"\xf4\x90\x80\x80", true},
        {"\xf8\x88\x80\x80\x80", true},
        {"\xc2\x80", true},
        {"\xc2\x9f", true},
        {"\xe2\x80\xa8", true},
        {"\xe2\x80\xa9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.text));
        EXPECT_EQ(editor_changes(c.text), c.changed);
    }
}

}  // namespace
