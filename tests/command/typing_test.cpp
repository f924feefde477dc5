// Names from disk typed into the user's real interactive shell: bash with
// readline, tcsh, zsh and ksh93 with their line editors (bash and ksh in their
// emacs and vi modes), each in a real pty started by the program. A command
// built by one of the program's roads writes the name to a file, which must
// hold exactly the name's bytes; a name holding a key the terminal itself acts
// on is refused, with a message, and nothing reaches the shell.
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/place_holders.h"
#include "core/shell_run.h"
#include "filelist/shell_words.h"
#include "support/env_guard.h"
#include "support/program.h"
#include "text/quote.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"

using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;

namespace {

ui::TermPane& pane() {
    return W().base.term;
}

// The shell's own process group reads the pty with its line editor (no
// canonical input): what it is doing while it waits at its prompt.
bool at_prompt() {
    return headless().wait_for([] {
        termios modes;
        bool in_front = false;
        return pane().line_state(modes, in_front) && in_front && !(modes.c_lflag & ICANON);
    });
}

bool row_shows(const std::string& text) {
    return headless().wait_for([&] {
        for (int r = 0; r < pane().rows(); ++r)
            if (pane().row_text(r) == text) return true;
        return false;
    });
}

std::string visible(const std::string& s) {
    std::string v;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f)
            v += "^" + std::string(1, static_cast<char>(c ^ 0x40));
        else
            v += static_cast<char>(c);
    }
    return v;
}

struct ShellCase {
    const char* path;
    std::vector<std::pair<std::string, std::string>> files;
    std::string prompt;
    bool hook;          // start-up installs the status hook for it
    std::string taken;  // the keys the terminal acts on at its prompt
};

// The terminal's own keys at each prompt, as the shells leave the line
// modes: ^C ^\ ^Z signals while ISIG is on, ^S ^Q while IXON is on.
const std::vector<ShellCase>& shells() {
    static const std::vector<ShellCase> list = {
        {"/bin/bash", {{".bash_profile", "PS1='b$ '\n"}}, "b$ ", true, "\x03\x1c\x1a\x11\x13"},
        {"/usr/bin/tcsh", {{".tcshrc", "set prompt='t% '\n"}}, "t% ", true, "\x03\x1c\x11\x13"},
        {"/usr/bin/zsh", {{".zshrc", "PS1='z$ '\n"}}, "z$ ", false, "\x03\x11\x13"},
        {"/usr/bin/ksh", {{".profile", "PS1='k$ '\n"}}, "k$ ", true, "\x11\x13"},
        // The vi modes, which start each line inserting.
        {"/bin/bash",
         {{".bash_profile", "PS1='bv$ '\nset -o vi\n"}},
         "bv$ ",
         true,
         "\x03\x1c\x1a\x11\x13"},
        {"/usr/bin/ksh", {{".profile", "PS1='kv$ '\nset -o vi\n"}}, "kv$ ", true, "\x11\x13"},
    };
    return list;
}

// Each control byte the editors have keys for, and the other bytes shells
// take specially, alone and together.
const std::vector<std::string>& names() {
    static const std::vector<std::string> list = {
        "u\x15u",
        "w\x17w",
        "z\x1az",
        "cr\rx",
        "lf\nx",
        "esc\x1b[A",
        "c\x03",
        "d\x04",
        "tab\tx",
        "bs\\\x1c",
        "bs\\\x15u",
        "s\x13",
        "q\x11",
        "del\x7f",
        "v\x16v",
        "h\x08h",
        "r\x12",
        "a\x01z",
        "\x15",
        "it's \"$HOME\" `id` \\ !x",
        "!!",
        "\n\x15\t'\"$",
        "\x0f\x0e\x18\x19\x1f",
    };
    return list;
}

