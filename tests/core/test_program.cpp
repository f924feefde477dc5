// The whole program with a real shell in the terminal pane.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "command/quit.h"
#include "core/globals.h"
#include "core/shell_hook.h"
#include "core/status.h"
#include "filetree/browser.h"
#include "menus/menu_bar.h"
#include "support/env_guard.h"
#include "support/program.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/lookup_directories.h"
#include "ui/windows/message_board.h"
#include "ui/windows/process_information.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"

using plexa_test::headless;
using plexa_test::Program;

namespace {

// A temporary directory may be reached through a symbolic link, while a shell may report the
// resolved path. A path that cannot be resolved comes back unchanged.
std::string real(const std::string& p) {
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? buf : p;
}

struct ShellCase {
    const char* shell;
    std::vector<std::pair<std::string, std::string>> home_files;
    const char* hook_start;
    const char* rc_file;  // ours, that holds the hook
};

class ShellFollow : public ::testing::TestWithParam<ShellCase> {};

// The hook comes with the shell's start-up files, the shell rewrites the
// status file at its prompt, and a "cd" sent to the shell moves "Cwd:" once
// the timer fires.
TEST_P(ShellFollow, CwdFollowsCd) {
    const ShellCase& c = GetParam();
    if (access(c.shell, X_OK) != 0) GTEST_SKIP() << c.shell << " is not installed";
    Program p(c.shell, c.home_files);
    Windows& w = p.w();
    // "Precmd:" holds the user's part only, never the hook.
    EXPECT_EQ(w.environment.precmd.value(), "");
    EXPECT_NE(plexa_test::read_file(plexa::shell_files_dir() + "/" + c.rc_file).find(c.hook_start),
              std::string::npos);
    const std::string status = w.status_display.status_file.value();
    EXPECT_EQ(status, p.home().file(".plexa-status0"));

    plexa_test::TempDir target;
    ASSERT_TRUE(p.status_file_has("C:" + real(p.startup().path())) ||
                p.status_file_has("C:" + p.startup().path()))
        << plexa_test::read_file(status) << "\nscreen:\n"
        << w.base.term.screen_text();
    w.base.term.ttysw_input("cd " + target.path() + "\n");
    plexa::SetupTimer(500);
    ASSERT_TRUE(p.status_file_has("C:" + target.path()))
        << plexa_test::read_file(status) << "\nscreen:\n"
        << w.base.term.screen_text();
    headless().advance(500);
    EXPECT_EQ(w.base.cwd.value(), target.path());
}

INSTANTIATE_TEST_SUITE_P(
    Shells, ShellFollow,
    ::testing::Values(
        ShellCase{"/bin/bash",
                  {{".bash_profile", "PS1='bash$ '\n"}},
                  "PROMPT_COMMAND='command printf",
                  ".bash_profile"},
        ShellCase{
            "/bin/ksh", {{".profile", "PS1='ksh$ '\n"}}, "PROMPT_COMMAND='command printf", "kshrc"},
        ShellCase{
            "/usr/bin/tcsh", {{".tcshrc", "set prompt='tcsh% '\n"}}, "printf \"P:%s", "prompt.csh"},
        ShellCase{"/usr/bin/zsh", {{".zshrc", "PS1='zsh%% '\n"}}, "printf \"P:%s", ".zshenv"}),
    [](const auto& param_info) {
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

TEST(Program, StartupMessagesTitleAndNoBanner) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    Windows& w = p.w();
    EXPECT_EQ(w.base.title(), "Plexa Command Tool (Mac OS X) 9.90");
    EXPECT_EQ(w.process_info.process_id.value(), static_cast<int>(getpid()));
    EXPECT_EQ(w.environment.startup_dir.value(), p.startup().path());
    EXPECT_EQ(w.lookup.dir.value(), p.startup().path());
    EXPECT_EQ(w.defaults.command_line_editing.value(), 1);
    EXPECT_EQ(w.text_editor.font_size.value(), 1);
    EXPECT_EQ(w.file_tree.font_size.value(), 1);
    EXPECT_EQ(w.text_editor.font_name.value(), "fixed");
    EXPECT_NE(p.board().find("Setup file not found\n"), std::string::npos);
    EXPECT_NE(p.board().find("Environment setup file not found\n"), std::string::npos);
    // A first start says first what the messages mean.
    EXPECT_EQ(p.board().find("First start: no setup file yet, using the defaults; Setup > Save "
                             "Setup writes " +
                             plexa::shown_path(p.startup().file("Plexa.setup")) + "\n"),
              0u)
        << p.board();
    ASSERT_TRUE(p.status_file_has("P:$ "));
    // Nothing was typed: no banner, no hook text on the screen.
    EXPECT_EQ(w.base.term.screen_text().find("ctrl-C"), std::string::npos);
    EXPECT_EQ(w.base.term.screen_text().find("PROMPT_COMMAND"), std::string::npos);
    for (ui::Window* pop : w.popups()) EXPECT_FALSE(pop->shown()) << pop->title();
}

// The tree window's first open shows the shell's directory; later opens
// leave the tree as the user left it.
TEST(Program, TheTreeFirstOpensOnTheShellsDirectory) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    Windows& w = p.w();
    // The shell's directory as the status shows it.
    w.base.cwd.set("~");
    ASSERT_TRUE(w.file_tree.canvas.roots().empty());
    plexa::Browse_menu_file_tree();
    ASSERT_EQ(w.file_tree.canvas.roots().size(), 1u);
    EXPECT_EQ(real(w.file_tree.root_dir.value()), real(p.home().path()));
    w.file_tree.hide();
    plexa::FileTreeClearAll();
    plexa::Browse_menu_file_tree();
    EXPECT_TRUE(w.file_tree.canvas.roots().empty());
}

TEST(Program, StatusDisplayOffStoresTheHookButTypesNothing) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    Windows& w = p.w();
    ASSERT_TRUE(p.status_file_has("P:$ "));
    headless().advance(5000);
    w.status_display.display.set(1);
    w.environment.precmd.set("");
    w.base.term.clear_display();
    plexa::install_shell_hook();
    EXPECT_EQ(w.environment.precmd.value(), "");
    EXPECT_FALSE(w.base.status_timer.pending());
    EXPECT_EQ(w.base.term.screen_text().find("Type ctrl-C"), std::string::npos);
    // Further commands leave "Cwd:" as it is.
    w.base.cwd.set("kept");
    plexa::SetupTimer(500);
    EXPECT_FALSE(w.base.status_timer.pending());
    headless().advance(1000);
    EXPECT_EQ(w.base.cwd.value(), "kept");
}

