// The whole program with a real shell in the terminal pane: keys delivered as
// the view delivers them, commands captured from the real screen, and what
// the handlers type checked by what the shell does with it.
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "command/base_tools.h"
#include "command/command_line.h"
#include "command/command_window.h"
#include "command/history.h"
#include "command/quit.h"
#include "command/user_commands.h"
#include "core/click.h"
#include "core/globals.h"
#include "support/program.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/user_buttons.h"

using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;
using ui::Key;
using ui::TermEvent;

namespace {

const std::vector<std::pair<std::string, std::string>> kBash = {{".bash_profile", "PS1='$ '\n"}};

TermEvent key(Key k, unsigned mods = 0, std::string text = {}) {
    TermEvent ev;
    ev.key = k;
    ev.mods = mods;
    ev.text = std::move(text);
    return ev;
}
TermEvent ctrl(char c) {
    return key(Key::None, ui::ModCtrl, std::string(1, c));
}
TermEvent middle_press() {
    TermEvent ev;
    ev.type = TermEvent::ButtonDown;
    ev.button = 2;
    return ev;
}

ui::TermPane& pane() {
    return W().base.term;
}

// Waits until the logical line up to the cursor is exactly line.
::testing::AssertionResult line_is(const std::string& line) {
    if (headless().wait_for([&] { return pane().line_to_cursor() == line; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "line \"" << pane().line_to_cursor() << "\", wanted \"" << line << "\"\nscreen:\n"
           << pane().screen_text();
}

// Lines the pane has passed so far: a new prompt makes it grow.
long lines_seen() {
    return pane().scrollback_lines() + pane().cursor_row();
}

// Return on a line, then the shell's next prompt (typeahead sent before it
// would be echoed ahead of the prompt).
::testing::AssertionResult returned(const std::string& prompt);

// A key press and its release, as the view sends them.
void hit(const TermEvent& down) {
    pane().deliver(down);
    TermEvent up = down;
    up.type = down.type == TermEvent::ButtonDown ? TermEvent::ButtonUp : TermEvent::KeyUp;
    pane().deliver(up);
}

// Types text into the shell and waits for its echo after the prompt.
::testing::AssertionResult typed(const std::string& prompt, const std::string& text) {
    pane().ttysw_input(text);
    return line_is(prompt + text);
}

::testing::AssertionResult returned(const std::string& prompt) {
    long before = lines_seen();
    hit(key(Key::Return));
    if (headless().wait_for(
            [&] { return lines_seen() > before && pane().line_to_cursor() == prompt; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no new prompt; screen:\n" << pane().screen_text();
}

// The shell has run the status hook typed at start-up and shows the prompt
// after it; what is typed from now on comes after the hook.
::testing::AssertionResult ready(Program& p, const std::string& prompt) {
    if (!p.status_file_has("P:" + prompt)) return ::testing::AssertionFailure() << "no hook";
    return line_is(prompt);
}

std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const auto& r : W().history.list.rows()) out.push_back(r.text);
    return out;
}

TEST(Terminal, ReturnCapturesAfterTheDelimiterInBash) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    w.defaults.look_for_delimiter.set(1);
    w.defaults.prompt_delimiter.set("$");
    ASSERT_TRUE(ready(p, "$ "));
    ASSERT_TRUE(typed("$ ", "echo cap''tured"));
    ASSERT_TRUE(returned("$ "));
    EXPECT_TRUE(p.screen_shows("\ncaptured\n"));
    EXPECT_EQ(rows(), std::vector<std::string>{"echo cap''tured"});
    EXPECT_EQ(w.history.position.value(), 1);
    EXPECT_EQ(w.defaults.last_command.value(), "echo cap''tured");
    EXPECT_EQ(read_file(p.home().file(".plexa-history")), "$PLEXA_HISTORY\necho cap''tured\n");
    // The release armed the status timer.
    EXPECT_TRUE(w.base.status_timer.pending());

    // Too short for the history, still the last command.
    ASSERT_TRUE(typed("$ ", "pwd"));
    ASSERT_TRUE(returned("$ "));
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(w.defaults.last_command.value(), "pwd");

    // Nothing after the prompt.
    ASSERT_TRUE(returned("$ "));
    EXPECT_EQ(w.base.left_footer(), "No command found");
    // "History List" off: nothing is captured.
    w.history_setup.history_list.set(1);
    ASSERT_TRUE(typed("$ ", "echo off"));
    ASSERT_TRUE(returned("$ "));
    EXPECT_TRUE(p.screen_shows("\noff\n"));
    EXPECT_EQ(w.defaults.last_command.value(), "pwd");
}

TEST(Terminal, ReturnCapturesAfterTheTcshPrompt) {
    if (access("/usr/bin/tcsh", X_OK) != 0) GTEST_SKIP() << "tcsh is not installed";
    Program p("/usr/bin/tcsh", {{".tcshrc", "set prompt='tcsh% '\n"}});
    Windows& w = p.w();
    ASSERT_TRUE(ready(p, "tcsh% "));
    headless().advance(1000);
    ASSERT_EQ(w.defaults.prompt.value(), "tcsh%");
    ASSERT_TRUE(typed("tcsh% ", "echo  two  blanks"));
    ASSERT_TRUE(returned("tcsh% "));
    EXPECT_TRUE(p.screen_shows("\ntwo blanks\n"));
    EXPECT_EQ(rows(), std::vector<std::string>{"echo  two  blanks"});
    EXPECT_EQ(w.defaults.last_command.value(), "echo  two  blanks");
}

TEST(Terminal, CtrlXMovesTheHalfTypedLine) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    w.defaults.look_for_delimiter.set(1);
    w.defaults.prompt_delimiter.set("$");
    ASSERT_TRUE(ready(p, "$ "));
    ASSERT_TRUE(typed("$ ", "make -j4 all"));
    hit(ctrl('x'));
    EXPECT_EQ(w.base.command_line.value(), "make -j4 all");
    // The shell dropped its line: nothing of it is left on the screen row.
    ASSERT_TRUE(line_is("$ "));
    EXPECT_EQ(pane().row_text(pane().cursor_row()), "$");

    // Into the Command Window below the base window instead.
    w.defaults.open_long_command_window.set(1);
    // (BaseWindow's "move" icon hides Window::move.)
    static_cast<ui::Window&>(w.base).move(30, 40);
    ASSERT_TRUE(typed("$ ", "echo long"));
    plexa::BaseWindowMoveButton();
    EXPECT_EQ(w.command_window.command.value(), "echo long");
    EXPECT_TRUE(w.command_window.shown());
    EXPECT_EQ(w.command_window.x(), 30);
    EXPECT_EQ(w.command_window.y(), 640);
    ASSERT_TRUE(line_is("$ "));

    // Copy with nothing typed sends nothing.
    plexa::CommandWindowCopy();
    EXPECT_EQ(w.command_window.left_footer(), "No command found");

    // With "History List" off Ctrl-X only clears the footer; the button still works.
    w.history_setup.history_list.set(1);
    w.base.set_left_footer("old");
    ASSERT_TRUE(typed("$ ", "kept"));
    hit(ctrl('x'));
    EXPECT_EQ(w.base.left_footer(), "");
    EXPECT_EQ(w.command_window.command.value(), "echo long");
    plexa::BaseWindowMoveButton();
    EXPECT_EQ(w.command_window.command.value(), "kept");
    ASSERT_TRUE(line_is("$ "));
}

// With editing disabled the arrows walk the history and the shell gets
// nothing: the marker typed afterwards appears right after the prompt.
TEST(Terminal, UpAndDownWalkTheHistoryWithEditingDisabled) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    w.defaults.command_line_editing.set(0);
    ASSERT_TRUE(ready(p, "$ "));
    hit(key(Key::Up));
    EXPECT_EQ(w.base.left_footer(), "History list is empty");
    for (const char* c : {"echo one", "echo two", "echo three"}) {
        w.base.command_line.set(c);
        plexa::Command_text_line();
    }
    ASSERT_TRUE(p.screen_shows("\nthree\n"));
    ASSERT_TRUE(line_is("$ "));
    const struct {
        TermEvent ev;
        const char* command;
        const char* footer;
        int bells;
    } steps[] = {
        {key(Key::Up), "echo three", "", 0},
        {ctrl('p'), "echo two", "", 0},
        {key(Key::Up), "echo one", "", 0},
        {key(Key::Up), "echo one", "At the top of history list", 1},
        {key(Key::Down), "echo two", "", 0},
        {ctrl('n'), "echo three", "", 0},
        {key(Key::Down), "echo three", "At the bottom of history list", 1},
    };
    for (const auto& s : steps) {
        int bells = headless().bells;
        hit(s.ev);
        EXPECT_EQ(w.base.command_line.value(), s.command);
        EXPECT_EQ(w.base.left_footer(), s.footer) << s.command;
        EXPECT_EQ(headless().bells - bells, s.bells) << s.command;
        EXPECT_EQ(w.history.list.first_selected(), -1);
    }
    EXPECT_TRUE(typed("$ ", "marker"));

    // The buttons do the same and choose the row in the list.
    plexa::BaseWindowScrollUp();
    EXPECT_EQ(w.base.command_line.value(), "echo two");
    EXPECT_EQ(w.history.list.first_selected(), 1);
}

// With editing enabled the keys become the shell's own editing characters
// (the arrows stay arrows, which both editing modes bind); the function keys
// and the middle button type the selection.
TEST(Terminal, KeyMapWithEditingEnabled) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    ASSERT_TRUE(ready(p, "$ "));
    const struct {
        const char* selection;
        std::vector<TermEvent> keys;
        const char* then_typed;
        const char* line;  // after the prompt
    } steps[] = {
        {"", {}, "abc", "abc"},
        {"", {key(Key::Left), key(Key::Left)}, "X", "aX"},  // up to the cursor
        {"", {ctrl('r')}, "Y", "aXbcY"},                    // Ctrl-R: end of line
        {"", {key(Key::Right), ctrl('u')}, "", ""},
        {"sel\nrest", {middle_press()}, "", "sel"},
        {"", {ctrl('w')}, "", ""},
        {"echo f6", {key(Key::F6)}, "", "echo f6"},
        {"", {ctrl('u'), key(Key::Up)}, "", "PS1='$ '"},  // Ctrl-P: the shell's history
        {"", {ctrl('u')}, "", ""},
    };
    // The shell's history gets a known last line.
    ASSERT_TRUE(typed("$ ", "PS1='$ '"));
    ASSERT_TRUE(returned("$ "));
    for (const auto& s : steps) {
        headless().set_selection(s.selection);
        for (const TermEvent& k : s.keys) hit(k);
        pane().ttysw_input(s.then_typed);
        ASSERT_TRUE(line_is(std::string("$ ") + s.line)) << s.then_typed;
    }

    // F1 runs the selection's first line.
    headless().set_selection("echo f1-ran\nnot this");
    hit(key(Key::F1));
    EXPECT_TRUE(p.screen_shows("\nf1-ran\n"));
    headless().set_selection("");
    for (Key k : {Key::F1, Key::F2, Key::F3, Key::F5, Key::F6}) {
        w.base.clear_footer();
        hit(key(k));
        EXPECT_EQ(w.base.left_footer(), "No selection made");
    }
    hit(ctrl('o'));
    EXPECT_EQ(w.base.left_footer(), "No selection");
    // (The command typed above is the last one: the prompt marks found it.)
    w.defaults.last_command.set("");
    hit(ctrl('l'));
    EXPECT_EQ(w.base.left_footer(), "No command saved");
    w.defaults.last_command.set("make");
    hit(ctrl('l'));
    EXPECT_EQ(w.base.command_line.value(), "make");
    hit(ctrl('s'));
    EXPECT_EQ(w.base.right_footer(), "Screen is locked. Use ^Q to unlock.");
    hit(ctrl('q'));
    EXPECT_EQ(w.base.right_footer(), "");
    ASSERT_TRUE(line_is("$ "));
    EXPECT_TRUE(typed("$ ", "marker"));
}

// F7, F8 and F9 type the Function Keys window's commands, with the place
// holders of the user buttons.
TEST(Terminal, FunctionKeysSevenToNineTypeTheirCommands) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    ASSERT_TRUE(ready(p, "$ "));
    w.function_keys.keys[0].set("echo f7-$$$");
    w.function_keys.keys[1].set("echo f8-ran");
    headless().set_selection("sel\nrest");
    hit(key(Key::F7));
    EXPECT_TRUE(p.screen_shows("\nf7-sel\n"));
    hit(key(Key::F8));
    EXPECT_TRUE(p.screen_shows("\nf8-ran\n"));
    hit(key(Key::F9));
    EXPECT_EQ(w.base.left_footer(), "F9 command not defined: Setup > Function Keys");
    ASSERT_TRUE(line_is("$ "));
}