// The roads a name takes into a typed command: a file-list word, and the
// tree path through a user button's place holder in three places.
std::string compose(size_t road, const std::string& name, const std::string& out, bool csh) {
    plexa::set_tree_selection_provider([name] { return name; });
    std::string command;
    switch (csh ? road % 3 : road % 4) {
        case 0:
            command = "printf '%s' " + plexa::shell_word(name) + " > " + out;
            break;
        case 1:
            command = plexa::fix_command("printf '%s' ??? > " + out);
            break;
        case 2:
            command = plexa::fix_command("printf '%s' \"???\" > " + out);
            break;
        case 3:
            command = plexa::fix_command("printf '%s' \"$(printf '%s.' ??\?)\" > " + out);
            break;
    }
    plexa::set_tree_selection_provider(nullptr);
    return command;
}

TEST(Typing, NamesReachTheLineEditorsLiterallyOrAreRefused) {
    for (const ShellCase& sh : shells()) {
        SCOPED_TRACE(std::string(sh.path) + ", prompt " + sh.prompt);
        if (access(sh.path, X_OK) != 0) {
            GTEST_SKIP() << sh.path << " is not installed";
        }
        Program p(sh.path, sh.files);
        bool csh = plexa::shell_is_csh(sh.path);
        if (sh.hook) {
            ASSERT_TRUE(p.status_file_has("P:" + sh.prompt)) << pane().screen_text();
        }
        const std::string out = p.home().file("out");
        for (size_t i = 0; i < names().size(); ++i) {
            const std::string& name = names()[i];
            SCOPED_TRACE(visible(name));
            ASSERT_TRUE(at_prompt()) << pane().screen_text();
            std::string command = compose(i, name, out, csh);
            // The third road writes the name and a dot.
            std::string want = !csh && i % 4 == 3 ? name + "." : name;
            W().base.clear_footer();
            unlink(out.c_str());
            bool taken = name.find_first_of(sh.taken) != std::string::npos;
            const std::string marker = "DONE" + std::to_string(i);
            bool sent =
                plexa::type_into_shell(command + "; echo DO''NE" + std::to_string(i) + "\n");
            if (taken) {
                EXPECT_FALSE(sent);
                EXPECT_NE(W().base.left_footer().find("which the terminal takes as a key"),
                          std::string::npos)
                    << W().base.left_footer();
                continue;
            }
            ASSERT_TRUE(sent) << W().base.left_footer();
            ASSERT_TRUE(row_shows(marker)) << pane().screen_text();
            EXPECT_EQ(visible(read_file(out)), visible(want));
        }
    }
}

TEST(Typing, ABusyShellIsRefusedNamesWithControlBytesAndUserKeysStayKeys) {
    Program p("/bin/bash", {{".bash_profile", "PS1='b$ '\n"}});
    ASSERT_TRUE(p.status_file_has("P:b$ "));
    ASSERT_TRUE(at_prompt());
    // The user's own ^U is a key: readline drops what came before it.
    ASSERT_TRUE(
        plexa::type_into_shell("echo lost\x15"
                               "echo kept\n"));
    ASSERT_TRUE(row_shows("kept"));
    EXPECT_EQ(pane().screen_text().find("\nlost"), std::string::npos) << pane().screen_text();

    // cat reads the terminal now, by the terminal's rules: the name would be
    // read twice, by the terminal now and by readline later.
    ASSERT_TRUE(at_prompt());
    ASSERT_TRUE(plexa::type_into_shell("cat\n"));
    ASSERT_TRUE(headless().wait_for([] {
        termios modes;
        bool in_front = true;
        return pane().line_state(modes, in_front) && !in_front;
    }));
    // Asked first whether cat is to read a command at all ("Type It").
    headless().answers.push_back(0);
    EXPECT_FALSE(plexa::type_into_shell("cd " +
                                        plexa::shell_word("a\x15"
                                                          "b") +
                                        "\n"));
    EXPECT_EQ(W().base.left_footer(), "Shell not at its prompt: a name with ^U is not typed");
    // The user's ^D ends cat; the shell is back with an empty line.
    ASSERT_TRUE(plexa::type_into_shell("\x04"));
    ASSERT_TRUE(at_prompt());
    ASSERT_TRUE(plexa::type_into_shell("echo back\n"));
    ASSERT_TRUE(row_shows("back"));
}

}  // namespace