TEST(Program, TwoInstancesTakeTheFirstFreeStatusFiles) {
    plexa_test::TempDir keep;
    std::string home;
    {
        Program first("/bin/bash");
        home = first.home().path();
        EXPECT_EQ(first.w().status_display.status_file.value(), home + "/.plexa-status0");
        // A second instance sharing this home (started while the first runs,
        // which holds the lock on its status file).
        setenv("HOME", home.c_str(), 1);
        plexa_test::write_file(home + "/.plexa-status5", "");
        // One process plays both instances: the first one's windows go, the test takes over its
        // lock, and start() runs again in the same home.
        plexa::destroy_windows();
        g_windows = nullptr;
        // A flock lock belongs to the opened file, so one taken through a separate open() shuts
        // out start() even within one process. LOCK_NB makes the call fail at once, not hang, if
        // the first instance still held its lock.
        int held = open((home + "/.plexa-status0").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        plexa::start(1, std::vector<const char*>{"plexa"}.data());
        EXPECT_EQ(first.w().status_display.status_file.value(), home + "/.plexa-status1");
        // Closing drops the lock, so during the quit below status file 0 is protected by nothing
        // but its number, and still has to stay.
        close(held);
        // Quit removes this instance's status file and .plexa-message, after
        // asking; the other instances' files stay.
        plexa_test::write_file(home + "/.plexa-message", "m");
        plexa_test::write_file(home + "/.plexa-status21", "");
        // The queued number is the answer to the next notice: 0 is Cancel here and leaves the
        // files alone, 1 further down is Yes.
        headless().answers.push_back(0);
        plexa::Quit_button();
        EXPECT_TRUE(plexa_test::file_exists(home + "/.plexa-status1"));
        EXPECT_EQ(headless().notices.back().lines.at(0), "Do you really want to quit ?");
        EXPECT_EQ(headless().notices.back().yes, "Yes");
        EXPECT_EQ(headless().notices.back().no, "Cancel");
        headless().answers.push_back(1);
        // Even after Yes the call returns to the test, which can then look at what is left on
        // disk.
        plexa::Quit_button();
        EXPECT_FALSE(plexa_test::file_exists(home + "/.plexa-status1"));
        // File 0 stands for the other instance and 5 was there before this one started; this
        // instance had taken only 1.
        for (int i : {0, 5})
            EXPECT_TRUE(plexa_test::file_exists(home + "/.plexa-status" + std::to_string(i)));
        EXPECT_FALSE(plexa_test::file_exists(home + "/.plexa-message"));
        EXPECT_TRUE(plexa_test::file_exists(home + "/.plexa-status21"));
    }
}

TEST(Program, WorkAsLastArgumentTypesAnEmptyCd) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}}, {"-work"});
    EXPECT_EQ(p.w().environment.work_dir[0].value(), "");
    // The work flag is set though its value is empty, so the command is typed with no directory
    // after it.
    EXPECT_TRUE(p.screen_shows("$ cd"));
}

