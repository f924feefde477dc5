// The quoting rule proved on the real shells: each hostile name, quoted for
// each kind of place in a template, must come back from printf byte for byte.
#include "text/quote.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/shell_runs.h"
#include "support/temp_files.h"
#include "text/line_keys.h"
#include "text/subst.h"

namespace {

using namespace plexa;
using plexa_test::Output;
using plexa_test::run;
using plexa_test::run_in;
using plexa_test::shells;
using plexa_test::visible;

// The last ones hold bytes a line editor would change.
const std::vector<std::string>& hostile_names() {
    static const std::vector<std::string> names = {
        "two words", "  lead and trail  ",
        "it's",      "say \"hi\"",
        "'\"'\"",    "$HOME",
        "${HOME}x",  "$(id)",
        "`id`",      "back\\slash",
        "trail\\",   "\\",
        "a!b",       "!!",
        "x!$",       "\\!",
        "!",         "*",
        "?[a]",      "{a,b}",
        "~root",     "line\nbreak",
        "\\\nx",     "\n",
        "-n",        "-rf x",
        ";rm x",     "a|b&c>d<e",
        "#hash",     "^a^b",
        "tab\there", "caf\xc3\xa9",
        "%s\\n",     "",
        "=x",        "\\\t\\",
        "a\\",       "\\'",
        "'\\",       "$'x'",
        "\xe9",      "\xff\xfe\xc3",
        "a\x8d\"b",  "\xe2\x80\xa8\xc2\x85",
        "\xc0\xaf",  "\\\xed\xa0\x80$x",
    };
    return names;
}

// The place holder ??? in a bare, a double-quoted and a single-quoted place,
// with text around it in the quoted ones.
struct Place {
    std::string templ, before, after;
};
const std::vector<Place>& places() {
    static const std::vector<Place> list = {
        {"printf '%s\\n' ???", "", ""},
        {"printf '%s\\n' pre???post", "pre", "post"},
        {"printf '%s\\n' \"???\"", "", ""},
        {"printf '%s\\n' \"<\\\" ??? \\\">\"", "<\" ", " \">"},
        {"printf '%s\\n' 'in ???"
         "'",
         "in ", ""},
        // A command substitution is a command of its own, whatever quotes are
        // open around it; '.' keeps the trailing newlines it would cut.
        {"printf '%s\\n' \"$(printf '%s.' ??\?)\"", "", "."},
        {"printf '%s\\n' \"<$(printf '%s.' \"???\")>\"", "<", ".>"},
        {"printf '%s\\n' \"$(printf '%s.' 'x??\?')\"", "x", "."},
        {"printf '%s\\n' \"$(printf '%s' ')' \"$(echo x)\"; (printf '%s' ???.))\"", ")x", "."},
        {"printf '%s\\n' \"`printf '%s.' ???`\"", "", "."},
        {"printf '%s\\n' \"`printf '%s.' \\\"???\\\"`\"", "", "."},
        {"printf '%s\\n' \"$(printf '%s' \"`printf '%s.' ???`\")\"", "", "."},
        {"printf '%s\\n' \"`printf '%s' \\\"\\`printf '%s.' ???\\`\\\"`\"", "", "."},
    };
    return list;
}

bool has_control_key(const std::string& s) {
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
    }
    return false;
}

TEST(ShellQuoting, HostileNamesSurviveEveryShellAndPlace) {
    for (const auto& sh : shells()) {
        for (const auto& place : places()) {
            size_t at = place.templ.find("???");
            for (const auto& name : hostile_names()) {
                // Inside csh double quotes a backslash does not guard a double
                // quote, so that template is no csh command at all.
                if (sh.csh && place.templ.find("\\\"") != std::string::npos) continue;
                // At an interactive prompt a tab is a key (completion), as are the
                // other control bytes: sending them as literal keys is the typing
                // side's job (tests/command/typing_test.cpp), no quote can do it.
                if (sh.on_stdin && has_control_key(name)) continue;
                // csh has no "$(".
                if (sh.csh && place.templ.find("$(") != std::string::npos) continue;
                std::string quoted = quote_in_template(place.templ, at, name, sh.csh);
                if (quoted.empty() && !name.empty()) {
                    // Only csh backquotes refuse, and only names holding what
                    // nothing guards there.
                    EXPECT_TRUE(sh.csh && place.templ.find('`') != std::string::npos &&
                                name.find_first_of("!`\n$\"") != std::string::npos)
                        << sh.label << ": " << place.templ << " refused " << visible(name);
                    continue;
                }
                if (sh.on_stdin && editor_changes(name)) {
                    // An interactive bash changes such bytes wherever they
                    // stand (its history expansion reads the line as UTF-8):
                    // it gets them as they are typed, a $'...' word.
                    TerminalState prompt;
                    prompt.shell_in_front = true;
                    std::string keys, why;
                    ASSERT_TRUE(keys_for_terminal(typed_keys(quoted), prompt, keys, why)) << why;
                    quoted = keys;
                }
                std::string command = place.templ;
                command.replace(at, 3, quoted);
                SCOPED_TRACE(std::string(sh.label) + ": " + visible(command));
                Output o = run_in(sh, command);
                EXPECT_EQ(visible(o.out), visible(place.before + name + place.after + "\n"))
                    << "stderr: " << o.err;
            }
        }
    }
}

TEST(ShellQuoting, PlainFormsForTheUsualShells) {
    // The forms other command builders and stored commands show to the user.
    EXPECT_EQ(quote_in_double("a\"$`\\b", false), "a\\\"\\$\\`\\\\b");
    EXPECT_EQ(quote_word("it's", false), "'it'\\''s'");
    EXPECT_EQ(quote_word("", false), "''");
    EXPECT_EQ(quote_word("a!b", true), "'a\\!b'");
}

TEST(ShellQuoting, CshFamilyByName) {
    struct Case {
        const char* shell;
        bool csh;
    };
    const std::vector<Case> cases = {
        {"/bin/csh", true},  {"/usr/bin/tcsh", true}, {"/bin/bash", false},
        {"/bin/ksh", false}, {"/usr/bin/zsh", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        EXPECT_EQ(shell_is_csh(c.shell), c.csh);
    }
}

}  // namespace