// Bytes no line editor keeps as they are: not UTF-8 at all, a sequence cut
// short, the C1 controls, the line separator, beside quotes a name's form has
// to close around them; and UTF-8 every editor keeps.
struct EightBitName {
    std::string name;
    bool changed;  // holds bytes no editor keeps
    bool utf8;     // holds UTF-8 beyond ASCII that the editors keep in a UTF-8 locale
};
const std::vector<EightBitName>& eight_bit_names() {
    static const std::vector<EightBitName> list = {
        {"\xff\xfe\xc3", true, false},
        {"\xe9", true, false},
        {"\x8d", true, false},
        {"\xe2\x80\xa8", true, false},
        {"\xc2\x85", true, false},
        {"a\xe2\x80\xa8z\xc3", true, false},
        {"$'\xff'", true, false},
        {"it's \xe9\\\xe9 \"$HOME\"\x15", true, false},
        {"\xc3\xa9\xc3\xc3\xa9", true, true},
        {"caf\xc3\xa9", false, true},
        {"\xe6\x97\xa5\xe6\x9c\xac \xc2\xa0", false, true},
    };
    return list;
}

TEST(Typing, EightBitNamesArriveByteForByteOrAreRefused) {
    for (size_t s = 0; s < 4; ++s) {
        const ShellCase& sh = shells()[s];
        for (const char* locale : {"C", "C.UTF-8"}) {
            SCOPED_TRACE(std::string(sh.path) + " in " + locale);
            if (access(sh.path, X_OK) != 0) {
                GTEST_SKIP() << sh.path << " is not installed";
            }
            plexa_test::EnvGuard lc("LC_ALL", locale);
            Program p(sh.path, sh.files);
            const bool csh = plexa::shell_is_csh(sh.path);
            const bool zsh = std::string(sh.path).find("zsh") != std::string::npos;
            const bool utf8 = std::string(locale) != "C";
            if (sh.hook) {
                ASSERT_TRUE(p.status_file_has("P:" + sh.prompt)) << pane().screen_text();
            }
            const std::string out = p.home().file("out");
            int count = 0;
            for (const EightBitName& n : eight_bit_names()) {
                for (size_t road = 0; road < (csh ? 3u : 4u); ++road) {
                    SCOPED_TRACE(visible(n.name) + ", road " + std::to_string(road));
                    ASSERT_TRUE(at_prompt()) << pane().screen_text();
                    std::string command = compose(road, n.name, out, csh);
                    std::string want = road == 3 ? n.name + "." : n.name;
                    W().base.clear_footer();
                    unlink(out.c_str());
                    const std::string marker = "DONE" + std::to_string(++count);
                    bool sent = plexa::type_into_shell(command + "; echo DO''NE" +
                                                       std::to_string(count) + "\n");
                    // The csh family has no word for the bytes; zsh and tcsh
                    // change any byte from 0x80 up outside a UTF-8 locale.
                    const bool changes = n.changed && csh;
                    const bool eight_bit = n.utf8 && !utf8 && (zsh || csh);
                    if (changes || eight_bit) {
                        EXPECT_FALSE(sent);
                        const std::string& footer = W().base.left_footer();
                        bool told =
                            (changes &&
                             footer.ends_with("which the shell's line editor would change: not "
                                              "typed")) ||
                            (eight_bit && footer.starts_with("The shell's locale is not UTF-8"));
                        EXPECT_TRUE(told) << footer;
                        continue;
                    }
                    ASSERT_TRUE(sent) << W().base.left_footer();
                    ASSERT_TRUE(row_shows(marker)) << pane().screen_text();
                    EXPECT_EQ(visible(read_file(out)), visible(want));
                }
            }
        }
    }
}