TEST(Program, WorkFollowedByAnOptionIsAnError) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}}, {"-work", "-closed"});
    EXPECT_NE(p.board().find("Error in command string\n"), std::string::npos);
    EXPECT_EQ(p.w().environment.work_dir[0].value(), "");
    // The word after -work is neither stored as the directory nor obeyed as an option, so the
    // window is not started as an icon.
    EXPECT_FALSE(p.w().base.iconic());
}

TEST(Program, LabelBecomesTheTitleAndHostSkipsCd) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}},
              {"-l", "My Tool", "-work", "/tmp", "-host", "nohost.invalid"});
    EXPECT_EQ(p.w().base.title(), "My Tool");
    // Waiting for the rlogin line first means that a missing cd is not just a matter of looking
    // too early. Names under .invalid are reserved and never resolve, so no real host is reached.
    ASSERT_TRUE(p.screen_shows("rlogin nohost.invalid"));
    EXPECT_EQ(p.w().base.term.screen_text().find("cd /tmp"), std::string::npos);
}

}  // namespace

namespace {

TEST(Program, FontsAndTimingFromResources) {
    struct Case {
        const char* size;
        int scale;
    };
    // Size names must match exactly: Large with a capital gives -1, the same as no size at all,
    // which nullptr stands for.
    for (Case c : {Case{"extralarge", 3}, Case{"small", 0}, Case{"Large", -1},
                   Case{"medium-large", 2}, Case{nullptr, -1}}) {
        // Emptied in each round, or the nullptr case would still find the size of the round
        // before. All resources are set before Program is built, since start-up reads them.
        headless().resources.clear();
        if (c.size) headless().resources["Plexa.FontSize"] = c.size;
        headless().resources["Plexa.FontName"] = "9x15";
        headless().resources["OpenWindows.MultiClickTimeout"] = "7";
        Program p("/bin/bash");
        EXPECT_EQ(plexa::fixed_font.family, ui::Font::Fixed) << (c.size ? c.size : "unset");
        EXPECT_EQ(plexa::fixed_font.scale, c.scale) << (c.size ? c.size : "unset");
        // The font name always decides the panes' font.
        EXPECT_EQ(plexa::default_font, ui::Font::by_name("9x15"));
        EXPECT_EQ(p.w().base.term.font, ui::Font::by_name("9x15"));
        EXPECT_EQ(p.w().message_board.pane.font, ui::Font::by_name("9x15"));
        EXPECT_EQ(p.w().text_editor.font_name.value(), "9x15");
        // The 7 of the resource is multiplied by 100000. No resource is set for the drag
        // threshold, so 5 is its value without one.
        EXPECT_EQ(plexa::multiclick_timeout, 700000);
        EXPECT_EQ(plexa::drag_threshold, 5);
    }
    headless().resources.clear();
}

}  // namespace

