// The shell's start-up files and prompt marks, with the whole program and
// real shells: the hook beside the user's own prompt hooks, commands
// captured exactly under any prompt with their exit status and directory,
// composed commands never typed onto a half-typed line, and the prompt and
// delimiter matching where no marks come.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "command/command_line.h"
#include "command/history.h"
#include "command/history_manager.h"
#include "command/history_status.h"
#include "core/click.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "menus/user_menu.h"
#include "support/env_guard.h"
#include "support/program.h"
#include "support/sshd.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/status_display.h"

using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;
using ui::Key;
using ui::TermEvent;

namespace {

ui::TermPane& pane() {
    return W().base.term;
}

bool wait_for(const std::function<bool()>& pred) {
    return headless().wait_for(pred, 20000);
}

::testing::AssertionResult at_prompt() {
    if (wait_for([] { return pane().at_input_line() && pane().input_to_cursor().empty(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no marked prompt; screen:\n" << pane().screen_text();
}

void hit_return() {
    TermEvent ev;
    ev.key = Key::Return;
    pane().deliver(ev);
    ev.type = TermEvent::KeyUp;
    pane().deliver(ev);
}

// Types one line after the marked prompt (waiting for its echo) and Return.
::testing::AssertionResult enter(const std::string& line) {
    pane().ttysw_input(line);
    if (!wait_for([&] { return pane().at_input_line() && pane().input_to_cursor() == line; }))
        return ::testing::AssertionFailure()
               << "typed \"" << line << "\", line \"" << pane().input_to_cursor() << "\"; screen:\n"
               << pane().screen_text();
    hit_return();
    return ::testing::AssertionSuccess();
}

// Types a command (its lines after the prompt and each continuation prompt)
// and waits until the shell ended it.
::testing::AssertionResult run(const std::vector<std::string>& lines) {
    size_t before = pane().commands().size();
    for (const std::string& l : lines) {
        if (!wait_for([] { return pane().at_input_line(); }))
            return ::testing::AssertionFailure() << "no input line; screen:\n"
                                                 << pane().screen_text();
        auto r = enter(l);
        if (!r) return r;
    }
    if (!wait_for([&] { return pane().commands().size() > before; }))
        return ::testing::AssertionFailure() << "the command did not end; screen:\n"
                                             << pane().screen_text();
    return at_prompt();
}

std::string real(const std::string& p) {
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? buf : p;
}

int lines_of(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

struct UserHooks {
    const char* shell;
    std::vector<std::pair<std::string, std::string>> home_files;
    const char* prompt;  // the user's prompt as it shows
};

class StartupFiles : public ::testing::TestWithParam<UserHooks> {};

// The user's rc file sets a prompt hook of its own that writes a marker:
// the first screen is the user's prompt with no hook text, and both the
// marker and the status file are written at every prompt.
TEST_P(StartupFiles, KeepTheUsersPromptHooks) {
    const UserHooks& c = GetParam();
    if (access(c.shell, X_OK) != 0) GTEST_SKIP() << c.shell << " is not installed";
    Program p(c.shell, c.home_files);
    const std::string marker = p.home().file("marker");
    const std::string status = W().status_display.status_file.value();
    ASSERT_TRUE(wait_for([&] { return lines_of(read_file(marker)) >= 1; })) << pane().screen_text();
    ASSERT_TRUE(wait_for([&] { return pane().line_to_cursor() == c.prompt; }))
        << pane().screen_text();
    for (const char* hook_text : {"printf", "PROMPT_COMMAND", "precmd", "plexa", "ctrl-C"})
        EXPECT_EQ(pane().screen_text().find(hook_text), std::string::npos) << pane().screen_text();
    ASSERT_TRUE(p.status_file_has("C:" + p.startup().path()) ||
                p.status_file_has("C:" + real(p.startup().path())));

    plexa_test::TempDir there;
    int markers = lines_of(read_file(marker));
    for (const std::string& dir : {there.path(), p.home().path()}) {
        pane().ttysw_input("cd '" + dir + "'\n");
        ASSERT_TRUE(p.status_file_has("C:" + dir)) << read_file(status) << pane().screen_text();
        EXPECT_TRUE(wait_for([&] { return lines_of(read_file(marker)) > markers; }));
        markers = lines_of(read_file(marker));
    }
    // The user's prompt in the status file, without our mark.
    EXPECT_EQ(read_file(status).find('\033'), std::string::npos) << read_file(status);

    // The hook installed again (the "Hook" icon's work) with a pre command of the
    // user's in "Precmd:": the status, the user's hooks and the marks all go
    // on, and no hook text shows (zsh has no hook text).
    if (std::string(c.shell).find("zsh") != std::string::npos) return;
    // Return in "Precmd:" sets it as the Hook icon does.
    ui::Text& precmd = W().environment.precmd;
    precmd.set("echo y >>~/mine");
    pane().clear_display();
    ASSERT_TRUE(precmd.notify);
    precmd.notify(precmd);
    auto prompt = [&] { return wait_for([&] { return pane().line_to_cursor() == c.prompt; }); };
    ASSERT_TRUE(prompt()) << pane().screen_text();
    for (const char* hook_text : {"printf", "PROMPT_COMMAND", "precmd '", "__plexa_s"})
        EXPECT_EQ(pane().screen_text().find(hook_text), std::string::npos) << pane().screen_text();
    EXPECT_EQ(W().environment.precmd.value(), "echo y >>~/mine");
    EXPECT_TRUE(wait_for([&] { return lines_of(read_file(p.home().file("mine"))) >= 1; }))
        << pane().screen_text();
    markers = lines_of(read_file(marker));
    pane().ttysw_input("cd '" + there.path() + "'\n");
    ASSERT_TRUE(p.status_file_has("C:" + there.path())) << pane().screen_text();
    EXPECT_TRUE(wait_for([&] { return lines_of(read_file(marker)) > markers; }));
    ASSERT_TRUE(prompt()) << pane().screen_text();
    // Marks go on too: the directory the shell reports is the new one.
    EXPECT_TRUE(wait_for([&] {
        return pane().shell_directory() == there.path() ||
               pane().shell_directory() == real(there.path());
    })) << pane().shell_directory();
    EXPECT_EQ(read_file(status).find('\033'), std::string::npos) << read_file(status);
}

INSTANTIATE_TEST_SUITE_P(
    Shells, StartupFiles,
    ::testing::Values(
        UserHooks{"/bin/bash",
                  {{".bash_profile", "PS1='bash$ '\nPROMPT_COMMAND='echo x >>~/marker'\n"}},
                  "bash$ "},
        UserHooks{"/usr/bin/zsh",
                  {{".zshrc", "PS1='zsh%% '\nprecmd() { echo x >>~/marker }\n"}},
                  "zsh% "},
        UserHooks{"/bin/ksh",
                  {{".profile", "PS1='ksh$ '\n"},
                   {".kshrc", "function PS1.get { echo x >>~/marker; }\n"}},
                  "ksh$ "},
        UserHooks{"/usr/bin/tcsh",
                  {{".tcshrc", "set prompt='tcsh% '\nalias precmd 'echo x >>~/marker'\n"}},
                  "tcsh% "}),
    [](const auto& param_info) {
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

struct Prompted {
    const char* name;
    const char* shell;
    std::vector<std::pair<std::string, std::string>> home_files;
};

class MarkedCapture : public ::testing::TestWithParam<Prompted> {};

// Under prompts that never match the screen as written, every command is
// captured as typed, with its exit status and the directory it ran in.
TEST_P(MarkedCapture, EveryCommandAsTyped) {
    const Prompted& c = GetParam();
    if (access(c.shell, X_OK) != 0) GTEST_SKIP() << c.shell << " is not installed";
    Program p(c.shell, c.home_files);
    Windows& w = p.w();
    ASSERT_TRUE(at_prompt());
    plexa_test::TempDir there;
    const std::string here = p.startup().path();
    const std::string there_dir = there.path();
    const struct {
        std::vector<std::string> lines;  // as typed, one per prompt
        int exit_status;
        std::string directory;  // "" for the start-up directory
    } table[] = {
        {{"echo 'single quoted'"}, 0, ""},
        {{"echo \"double $HOME\""}, 0, ""},
        {{"false"}, 1, ""},
        {{"(exit 3)"}, 3, ""},
        {{"echo héllo ✓ 日本"}, 0, ""},
        {{"echo a \\", "b"}, 0, ""},
        {{"cat <<EOF", "here doc", "EOF"}, 0, ""},
        {{"ls /nonexistent-dir 2>/dev/null"}, 2, ""},
        {{"echo \"it's\" '\"quoted\"'"}, 0, ""},
        {{"echo !!"}, 0, ""},
        {{"echo $((1 + 2)) ~"}, 0, ""},
        {{"printf '%s\\n' a b | wc -l"}, 0, ""},
        {{"true && false"}, 1, ""},
        {{"for i in 1 2; do", "echo $i", "done"}, 0, ""},
        {{"echo 'open", "quote'"}, 0, ""},
        {{"cd " + there_dir}, 0, ""},
        {{"pwd -L"}, 0, there_dir},
        {{"echo spaces   inside"}, 0, there_dir},
        {{"cd -"}, 0, there_dir},
        {{"true"}, 0, ""},
    };
    for (const auto& row : table) {
        std::string typed;
        for (const std::string& l : row.lines) typed += (typed.empty() ? "" : "\n") + l;
        SCOPED_TRACE(typed);
        ASSERT_TRUE(run(row.lines));
        const ui::ShellCommand& got = pane().commands().back();
        EXPECT_EQ(got.line, typed);
        EXPECT_TRUE(got.typed);
        EXPECT_EQ(got.exit_status, row.exit_status);
        const std::string dir = row.directory.empty() ? here : row.directory;
        EXPECT_TRUE(got.directory == dir || got.directory == real(dir)) << got.directory;
        EXPECT_LE(got.start, got.end);
        // The right footer tells of a failure.
        EXPECT_EQ(w.base.right_footer().find("Exit: "),
                  row.exit_status == 0 ? std::string::npos : 0u)
            << w.base.right_footer();
    }
    // One-line commands are in the history (a continued line joined as the
    // shell joins it; a here-document has no one-line form).
    std::vector<std::string> rows;
    for (const auto& r : w.history.list.rows()) rows.push_back(r.text);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "echo a b"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "cat <<EOF"), 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "echo héllo ✓ 日本"), 1);
    EXPECT_EQ(w.defaults.last_command.value(), "true");
    // The side file says how each ended and where it ran.
    auto status =
        plexa::read_history_status(plexa::history_status_path(p.home().file(".plexa-history")));
    ASSERT_TRUE(status.count("false"));
    EXPECT_EQ(status["false"].last_exit, 1);
    ASSERT_TRUE(status.count("(exit 3)"));
    EXPECT_EQ(status["(exit 3)"].last_exit, 3);
    ASSERT_TRUE(status.count("pwd -L"));
    ASSERT_EQ(status["pwd -L"].directories.size(), 1u);
    EXPECT_TRUE(status["pwd -L"].directories[0] == there_dir ||
                status["pwd -L"].directories[0] == real(there_dir));

    // The history window finds the failed ones, and those run in a directory.
    auto found = [&] {
        int row = w.history.list.first_selected();
        return row < 0 ? std::string() : w.history.list.text(row);
    };
    w.history.find_in.set(1);
    plexa::CommandHistoryFindFirst();
    EXPECT_EQ(found(), "false");
    plexa::CommandHistoryFindNext();
    EXPECT_EQ(found(), "(exit 3)");
    plexa::CommandHistoryList(w.history.list.first_selected(), plexa::ClickEvent{});
    EXPECT_EQ(w.history.right_footer().rfind("Exit status 3 in ", 0), 0u)
        << w.history.right_footer();
    w.history.find_in.set(2);
    w.base.cwd.set(status["pwd -L"].directories[0]);
    plexa::CommandHistoryFindFirst();
    EXPECT_EQ(found(), "pwd -L");
    plexa::CommandHistoryFindNext();
    EXPECT_EQ(found(), "echo spaces   inside");
}

// Debian's stock prompt, a two-line coloured one, a right prompt in zsh.
INSTANTIATE_TEST_SUITE_P(
    Prompts, MarkedCapture,
    ::testing::Values(
        Prompted{"DebianStock",
                 "/bin/bash",
                 {{".bash_profile", "PS1='${debian_chroot:+($debian_chroot)}\\u@\\h:\\w\\$ '\n"}}},
        Prompted{
            "TwoLineColoured",
            "/bin/bash",
            {{".bash_profile",
              "PS1='\\[\\e[1;32m\\]\\u@\\h\\[\\e[0m\\] \\[\\e[34m\\]\\w\\[\\e[0m\\]\\n\\$ '\n"}}},
        Prompted{"ZshRightPrompt",
                 "/usr/bin/zsh",
                 {{".zshrc", "PS1='%F{green}%n%f %# '\nRPROMPT='%F{blue}[%~]%f'\n"}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A user-menu command chosen while the user has half a command typed:
// nothing is typed until the notice is answered, and each answer does what
// it says.
TEST(ShellMarks, HalfTypedLineIsNeverAppendedTo) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    ASSERT_TRUE(at_prompt());
    ui::Menu menu;
    ui::MenuItem item;
    item.label = "greet";
    item.data = "echo menu-ran";
    auto half_typed = [] {
        pane().ttysw_input("echo par");
        return wait_for([] { return pane().input_to_cursor() == "echo par"; });
    };

    // Cancel: the line stays as it was; nothing ran.
    ASSERT_TRUE(half_typed());
    size_t notices = headless().notices.size();
    headless().answers.push_back(2);
    plexa::notify_user_defined(menu, item);
    ASSERT_EQ(headless().notices.size(), notices + 1);
    const auto& asked = headless().notices.back();
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Replace It", "Run After It", "Cancel"}));
    EXPECT_NE(asked.lines.at(0).find("echo par"), std::string::npos);
    EXPECT_EQ(pane().input_to_cursor(), "echo par");
    EXPECT_EQ(pane().input_waiting(), 0u);

    // Replace: the half-typed text goes, the command runs alone.
    size_t before = pane().commands().size();
    headless().answers.push_back(0);
    plexa::notify_user_defined(menu, item);
    ASSERT_TRUE(wait_for([&] { return pane().commands().size() > before; }));
    ASSERT_TRUE(at_prompt());
    EXPECT_EQ(pane().commands().back().line, "echo menu-ran");
    EXPECT_FALSE(pane().commands().back().typed);
    EXPECT_TRUE(p.screen_shows("\nmenu-ran\n"));
    EXPECT_EQ(pane().screen_text().find("echo parecho"), std::string::npos);
    EXPECT_EQ(pane().screen_text().find("\npar\n"), std::string::npos);

    // Run after it: the user's line runs first, then the command.
    ASSERT_TRUE(half_typed());
    before = pane().commands().size();
    headless().answers.push_back(1);
    plexa::notify_user_defined(menu, item);
    ASSERT_TRUE(wait_for([&] { return pane().commands().size() >= before + 2; }))
        << pane().screen_text();
    ASSERT_TRUE(at_prompt());
    const auto& cmds = pane().commands();
    EXPECT_EQ(cmds[cmds.size() - 2].line, "echo par");
    EXPECT_EQ(cmds.back().line, "echo menu-ran");
    EXPECT_TRUE(p.screen_shows("\npar\n"));

    // Nothing typed on the line: no question.
    notices = headless().notices.size();
    before = pane().commands().size();
    plexa::notify_user_defined(menu, item);
    ASSERT_TRUE(wait_for([&] { return pane().commands().size() > before; }));
    EXPECT_EQ(headless().notices.size(), notices);

    // A background job prints after the prompt: that is output, not a
    // half-typed line, and the command is typed without a question.
    ASSERT_TRUE(at_prompt());
    pane().ttysw_input("(sleep 0.3; echo job-said) &\n");
    ASSERT_TRUE(p.screen_shows("$ job-said")) << pane().screen_text();
    before = pane().commands().size();
    plexa::notify_user_defined(menu, item);
    ASSERT_TRUE(wait_for([&] { return pane().commands().size() > before; }));
    EXPECT_EQ(headless().notices.size(), notices);
    EXPECT_EQ(pane().commands().back().line, "echo menu-ran");
}

std::string stock(const std::string& name) {
    return read_file("/etc/skel/" + name);
}

using Files = std::vector<std::pair<std::string, std::string>>;

struct ShellRow {
    const char* name;
    const char* shell;
    Files home_files;
    bool odd_home = false;  // HOME and the temporary directory hold a blank and a quote
    bool errexit = false;   // a failing command would end this shell
    // The user's keys that move three cells left; null: the Left key.
    const char* left3 = nullptr;
    bool line_editor = true;  // false: the terminal's own line editing (dash)
};

class ShellMatrix : public ::testing::TestWithParam<ShellRow> {
protected:
    void SetUp() override {
        if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << "not installed";
        if (GetParam().odd_home) {
            odd_ = std::make_unique<plexa_test::TempDir>();
            const std::string dir = odd_->file("it's a dir");
            ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
            tmpdir_.emplace("TMPDIR", dir.c_str());
        }
    }
    std::unique_ptr<plexa_test::TempDir> odd_;
    std::optional<plexa_test::EnvGuard> tmpdir_;
};

bool in_history(const std::string& command) {
    for (const auto& r : W().history.list.rows())
        if (r.text == command) return true;
    return false;
}

int history_index(const std::string& command) {
    const auto& rows = W().history.list.rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].text == command) return static_cast<int>(i);
    return -1;
}

TermEvent key_event(Key k) {
    TermEvent ev;
    ev.key = k;
    return ev;
}

TermEvent ctrl_event(char c) {
    TermEvent ev;
    ev.mods = ui::ModCtrl;
    ev.text = std::string(1, c);
    return ev;
}

// Types text after the marked prompt and waits for its echo.
::testing::AssertionResult half_type(const std::string& text) {
    pane().ttysw_input(text);
    if (wait_for([&] { return pane().input_to_cursor() == text; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "typed \"" << text << "\", line \"" << pane().input_to_cursor() << "\"; screen:\n"
           << pane().screen_text();
}

// Sends the Command field's text and waits until the shell ended n commands.
::testing::AssertionResult send_field(const std::string& text, size_t n = 1) {
    size_t before = pane().commands().size();
    W().base.command_line.set(text);
    plexa::Command_text_line();
    if (!wait_for([&] { return pane().commands().size() >= before + n; }))
        return ::testing::AssertionFailure() << "\"" << text << "\" did not end; screen:\n"
                                             << pane().screen_text();
    return at_prompt();
}

// One shell per row, in the state a user puts it in: the hook is invisible
// and writes the status file, and every way a command reaches the shell is
// captured whole, in order, in the history and the side file.
TEST_P(ShellMatrix, HookAndCaptureHold) {
    const ShellRow& c = GetParam();
    Program p(c.shell, c.home_files);
    Windows& w = p.w();
    ASSERT_TRUE(at_prompt());
    ASSERT_TRUE(p.status_file_has("C:" + p.startup().path()) ||
                p.status_file_has("C:" + real(p.startup().path()), 1))
        << read_file(w.status_display.status_file.value()) << pane().screen_text();
    auto side = [&] {
        return plexa::read_history_status(
            plexa::history_status_path(p.home().file(".plexa-history")));
    };

    // Typed in the pane.
    ASSERT_TRUE(run({"echo typed-one"}));
    EXPECT_EQ(pane().commands().back().line, "echo typed-one");
    EXPECT_TRUE(in_history("echo typed-one"));
    EXPECT_TRUE(side().count("echo typed-one"));
    if (!c.errexit) {
        ASSERT_TRUE(run({"(exit 3)"}));
        EXPECT_EQ(pane().commands().back().exit_status, 3);
        EXPECT_EQ(side()["(exit 3)"].last_exit, 3);
    }

    // The whole line is captured wherever the cursor stands.
    if (c.line_editor) {
        ASSERT_TRUE(half_type("echo abcdef"));
        if (c.left3)
            pane().ttysw_input(c.left3);
        else
            for (int i = 0; i < 3; ++i) pane().deliver(key_event(Key::Left));
        ASSERT_TRUE(wait_for([] { return pane().input_to_cursor() == "echo abc"; }))
            << pane().screen_text();
        size_t before = pane().commands().size();
        hit_return();
        ASSERT_TRUE(wait_for([&] { return pane().commands().size() > before; }))
            << pane().screen_text();
        EXPECT_EQ(pane().commands().back().line, "echo abcdef");
        EXPECT_TRUE(in_history("echo abcdef"));
        EXPECT_FALSE(in_history("echo abc"));
        ASSERT_TRUE(at_prompt());
    }

    // Ctrl-X takes the whole line into the Command field.
    ASSERT_TRUE(half_type("echo cut-me"));
    if (!c.left3 && c.line_editor) pane().deliver(key_event(Key::Left));
    pane().deliver(ctrl_event('x'));
    EXPECT_EQ(w.base.command_line.value(), "echo cut-me") << w.base.left_footer();
    EXPECT_TRUE(at_prompt());

    // From the Command field: recorded with its status and directory.
    ASSERT_TRUE(send_field("echo from-field"));
    EXPECT_EQ(pane().commands().back().line, "echo from-field");
    EXPECT_FALSE(pane().commands().back().typed);
    ASSERT_TRUE(side().count("echo from-field"));
    EXPECT_EQ(side()["echo from-field"].last_exit, 0);
    ASSERT_EQ(side()["echo from-field"].directories.size(), 1u);
    EXPECT_EQ(real(side()["echo from-field"].directories[0]), real(p.startup().path()));

    // Onto a half-typed line: asked first; "Run After It" runs the user's
    // line first and records it first.
    ASSERT_TRUE(half_type("echo half-typed"));
    size_t notices = headless().notices.size();
    headless().answers.push_back(1);
    ASSERT_TRUE(send_field("echo after-half", 2));
    EXPECT_EQ(headless().notices.size(), notices + 1);
    const auto& cmds = pane().commands();
    EXPECT_EQ(cmds[cmds.size() - 2].line, "echo half-typed");
    EXPECT_EQ(cmds.back().line, "echo after-half");
    EXPECT_LT(history_index("echo half-typed"), history_index("echo after-half"));
    EXPECT_GE(history_index("echo half-typed"), 0);
    EXPECT_EQ(pane().screen_text().find("^E"), std::string::npos) << pane().screen_text();
    // "Replace It": the half-typed text never runs.
    ASSERT_TRUE(half_type("echo gone"));
    headless().answers.push_back(0);
    ASSERT_TRUE(send_field("echo replaced"));
    EXPECT_EQ(pane().commands().back().line, "echo replaced");
    EXPECT_FALSE(in_history("echo gone"));
    EXPECT_EQ(pane().screen_text().find("\ngoneecho"), std::string::npos) << pane().screen_text();

    // A program in front (cat): Return is its own, and the commands after
    // it are captured again.
    ASSERT_TRUE(enter("cat"));
    ASSERT_TRUE(wait_for([] { return plexa::pane_program_in_front(pane()); }));
    pane().ttysw_input("line for cat");
    ASSERT_TRUE(p.screen_shows("line for cat"));
    hit_return();
    ASSERT_TRUE(p.screen_shows("line for cat\nline for cat")) << pane().screen_text();
    EXPECT_EQ(w.base.left_footer(), "");
    pane().ttysw_input("\x04");
    ASSERT_TRUE(at_prompt());
    for (const char* after : {"echo after-cat-1", "echo after-cat-2"}) {
        ASSERT_TRUE(run({after}));
        EXPECT_EQ(pane().commands().back().line, after);
        EXPECT_TRUE(in_history(after));
    }
    // A program the tool typed, still in front: what is composed next is
    // asked about, and Cancel types nothing.
    w.base.command_line.set("cat");
    plexa::Command_text_line();
    ASSERT_TRUE(wait_for([] { return plexa::pane_program_in_front(pane()); }));
    notices = headless().notices.size();
    w.base.command_line.set("echo not-for-cat");
    plexa::Command_text_line();
    ASSERT_EQ(headless().notices.size(), notices + 1);
    EXPECT_EQ(headless().notices.back().buttons, (std::vector<std::string>{"Type It", "Cancel"}));
    EXPECT_EQ(w.base.left_footer(), "Not at the tool's prompt");
    pane().ttysw_input("\x04");
    ASSERT_TRUE(at_prompt());
    EXPECT_FALSE(in_history("echo not-for-cat"));

    // The directory follows the shell's own report, with no timer read.
    plexa_test::TempDir there;
    pane().ttysw_input("cd \"" + there.path() + "\"\n");
    EXPECT_TRUE(wait_for([&] { return real(w.base.cwd.value()) == real(there.path()); }))
        << w.base.cwd.value();
    ASSERT_TRUE(at_prompt());

    // Nothing of the hook ever showed.
    for (const char* text : {"cannot overwrite", "clobber", "unbound", "parameter not set",
                             "printf", "__plexa", "not found"})
        EXPECT_EQ(pane().screen_text().find(text), std::string::npos) << text << " in:\n"
                                                                      << pane().screen_text();
}

const char* const kUserAliases =
    "alias printf='printf broken'\nalias echo='echo aliased'\nalias pwd='pwd -P'\n";

INSTANTIATE_TEST_SUITE_P(
    Shells, ShellMatrix,
    ::testing::Values(
        ShellRow{"BashStock",
                 "/bin/bash",
                 {{".bashrc", stock(".bashrc")},
                  {".profile", stock(".profile")},
                  {".bash_logout", stock(".bash_logout")}}},
        ShellRow{"BashHooks",
                 "/bin/bash",
                 {{".bash_profile", "PS1='bash$ '\nPROMPT_COMMAND='echo x >>~/marker'\n"}}},
        ShellRow{"BashVi", "/bin/bash", {{".bash_profile", "set -o vi\n"}}},
        ShellRow{"BashNoclobber",
                 "/bin/bash",
                 {{".bash_profile", "set -o noclobber -o nounset -o errexit\n" +
                                        std::string(kUserAliases) + "alias cd='cd -P'\n"}},
                 true,
                 true},
        ShellRow{"ZshStock", "/usr/bin/zsh", {}},
        ShellRow{"ZshHooks",
                 "/usr/bin/zsh",
                 {{".zshrc", "PS1='zsh%% '\nprecmd() { echo x >>~/marker }\nRPROMPT='[%~]'\n"}}},
        ShellRow{"ZshVi", "/usr/bin/zsh", {{".zshrc", "bindkey -v\n"}}},
        ShellRow{"ZshNoclobber",
                 "/usr/bin/zsh",
                 {{".zshrc", "setopt no_clobber no_unset err_exit\n" + std::string(kUserAliases)}},
                 true,
                 true},
        ShellRow{
            "KshStock", "/bin/ksh", {{".kshrc", stock(".kshrc")}, {".profile", stock(".profile")}}},
        ShellRow{"KshEnvFromProfile",
                 "/bin/ksh",
                 {{".profile", "export ENV=$HOME/.kshrc\n"},
                  {".kshrc", "function PS1.get { echo x >>~/marker; }\n"}}},
        ShellRow{"KshVi", "/bin/ksh", {{".kshrc", "set -o vi\n"}}, false, false, "\033hh"},
        ShellRow{"KshNoclobber",
                 "/bin/ksh",
                 {{".kshrc", "set -o noclobber -o nounset\n" + std::string(kUserAliases)}},
                 true},
        ShellRow{"TcshStock", "/usr/bin/tcsh", {}},
        ShellRow{"TcshHooks",
                 "/usr/bin/tcsh",
                 {{".tcshrc", "set prompt='tcsh% '\nalias precmd 'echo x >>~/marker'\n"}}},
        ShellRow{"CshNoclobber",
                 "/bin/csh",
                 {{".cshrc",
                   "set noclobber\nalias printf 'printf broken'\nalias echo 'echo aliased'\n"}},
                 true},
        ShellRow{"DashStock",
                 "/bin/dash",
                 {{".profile", stock(".profile")}},
                 false,
                 false,
                 nullptr,
                 false},
        ShellRow{"DashUserEnv",
                 "/bin/dash",
                 {{".profile", "export ENV=$HOME/.shrc\n"},
                  {".shrc", "PS1='dash$ '\nset -o noclobber -o nounset\n" +
                                std::string(kUserAliases) + "alias cd='cd -P'\n"}},
                 true,
                 false,
                 nullptr,
                 false},
        ShellRow{"ShIsDash", "/bin/sh", {}, false, false, nullptr, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct StatusHook {
    const char* shell;
    Files home_files;
};

class UserHooksSeeTheStatus : public ::testing::TestWithParam<StatusHook> {};

// The user's own prompt hook sees the status the command left, not ours.
TEST_P(UserHooksSeeTheStatus, AsTheCommandLeftIt) {
    const StatusHook& c = GetParam();
    if (access(c.shell, X_OK) != 0) GTEST_SKIP() << c.shell << " is not installed";
    Program p(c.shell, c.home_files);
    ASSERT_TRUE(at_prompt());
    const std::string marker = p.home().file("marker");
    for (const char* command : {"(exit 4)", "true", "false"}) ASSERT_TRUE(run({command}));
    ASSERT_TRUE(wait_for([&] { return lines_of(read_file(marker)) >= 4; })) << read_file(marker);
    std::string seen = read_file(marker);
    EXPECT_NE(seen.find("s=4\ns=0\ns=1\n"), std::string::npos) << seen;
}

INSTANTIATE_TEST_SUITE_P(
    Shells, UserHooksSeeTheStatus,
    ::testing::Values(
        StatusHook{"/bin/bash", {{".bash_profile", "PROMPT_COMMAND='echo s=$? >>~/marker'\n"}}},
        StatusHook{"/usr/bin/zsh", {{".zshrc", "precmd() { echo s=$? >>~/marker }\n"}}},
        StatusHook{"/bin/ksh", {{".kshrc", "function PS1.get { echo s=$? >>~/marker; }\n"}}},
        StatusHook{"/usr/bin/tcsh", {{".tcshrc", "alias precmd 'echo s=$status >>~/marker'\n"}}}),
    [](const auto& param_info) {
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

// bash is the user's login shell: its login files run, logout works and
// ~/.bash_logout runs at the end, and nothing of the hook shows.
TEST(ShellMarks, BashIsALoginShell) {
    Program p("/bin/bash",
              {{".bash_profile", "PS1='$ '\n"}, {".bash_logout", "echo bye >~/logged-out\n"}});
    ASSERT_TRUE(at_prompt());
    ASSERT_TRUE(run({"shopt -q login_shell"}));
    EXPECT_EQ(pane().commands().back().exit_status, 0);
    ASSERT_TRUE(run({"echo \"$HOME\""}));
    EXPECT_TRUE(p.screen_shows("\n" + p.home().path() + "\n"));
    EXPECT_EQ(pane().screen_text().find("plexa-shell"), std::string::npos) << pane().screen_text();
    pane().ttysw_input("logout\n");
    EXPECT_TRUE(wait_for([&] { return !pane().shell_running(); }));
    EXPECT_EQ(read_file(p.home().file("logged-out")), "bye\n");
}

// While a shell of its own has the terminal, the Cwd field is greyed as not
// followed, and a composed command is asked about: Cancel (the notice's last
// button) types nothing and the footer says why.
void cancelled_while_another_shell_has_it(Windows& w) {
    ASSERT_TRUE(plexa::pane_program_in_front(pane()));
    plexa::SetupTimer(500);
    headless().advance(500);
    EXPECT_FALSE(w.base.cwd.active());
    EXPECT_EQ(w.base.cwd.tip, plexa::kNotFollowed);
    size_t notices = headless().notices.size();
    w.base.command_line.set("echo into-inner");
    plexa::Command_text_line();
    ASSERT_EQ(headless().notices.size(), notices + 1);
    EXPECT_EQ(headless().notices.back().buttons, (std::vector<std::string>{"Type It", "Cancel"}));
    EXPECT_EQ(w.base.left_footer(), "Not at the tool's prompt");
    EXPECT_EQ(pane().input_waiting(), 0u);
}

// After exit, back at the tool's prompt: followed again, and a composed
// command goes without a question.
void followed_again_after_exit(Windows& w) {
    pane().ttysw_input("exit\n");
    ASSERT_TRUE(at_prompt());
    EXPECT_TRUE(w.base.cwd.active());
    EXPECT_EQ(w.base.cwd.tip, "");
    size_t notices = headless().notices.size();
    ASSERT_TRUE(send_field("echo outer"));
    EXPECT_EQ(headless().notices.size(), notices);
}

// A shell of its own inside ours (as su or ssh start): a composed command
// is not typed into it without asking, and the Cwd field shows that it no
// longer follows until the tool's shell has its prompt again.
TEST(ShellMarks, NotAtTheToolsPromptAsksFirst) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    Windows& w = p.w();
    ASSERT_TRUE(at_prompt());
    ASSERT_TRUE(p.status_file_has("C:" + p.startup().path()));
    ASSERT_TRUE(enter("PS1='inner> ' bash --norc --noprofile"));
    ASSERT_TRUE(wait_for([] { return pane().line_to_cursor() == "inner> "; }))
        << pane().screen_text();
    cancelled_while_another_shell_has_it(w);
    EXPECT_EQ(pane().line_to_cursor(), "inner> ");
    // Type It: the inner shell runs it.
    headless().answers.push_back(0);
    plexa::Command_text_line();
    EXPECT_TRUE(p.screen_shows("\ninto-inner\ninner>")) << pane().screen_text();
    // Return in the inner shell says nothing of prompts it does not know.
    hit_return();
    EXPECT_EQ(w.base.left_footer(), "");

    followed_again_after_exit(w);
    // The commands typed after the inner shell are captured again.
    for (const char* after : {"echo after-inner-1", "echo after-inner-2"}) {
        ASSERT_TRUE(run({after}));
        EXPECT_EQ(pane().commands().back().line, after);
        EXPECT_TRUE(in_history(after));
    }
}

struct NestedLogin {
    const char* name;
    // The command that starts the shell of its own; %c is the ssh client's
    // configuration.
    const char* command;
    const char* prompt_holds;  // a part of its prompt
    bool ssh;
};

class NestedLoginShell : public ::testing::TestWithParam<NestedLogin> {};

// A real login of another user (su) or over a real ssh to the loopback:
// composed commands are typed there only when the user says so, and the
// Cwd field is greyed while it has the terminal and follows again after
// exit.
TEST_P(NestedLoginShell, AsksAndGreysTheDirectoryUntilExit) {
    const NestedLogin& c = GetParam();
    std::unique_ptr<plexa_test::TestSshd> sshd;
    std::string command = c.command;
    if (c.ssh) {
        sshd = std::make_unique<plexa_test::TestSshd>();
        if (!sshd->ok()) GTEST_SKIP() << sshd->why();
        command.replace(command.find("%c"), 2, "'" + sshd->client_config() + "'");
    } else if (geteuid() != 0 || access("/bin/su", X_OK) != 0) {
        GTEST_SKIP() << "su to another user needs root (no password asked) and /bin/su";
    }
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    Windows& w = p.w();
    ASSERT_TRUE(at_prompt());
    ASSERT_TRUE(p.status_file_has("C:" + p.startup().path()));
    ASSERT_TRUE(enter(command));
    ASSERT_TRUE(wait_for([&] {
        const std::string line = pane().line_to_cursor();
        return line.find(c.prompt_holds) != std::string::npos && line.ends_with(" ");
    })) << pane().screen_text();
    cancelled_while_another_shell_has_it(w);
    // Type It: the other shell runs it.
    headless().answers.push_back(0);
    plexa::Command_text_line();
    EXPECT_TRUE(p.screen_shows("\ninto-inner\n")) << pane().screen_text();

    followed_again_after_exit(w);
    EXPECT_EQ(pane().commands().back().line, "echo outer");
}

INSTANTIATE_TEST_SUITE_P(
    Logins, NestedLoginShell,
    ::testing::Values(NestedLogin{"Su", "su -l -s /bin/bash nobody", "nobody@", false},
                      NestedLogin{"Ssh",
                                  "ssh -t -F %c plexa-test \"PS1='remote> ' exec bash --norc "
                                  "--noprofile -i\"",
                                  "remote> ", true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A shell without the hook (here a plain bash inside ours, as after ssh or
// su): the prompt and delimiter matching still captures.
TEST(ShellMarks, WithoutMarksTheDelimiterStillCaptures) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    Windows& w = p.w();
    ASSERT_TRUE(at_prompt());
    pane().ttysw_input("PS1='inner> ' exec bash --norc --noprofile\n");
    ASSERT_TRUE(wait_for([] { return pane().line_to_cursor() == "inner> "; }))
        << pane().screen_text();
    EXPECT_FALSE(pane().at_input_line());
    w.defaults.look_for_delimiter.set(1);
    w.defaults.prompt_delimiter.set(">");
    pane().ttysw_input("echo unmarked");
    ASSERT_TRUE(wait_for([] { return pane().line_to_cursor() == "inner> echo unmarked"; }));
    hit_return();
    EXPECT_EQ(w.history.list.size(), 1);
    EXPECT_EQ(w.history.list.text(0), "echo unmarked");
    EXPECT_EQ(w.defaults.last_command.value(), "echo unmarked");
}

}  // namespace