// A full-screen application that switched to the alternate screen or asked
// for cursor keys mode gets every key as typed: no remapped arrows, no
// history walk, no tool key typing into it. A program in the real shell
// puts the pty in raw mode, sets the mode and keeps the bytes it reads.
TEST(Terminal, FullScreenApplicationsGetTheirKeysUnchanged) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    ASSERT_TRUE(ready(p, "$ "));
    const std::vector<TermEvent> arrows = {key(Key::Up), key(Key::Down), key(Key::Left),
                                           key(Key::Right), ctrl('r')};
    std::vector<TermEvent> all = arrows;
    for (const TermEvent& k :
         {key(Key::F4), ctrl('o'), ctrl('l'), ctrl('x'), middle_press(), key(Key::Return)})
        all.push_back(k);
    const std::string tool_keys = "\033OS\x0f\x0c\x18sel\r";
    const struct {
        const char* what;
        const char* mode;  // printf's form
        const char* mode_off;
        bool editing;
        std::vector<TermEvent> keys;
        std::string bytes;
    } cases[] = {
        {"the shell's line", "", "", true, arrows, "\033[A\033[B\033[D\033[C\x05"},
        {"cursor keys mode", "\\033[?1h", "\\033[?1l", true, all,
         "\033OA\033OB\033OD\033OC\x12" + tool_keys},
        {"alternate screen", "\\033[?1049h", "\\033[?1049l", true, all,
         "\033[A\033[B\033[D\033[C\x12" + tool_keys},
        {"alternate screen, editing off",
         "\\033[?1049h",
         "\\033[?1049l",
         false,
         {key(Key::Up), key(Key::Down), ctrl('p')},
         "\033[A\033[B\x10"},
    };
    const std::string out = p.home().path() + "/keys";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.defaults.command_line_editing.set(c.editing ? 1 : 0);
        headless().set_selection("sel");
        std::remove(out.c_str());
        pane().clear_display();  // no "ready" of the case before
        pane().ttysw_input(std::string("stty raw -echo; printf '") + c.mode +
                           "ready\\r\\n'; head -c " + std::to_string(c.bytes.size()) + " >" + out +
                           "; printf '" + c.mode_off + "'; stty sane\r");
        ASSERT_TRUE(headless().wait_for([] {
            for (int r = 0; r < pane().rows(); ++r)
                if (pane().row_text(r) == "ready") return true;
            return false;
        })) << pane().screen_text();
        for (const TermEvent& k : c.keys) hit(k);
        EXPECT_TRUE(headless().wait_for([&] { return read_file(out).size() >= c.bytes.size(); }));
        EXPECT_EQ(read_file(out), c.bytes);
        ASSERT_TRUE(line_is("$ "));
    }
}