// Every shell's start-up files, the csh family's hook file among them, go
// with the program's end, and so does their directory.
TEST(Program, TheShellsStartUpFilesGoAtTheEnd) {
    for (const char* shell : {"/bin/bash", "/bin/zsh", "/bin/ksh", "/bin/tcsh", "/bin/csh"}) {
        // A missing shell is passed over with continue, as GTEST_SKIP would leave the whole test
        // and the shells after it untried.
        if (access(shell, X_OK) != 0) continue;
        plexa_test::TempDir tmp;
        // With a temporary directory of its own, the test counts only what this program makes and
        // not what other runs left behind.
        plexa_test::EnvGuard dir("TMPDIR", tmp.path().c_str());
        auto entries = [&] {
            size_t n = 0;
            for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
                if (e.path().filename().string().starts_with("plexa-shell-")) ++n;
            return n;
        };
        {
            Program p(shell);
            // Exactly one entry while the shell runs shows that the files were really made here,
            // so the 0 after the block means that they were removed.
            EXPECT_EQ(entries(), 1u) << shell;
        }
        EXPECT_EQ(entries(), 0u) << shell;
    }
}

// Under a display the shell starts before the windows exist. The pane takes
// that shell as if it had started it: with the hook of our start-up files,
// the user's HOME, as a login shell, and told the pane's size.
TEST(Program, TheShellStartedBeforeTheWindowsIsThePanes) {
    const struct {
        const char* shell;
        const char* login;  // writes "login" into the file named last, in a login shell
    } cases[] = {
        {"/bin/bash", "shopt -q login_shell && echo login >"},
        {"/bin/zsh", "[[ -o login ]] && echo login >"},
        {"/bin/tcsh", "if ($?loginsh) echo login >"},
    };
    for (const auto& c : cases) {
        if (access(c.shell, X_OK) != 0) continue;
        SCOPED_TRACE(c.shell);
        const std::function<void()> nothing = [] {};
        Program p(c.shell, {}, {}, &nothing);
        Windows& w = p.w();
        ASSERT_GT(p.early_pid(), 0);
        EXPECT_EQ(w.base.term.shell_pid(), p.early_pid());
        EXPECT_EQ(w.base.term.shell_path(), c.shell);
        const std::string status = w.status_display.status_file.value();
        ASSERT_TRUE(
            headless().wait_for([&] { return !plexa_test::read_file(status).empty(); }, 20000));
        w.base.term.resize(30, 100);
        const std::string out = p.home().file("out");
        w.base.term.ttysw_input("echo \"$HOME\" > " + out + ".home; " + c.login + " " + out +
                                ".login; stty size > " + out + ".size\n");
        ASSERT_TRUE(headless().wait_for(
            [&] { return !plexa_test::read_file(out + ".size").empty(); }, 20000));
        EXPECT_EQ(plexa_test::read_file(out + ".home"), p.home().path() + "\n");
        EXPECT_EQ(plexa_test::read_file(out + ".login"), "login\n");
        EXPECT_EQ(plexa_test::read_file(out + ".size"), "30 100\n");
    }
}

// The setup file changed between the early read and the windows' load: that
// shell goes, and the pane starts one for the setup loaded.
TEST(Program, AShellStartedForAnotherSetupIsReplaced) {
    const std::function<void()> status_off = [] {
        // The status display (line 49) off; the lines after it are absent.
        plexa_test::write_file(std::string(std::getenv("HOME")) + "/Plexa.setup",
                               "PLEXA_SETUP\n" + std::string(47, '\n') + "1\n");
    };
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}}, {}, &status_off);
    Windows& w = p.w();
    EXPECT_EQ(w.status_display.display.value(), 1);
    ASSERT_GT(p.early_pid(), 0);
    EXPECT_NE(w.base.term.shell_pid(), p.early_pid());
    EXPECT_TRUE(kill(p.early_pid(), 0) != 0 && errno == ESRCH) << "the first shell was not reaped";
    ASSERT_TRUE(p.screen_shows("$"));
    w.base.term.ttysw_input("echo re$((6 * 7))placed\n");
    EXPECT_TRUE(p.screen_shows("re42placed"));
}
