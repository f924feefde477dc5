// Each command of the old desktop, as this desktop runs it: the text composed,
// then run by /bin/sh, with a real xdg-open whose default application (set
// with xdg-mime in a desktop of the test's own) records what it was given.
// lp and the old programs are small recorders on PATH: no print scheduler,
// shelltool or mp can run here.
#include "desktop/desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_sandbox.h"
#include "support/env_guard.h"
#include "support/temp_files.h"
#include "text/quote.h"

namespace {

using plexa_test::read_file;

// What a spawned program wrote, once it holds want (or whatever it holds
// after a generous wait, for the failure message).
std::string wait_for(const std::string& path, const std::string& want) {
    std::string got;
    for (int i = 0; i < 1000; ++i) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0) got = read_file(path);
        if (got == want) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return got;
}

void sh(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class Desktop : public ::testing::Test {
protected:
    Desktop() {
        desktop_.record({"text/plain", "text/html", "application/pdf", "x-scheme-handler/http",
                         "x-scheme-handler/https", "x-scheme-handler/mailto"});
        const char* path = std::getenv("PATH");
        path_.emplace("PATH", (bin_.path() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
        for (const char* v : {"OPENHTML", "OPENPDF", "DEFAULT_EDITOR"}) unsetenv(v);
        tmp_.write("notes.txt", "notes\n");
        tmp_.write("page one.html", "<html><body>one</body></html>\n");
    }
    // A program of the test on PATH that records its arguments in NAME.args.
    std::string recorder(const std::string& name) {
        bin_.write(name, "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done >> '" +
                             bin_.file(name + ".args") + "'\n");
        chmod(bin_.file(name).c_str(), 0755);
        return bin_.file(name);
    }
    std::string args_of(const std::string& name, const std::string& want) {
        return wait_for(bin_.file(name + ".args"), want);
    }
    std::string opened(const std::string& want) { return wait_for(desktop_.log(), want); }
    std::string word(const std::string& name) { return plexa::quote_word(tmp_.file(name), false); }

    plexa_test::DesktopSandbox desktop_;
    plexa_test::TempDir bin_, tmp_;
    std::optional<plexa_test::EnvGuard> path_;
};

TEST_F(Desktop, DocumentsOpenWithTheDefaultApplicationUnlessAProgramIsNamed) {
    const std::string notes = tmp_.file("notes.txt"), page = tmp_.file("page one.html");
    // open FILE, and open -a of an application this desktop has not got.
    EXPECT_EQ(desktop::open_command(word("notes.txt")), "xdg-open " + word("notes.txt"));
    EXPECT_EQ(desktop::open_with_command("/Applications/TextEdit.app", word("notes.txt"), false),
              "xdg-open " + word("notes.txt"));
    // open -a $OPENHTML FILE with OPENHTML unset.
    const std::string html = desktop::open_with_variable_command("OPENHTML", word("page one.html"));
    EXPECT_EQ(html, "xdg-open " + word("page one.html"));
    sh(desktop::open_command(word("notes.txt")));
    EXPECT_EQ(opened(notes + "\n"), notes + "\n");
    sh(html);
    EXPECT_EQ(opened(notes + "\n" + page + "\n"), notes + "\n" + page + "\n");

    // The program the variable names, left for the shell to expand.
    recorder("viewer");
    plexa_test::EnvGuard openpdf("OPENPDF", "viewer");
    const std::string pdf = desktop::open_with_variable_command("OPENPDF", word("notes.txt"));
    EXPECT_EQ(pdf, "$OPENPDF " + word("notes.txt"));
    sh(pdf);
    EXPECT_EQ(args_of("viewer", notes + "\n"), notes + "\n");
    // open -a APP FILE with APP a program here: APP itself, quoted.
    const std::string app = recorder("my editor");
    const std::string with = desktop::open_with_command(app, word("page one.html"), false);
    EXPECT_EQ(with, plexa::quote_word(app, false) + " " + word("page one.html"));
    sh(with);
    EXPECT_EQ(args_of("my editor", page + "\n"), page + "\n");
    // open APP alone, of a folder that is no program: the folder is shown.
    EXPECT_EQ(desktop::open_with_command(tmp_.path(), "", false),
              "xdg-open " + plexa::quote_word(tmp_.path(), false));
}

TEST_F(Desktop, UrlsAndDocumentsOpenWithoutAShell) {
    std::string shown;
    ASSERT_TRUE(desktop::open_url("https://example.org/a b;$(touch x)", &shown));
    EXPECT_EQ(shown, "'xdg-open' 'https://example.org/a b;$(touch x)'");
    EXPECT_EQ(opened("https://example.org/a b;$(touch x)\n"),
              "https://example.org/a b;$(touch x)\n");
    for (const char* refused :
         {"javascript:alert(1)", "-e", "/etc/passwd", "ssh://host", "http:", "vbscript:x", ""})
        EXPECT_FALSE(desktop::open_url(refused)) << refused;
    for (const char* ok : {"HTTP://x", "ftp://x/y", "file:///tmp", "mailto:a@b"})
        EXPECT_TRUE(desktop::url_openable(ok)) << ok;

    // A name that looks like an option stays a file name.
    tmp_.write("-n.txt", "x\n");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(tmp_.path().c_str()), 0);
    const bool started = desktop::open_document("-n.txt", {}, &shown);
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(shown, "'xdg-open' './-n.txt'");
    const std::string log = "https://example.org/a b;$(touch x)\n./-n.txt\n";
    EXPECT_EQ(opened(log), log);
    const std::string app = recorder("office");
    ASSERT_TRUE(desktop::open_document(tmp_.file("notes.txt"), app));
    EXPECT_EQ(args_of("office", tmp_.file("notes.txt") + "\n"), tmp_.file("notes.txt") + "\n");
    EXPECT_FALSE(desktop::spawn({"no-such-program-here"}));
}

// shelltool -c CMD OPTIONS: this program's own terminal window runs CMD.
TEST_F(Desktop, TerminalCommandsRunInAWindowOfThisProgram) {
    desktop::set_program_path(PLEXA_BINARY);
    plexa_test::EnvGuard platform("QT_QPA_PLATFORM", "offscreen");
    const std::string options = " -Wp 10 20 -Ws 300 200 -Wx small -WT lucidasans-10";
    const std::string out = tmp_.file("out");
    const std::string cmd =
        desktop::terminal_command("printf ok > " + plexa::quote_word(out, false), options, false);
    EXPECT_EQ(cmd, plexa::quote_word(PLEXA_BINARY, false) + options + " -e " +
                       plexa::quote_word("printf ok > " + plexa::quote_word(out, false), false));
    // As the editor and pager commands are: "&" and the shell lets it go.
    sh(cmd + " &");
    EXPECT_EQ(wait_for(out, "ok"), "ok");
    std::string shown;
    ASSERT_TRUE(
        desktop::run_in_terminal({"sh", "-c", "printf again > \"$0\"", out}, options, &shown));
    EXPECT_EQ(wait_for(out, "again"), "again");

    // The editor choices: vi in such a window, the Mac ones with the default
    // application, the others as named.
    desktop::EditorChoice vi{desktop::Vi, "", options, ""};
    EXPECT_EQ(desktop::editor_command(vi, "F", true),
              plexa::quote_word(PLEXA_BINARY, true) + options + " -e 'vi F'");
    EXPECT_EQ(desktop::editor_command({desktop::Smultron, "", "", ""}, "F", false), "xdg-open F");
    EXPECT_EQ(desktop::editor_command({desktop::Nedit, "", "", " -geometry 1x2+3+4"}, "F", false),
              "nedit F -geometry 1x2+3+4");
    EXPECT_EQ(desktop::editor_command({desktop::UserDef, "ed -s", "", ""}, "F", false), "ed -s F");
}

TEST_F(Desktop, PrintingGoesToLpWithTheNameAsTitle) {
    recorder("lp");
    const std::string cmd = desktop::print_command("'a b.txt'", word("notes.txt"));
    EXPECT_EQ(cmd, "lp -c -t 'a b.txt' " + word("notes.txt") + " ");
    sh(cmd + "&");
    const std::string want = "-c\n-t\na b.txt\n" + tmp_.file("notes.txt") + "\n";
    EXPECT_EQ(args_of("lp", want), want);
}

// Where the old programs are on PATH, the old commands stand as written.
TEST_F(Desktop, TheOldProgramsAreUsedWhereTheyExist) {
    recorder("mp");
    recorder("shelltool");
    EXPECT_EQ(desktop::print_command("N", "P"), "mp -s N P | lp -c ");
    EXPECT_EQ(desktop::terminal_command("less P", " -Wp 1 2", false),
              "shelltool -c less P -Wp 1 2");
    EXPECT_EQ(desktop::editor_command({desktop::Vi, "", " -Wp 1 2", ""}, "F", false),
              "shelltool -c vi F -Wp 1 2");
}

TEST(TerminalOptions, Table) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        std::vector<std::string> argv;
        int x, y, w, h, scale;
        std::string font, error;
    } cases[] = {
        {{"-e", "printf ok > F"}, true, {"/bin/sh", "-c", "printf ok > F"}, 0, 0, 0, 0, 1, "", ""},
        {{"-Wp", "5", "6", "-Ws", "700", "500", "-Wx", "extra_large", "-WT", "lucidasans-10", "-e",
          "vi", "my file"},
         true,
         {"vi", "my file"},
         5,
         6,
         700,
         500,
         3,
         "",
         ""},
        {{"-Wt", "9x15", "-e", "less", "-e"}, true, {"less", "-e"}, 0, 0, 0, 0, 1, "9x15", ""},
        {{"-Wp", "5", "-e", "x"},
         false,
         {},
         0,
         0,
         0,
         0,
         1,
         "",
         "option -Wp needs two numbers, not \"5 -e\""},
        {{"-Ws", "a", "b", "-e", "x"},
         false,
         {},
         0,
         0,
         0,
         0,
         1,
         "",
         "option -Ws needs two numbers, not \"a b\""},
        {{"-Wx", "huge", "-e", "x"},
         false,
         {},
         0,
         0,
         0,
         0,
         1,
         "",
         "unknown size \"huge\" (small, medium, large or extra_large)"},
        {{"-closed", "-e", "x"},
         false,
         {},
         0,
         0,
         0,
         0,
         1,
         "",
         "unknown option \"-closed\" before -e"},
        {{"-e"}, false, {}, 0, 0, 0, 0, 1, "", "-e needs a command"},
        {{"-e", ""}, false, {}, 0, 0, 0, 0, 1, "", "-e needs a command"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"plexa"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const int argc = static_cast<int>(argv.size());
        EXPECT_TRUE(desktop::wants_terminal(argc, argv.data()));
        desktop::TerminalOptions o;
        std::string error;
        ASSERT_EQ(desktop::parse_terminal_options(argc, argv.data(), o, &error), c.ok) << error;
        EXPECT_EQ(error, c.error);
        if (!c.ok) continue;
        EXPECT_EQ(o.argv, c.argv);
        EXPECT_EQ(std::vector<int>({o.x, o.y, o.width, o.height, o.scale}),
                  std::vector<int>({c.x, c.y, c.w, c.h, c.scale}));
        EXPECT_EQ(o.font, c.font);
    }
    const char* plain[] = {"plexa", "-work", "/tmp"};
    EXPECT_FALSE(desktop::wants_terminal(3, plain));
}

}  // namespace