// A selected file name holding a blank reaches the editor as one argument.
TEST(Terminal, EditorGetsTheSelectedFileAsOneWord) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    w.text_editor.text_editor.set(6);
    ASSERT_TRUE(ready(p, "$ "));
    headless().set_selection("my file.txt\nsecond line");
    plexa::Start_edit_file();
    EXPECT_EQ(w.base.left_footer(), "User editor not specified");
    w.text_editor.user_editor.set("printf '[%s]\\n'");
    plexa::Start_edit_file();
    EXPECT_TRUE(p.screen_shows("[my file.txt]"));
    // Neither arms the status timer.
    headless().advance(5000);
    headless().set_selection("other  file");
    hit(key(Key::F3));
    EXPECT_TRUE(p.screen_shows("[other  file]"));
    EXPECT_FALSE(w.base.status_timer.pending());
}

// Commands from the user buttons, the command list, the history menu and the
// Command Window reach the shell as composed.
TEST(Terminal, ReadyMadeCommandsReachTheShell) {
    Program p("/bin/bash", kBash);
    Windows& w = p.w();
    ASSERT_TRUE(ready(p, "$ "));

    w.user_buttons.commands[0].set("echo 'btn-$$$ $$$'");
    headless().set_selection("one");
    w.base.user_buttons[0].press();
    EXPECT_TRUE(p.screen_shows("\nbtn-one $$$\n"));

    ui::List& list = w.command_list.list;
    list.insert(-1, "echo list-%%% /* note */ @@@");
    w.command_list.text.set("ran");
    w.base.cwd.set("/a dir");
    plexa::ClickEvent first{true, 5000, 0, 10, 10}, second{true, 5000, 200000, 11, 11};
    plexa::Command_scrolling_list(0, first);
    EXPECT_EQ(w.base.command_line.value(), "echo list-ran            '/a dir'");
    plexa::Command_scrolling_list(0, second);
    EXPECT_TRUE(p.screen_shows("\nlist-ran /a dir\n"));
    EXPECT_EQ(w.base.command_line.value(), "");

    // The history menu executes by default.
    w.history.list.insert(-1, "echo from-menu");
    ASSERT_TRUE(plexa::rebuild_history_menu());
    w.base.history.menu()->choose(1);
    EXPECT_TRUE(p.screen_shows("\nfrom-menu\n"));

    // "Run" sends without recording; Return in "C:" records.
    CommandWindow& cw = w.command_window;
    int rows_before = w.history.list.size();
    cw.command.set("echo run-only");
    cw.run.press();
    EXPECT_TRUE(p.screen_shows("\nrun-only\n"));
    EXPECT_EQ(w.history.list.size(), rows_before);
    EXPECT_NE(w.defaults.last_command.value(), "echo run-only");
    cw.command.set("echo via-return");
    cw.command.notify(cw.command);
    EXPECT_TRUE(p.screen_shows("\nvia-return\n"));
    EXPECT_EQ(w.defaults.last_command.value(), "echo via-return");
    EXPECT_EQ(w.history.list.text(w.history.list.size() - 1), "echo via-return");

    // "Remove" sends the text as typed: the blank makes two words.
    p.startup().write("a", "");
    p.startup().write("b", "");
    cw.command.set("a b");
    cw.remove.press();
    EXPECT_TRUE(headless().wait_for([&] {
        return !plexa_test::file_exists(p.startup().file("a")) &&
               !plexa_test::file_exists(p.startup().file("b"));
    }));
}

