// The quoting rule proved on the real shells: each hostile name, quoted for
// each kind of place in a template, must come back from printf byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "text/quote.h"
#include "text/subst.h"

namespace {

using namespace plexa;

struct Output {
    std::string out, err;
    int status = -1;
};

std::string slurp(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    return s;
}

// Runs argv with input on its standard input (small enough for a pipe).
Output run(const std::vector<std::string>& argv, const std::string& input = {}) {
    int in[2], out[2];
    FILE* err = std::tmpfile();
    if (pipe(in) != 0 || pipe(out) != 0 || !err) return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(fileno(err), 2);
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    for (size_t done = 0; done < input.size();) {
        ssize_t n = write(in[1], input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(in[1]);
    Output o;
    o.out = slurp(out[0]);
    close(out[0]);
    waitpid(child, &o.status, 0);
    rewind(err);
    o.err = slurp(fileno(err));
    std::fclose(err);
    return o;
}

struct Shell {
    const char* label;
    bool csh;
    std::vector<std::string> argv;   // the command line follows, or goes to stdin
    bool on_stdin;
};

// The interactive bash reads from a pipe: prompts go to stderr, and history
// expansion is on as for a user at the terminal.
const std::vector<Shell>& shells() {
    static const std::vector<Shell> list = {
        {"sh -c", false, {"sh", "-c"}, false},
        {"bash -c", false, {"bash", "--norc", "--noprofile", "-c"}, false},
        {"bash -i", false, {"bash", "--norc", "--noprofile", "-i"}, true},
        {"ksh -c", false, {"ksh", "-c"}, false},
        {"tcsh -c", true, {"tcsh", "-f", "-c"}, false},
    };
    return list;
}

Output run_in(const Shell& sh, const std::string& command) {
    if (sh.on_stdin) return run(sh.argv, command + "\n");
    std::vector<std::string> argv = sh.argv;
    argv.push_back(command);
    return run(argv);
}

const std::vector<std::string>& hostile_names() {
    static const std::vector<std::string> names = {
        "two words",  "  lead and trail  ", "it's",        "say \"hi\"",     "'\"'\"",
        "$HOME",      "${HOME}x",           "$(id)",       "`id`",           "back\\slash",
        "trail\\",    "\\",                 "a!b",         "!!",             "x!$",
        "\\!",        "!",                  "*",           "?[a]",           "{a,b}",
        "~root",      "line\nbreak",        "\\\nx",       "\n",             "-n",
        "-rf x",      ";rm x",              "a|b&c>d<e",   "#hash",          "^a^b",
        "tab\there",  "caf\xc3\xa9",        "%s\\n",       "",               "=x",
        "\\\t\\",     "a\\",                "\\'",         "'\\",            "$'x'",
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
        {"printf '%s\\n' 'in ???" "'", "in ", ""},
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

std::string visible(const std::string& s) {
    std::string v;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') v += "\\n";
        else if (c == '\t') v += "\\t";
        else v += static_cast<char>(c);
    }
    return v;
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

TEST(ShellQuoting, TreePathThroughFixCommand) {
    // The user button road: a tree path put into a template for the user's shell.
    const std::string path = "/tmp/it's a \"$HOME\" `id` \\ !x\nname";
    set_tree_selection_provider([&] { return path; });
    for (const auto& sh : shells()) {
        SCOPED_TRACE(sh.label);
        Output o = run_in(sh, fix_command("printf '%s\\n' \"???\"", sh.csh));
        EXPECT_EQ(visible(o.out), visible(path + "\n")) << "stderr: " << o.err;
        o = run_in(sh, fix_command("printf '%s\\n' ???", sh.csh));
        EXPECT_EQ(visible(o.out), visible(path + "\n")) << "stderr: " << o.err;
    }
    set_tree_selection_provider(nullptr);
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
        {"/bin/csh", true}, {"/usr/bin/tcsh", true}, {"/bin/bash", false},
        {"/bin/ksh", false}, {"/usr/bin/zsh", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        EXPECT_EQ(shell_is_csh(c.shell), c.csh);
    }
}

}  // namespace