TEST(Terminal, HistoryAcrossRestarts) {
    std::string saved;
    {
        Program p("/bin/bash", kBash);
        EXPECT_NE(p.board().find("History file not found\n"), std::string::npos);
        EXPECT_NE(p.board().find("Couldn't generate history menu\n"), std::string::npos);
        EXPECT_EQ(p.w().base.history.menu(), nullptr);
        p.w().history_setup.save_to_file.set(1);
        for (const char* c : {"echo first", "echo second"}) {
            p.w().base.command_line.set(c);
            plexa::Command_text_line();
        }
        EXPECT_FALSE(plexa_test::file_exists(p.home().file(".plexa-history")));
        plexa::quit_cleanup();
        saved = read_file(p.home().file(".plexa-history"));
    }
    EXPECT_EQ(saved, "$PLEXA_HISTORY\necho first\necho second\n");

    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}, {".plexa-history", saved}});
    EXPECT_EQ(p.board().find("History file"), std::string::npos);
    EXPECT_EQ(rows(), (std::vector<std::string>{"echo first", "echo second"}));
    EXPECT_EQ(p.w().history.position.value(), 2);
    EXPECT_EQ(p.w().history_setup.file_loaded.value(), p.home().file(".plexa-history"));
    ASSERT_NE(p.w().base.history.menu(), nullptr);
    EXPECT_EQ(p.w().base.history.menu()->items.size(), 3u);
    EXPECT_EQ(plexa::history_menu_set, 1);

    // The status hook typed again.
    p.w().base.set_alias.press();
    EXPECT_EQ(p.w().environment.precmd.value(), "");
    p.w().status_display.status_file.set("");
    p.w().base.set_alias.press();
    EXPECT_EQ(p.w().base.left_footer(), "Plexa status file not defined");
}

}  // namespace
