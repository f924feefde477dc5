// The terminal pane with real programs in a real pty: a login bash in a
// temporary HOME, and cat -vT on a raw tty to see the bytes keys become.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "term/emulator.h"
#include "term/pty.h"
#include "ui/services.h"
#include "ui/termpane.h"

namespace {

bool wait_for(const std::function<bool()>& pred) {
    return plexa_test::headless().wait_for(pred, 20000);
}

bool shows(const ui::TermPane& pane, const std::string& row) {
    for (int r = 0; r < pane.rows(); ++r)
        if (pane.row_text(r) == row) return true;
    return false;
}

bool gone(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

ui::TermEvent key(ui::Key k, unsigned mods = 0, std::string text = {}) {
    ui::TermEvent ev;
    ev.type = ui::TermEvent::KeyDown;
    ev.key = k;
    ev.mods = mods;
    ev.text = std::move(text);
    return ev;
}

// A login bash reads the profile files, which set PS1 whatever the
// environment says, so the prompt is written into the temporary ones.
class TermShell : public ::testing::Test {
protected:
    void SetUp() override {
        home.write(".bash_profile", "PS1='$ '\nunset PROMPT_COMMAND\n");
        home.write(".bashrc", "");
        const char* h = std::getenv("HOME");
        old_home = h ? h : "";
        setenv("HOME", home.path().c_str(), 1);
    }
    void TearDown() override { setenv("HOME", old_home.c_str(), 1); }

    void start(ui::TermPane& pane) {
        ASSERT_TRUE(pane.start_shell("/bin/bash"));
        ASSERT_TRUE(wait_for([&] { return pane.line_to_cursor() == "$ "; })) << pane.screen_text();
    }

    plexa_test::TempDir home;
    std::string old_home;
};

TEST_F(TermShell, TypedCommandRunsAndTheLogicalLineSpansWrappedRows) {
    ui::TermPane pane(24, 40);
    start(pane);
    pane.ttysw_input("echo hi\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "hi") && pane.line_to_cursor() == "$ "; }))
        << pane.screen_text();

    // Lines that end short of, at and past the right edge (40 columns).
    for (int len : {38, 40, 41, 80, 67}) {
        SCOPED_TRACE(len);
        std::string typed = "echo " + std::string(static_cast<size_t>(len - 7), 'x');
        pane.ttysw_input("\x15");  // Ctrl-U: readline drops the line
        ASSERT_TRUE(wait_for([&] { return pane.line_to_cursor() == "$ "; })) << pane.screen_text();
        pane.ttysw_input(typed);
        ASSERT_TRUE(wait_for([&] { return pane.line_to_cursor() == "$ " + typed; }))
            << pane.screen_text();
    }
    std::string typed = "echo " + std::string(60, 'x');

    // The middle button types the primary selection at the cursor.
    ui::set_selection(" yz");
    ui::TermEvent mid;
    mid.type = ui::TermEvent::ButtonDown;
    mid.button = 2;
    pane.deliver(mid);
    ASSERT_TRUE(wait_for([&] { return pane.line_to_cursor() == "$ " + typed + " yz"; }))
        << pane.screen_text();
}

// clear(1) empties the scrollback too: a view scrolled back comes to the
// live screen and a selection of the lines it dropped is gone.
TEST_F(TermShell, ClearEmptiesTheScrollback) {
    ui::TermPane pane(10, 40);
    start(pane);
    pane.ttysw_input("seq 40\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "40") && pane.line_to_cursor() == "$ "; }))
        << pane.screen_text();
    ASSERT_GT(pane.scrollback_lines(), 20);
    pane.scroll_view(5);
    ui::TermEvent press;
    press.type = ui::TermEvent::ButtonDown;
    press.button = 1;
    ui::TermEvent drag = press;
    drag.type = ui::TermEvent::Motion;
    drag.col = 2;
    ui::TermEvent release = drag;
    release.type = ui::TermEvent::ButtonUp;
    for (const ui::TermEvent& ev : {press, drag, release}) pane.deliver(ev);
    ASSERT_FALSE(pane.selected_text().empty());

    pane.ttysw_input("clear\n");
    ASSERT_TRUE(wait_for([&] { return pane.cursor_row() == 0 && pane.line_to_cursor() == "$ "; }))
        << pane.screen_text();
    EXPECT_EQ(pane.scrollback_lines(), 0);
    EXPECT_EQ(pane.scroll_offset(), 0);
    EXPECT_EQ(pane.selected_text(), "");
}

// Typed UTF-8 reaches the shell whole: its line editor reads it as text, and
// so does a read on the cooked tty, where an erase takes back the whole last
// character, not its last byte.
TEST_F(TermShell, TypedUtf8ReachesTheShellAndAnEraseTakesAWholeCharacter) {
    ui::TermPane pane(10, 60);
    start(pane);
    const std::string word = "caf\xc3\xa9-\xc3\xbc-\xc3\xb1-\xe4\xb8\xad";
    for (char c : "echo " + word + "\n") pane.deliver(key(ui::Key::None, 0, std::string(1, c)));
    ASSERT_TRUE(wait_for([&] { return shows(pane, word) && pane.line_to_cursor() == "$ "; }))
        << pane.screen_text();
    pane.ttysw_input("read v; echo \"[$v]\"\n");
    ASSERT_TRUE(wait_for([&] {
        termios modes;
        bool in_front = false;
        return pane.line_state(modes, in_front) && (modes.c_lflag & ICANON);
    }));
    pane.ttysw_input("ab\xc3\xa9\x7f\xe4\xb8\xad\x7f\xc3\xbc\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "[ab\xc3\xbc]"); })) << pane.screen_text();
}

TEST_F(TermShell, ResizeReachesTheTty) {
    ui::TermPane pane(24, 80);
    start(pane);
    pane.resize(20, 50);
    pane.ttysw_input("stty size\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "20 50"); })) << pane.screen_text();
    pane.resize(15, 70);
    pane.ttysw_input("stty size\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "15 70"); })) << pane.screen_text();
}

TEST_F(TermShell, ShellExitShowsTheMessageAndAKeyStartsANewShell) {
    pid_t second = -1;
    {
        ui::TermPane pane(24, 80);
        start(pane);
        pid_t first = pane.shell_pid();
        pane.ttysw_input("exit\n");
        ASSERT_TRUE(wait_for([&] {
            return !pane.shell_running() &&
                   shows(pane, "[Shell exited. Press a key to start a new shell.]");
        })) << pane.screen_text();
        EXPECT_TRUE(gone(first));  // reaped: no zombie left

        // The key starts the shell and is not typed into it.
        pane.deliver(key(ui::Key::None, 0, "q"));
        ASSERT_TRUE(pane.shell_running());
        second = pane.shell_pid();
        EXPECT_NE(second, first);
        ASSERT_TRUE(wait_for([&] { return pane.line_to_cursor() == "$ "; })) << pane.screen_text();
        EXPECT_EQ(pane.shell_path(), "/bin/bash");
    }
    EXPECT_TRUE(gone(second));  // the pane's end hung up and reaped it
}

TEST_F(TermShell, TheShellInheritsNoOtherDescriptor) {
    int fd = open("/dev/null", O_RDONLY);  // no close-on-exec
    ASSERT_GE(fd, 0);
    ASSERT_EQ(dup2(fd, 57), 57);
    close(fd);
    ui::TermPane pane(24, 80);
    start(pane);
    pane.ttysw_input("[ -e /proc/$$/fd/57 ] && echo LEAK || echo CLEAN\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "CLEAN") || shows(pane, "LEAK"); }))
        << pane.screen_text();
    EXPECT_TRUE(shows(pane, "CLEAN"));
    close(57);
}

// The shell leads a session of its own whose controlling terminal is the
// pty, at the pane's size from its first line, with job control: ^C stops
// the job in front, not the shell.
TEST_F(TermShell, ThePtyIsTheShellsControllingTerminal) {
    ui::TermPane pane(21, 67);
    start(pane);
    pane.ttysw_input("stty size; [ \"$(ps -o sid= -p $$)\" -eq $$ ] && echo LEADER >/dev/tty\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "LEADER"); })) << pane.screen_text();
    EXPECT_TRUE(shows(pane, "21 67"));
    pane.ttysw_input("sleep 60; echo AFTER\n");
    auto shell_in_front = [&] {
        termios modes;
        bool in_front = false;
        return pane.line_state(modes, in_front) && in_front;
    };
    ASSERT_TRUE(wait_for([&] { return !shell_in_front(); }));
    // A ^C that comes while the job is still between its fork and its exec
    // is caught by the shell's handler the job still has: it is sent again
    // until the shell is back in front.
    bool back = false;
    for (int i = 0; i < 40 && !back; ++i) {
        pane.ttysw_input("\003");
        back = plexa_test::headless().wait_for(shell_in_front, 500);
    }
    ASSERT_TRUE(back) << pane.screen_text();
    pane.ttysw_input("echo BACK\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "BACK"); })) << pane.screen_text();
    EXPECT_FALSE(shows(pane, "AFTER"));
}

// A program that cannot be run says so in the pane, as its own output, and
// ends as a command that was not found.
TEST(TermProgram, AProgramThatCannotRunSaysWhyAndEndsWith127) {
    plexa_test::TempDir dir;
    dir.write("plain", "not a program\n");
    chmod(dir.file("plain").c_str(), 0644);
    struct Case {
        std::string path, shown;
    };
    // Started by the pane, or in a pty of its own that the pane takes (as
    // "plexa -e" starts its command before the window exists).
    for (bool adopted : {false, true})
        for (const Case& c : std::vector<Case>{
                 {dir.file("missing"), "No such file or directory"},
                 {dir.file("plain"), "Permission denied"},
             }) {
            SCOPED_TRACE(adopted ? "adopted" : "started");
            ui::TermPane pane(5, 120);
            int status = -2;
            pane.on_ended = [&](int s) { status = s; };
            if (adopted) {
                term::Pty pty;
                ASSERT_TRUE(pty.start_program({c.path, "arg"}, 5, 120, nullptr));
                ASSERT_TRUE(pane.adopt_program(std::move(pty), c.path));
            } else {
                ASSERT_TRUE(pane.start_program({c.path, "arg"}));
            }
            ASSERT_TRUE(wait_for([&] { return status != -2; })) << pane.screen_text();
            EXPECT_TRUE(shows(pane, "plexa: cannot run " + c.path + ": " + c.shown))
                << pane.screen_text();
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 127);
        }
}

// A program sees the terminal it was told of (an inherited COLORTERM is
// replaced), asks the pane for its size and reads the answer, and sets the
// title and the primary selection; the pane hears of both.
TEST(TermProgram, TheProgramIsToldItsTerminalAndHearsItsReplies) {
    const char* had = std::getenv("COLORTERM");
    const std::string was = had ? had : "";
    setenv("COLORTERM", "no", 1);
    ui::TermPane pane(5, 60);
    std::vector<std::string> titles;
    pane.on_title = [&](const std::string& t) { titles.push_back(t); };
    int status = -2;
    pane.on_ended = [&](int s) { status = s; };
    ASSERT_TRUE(pane.start_program(
        {"/bin/bash", "-c",
         "stty raw -echo; printf '%s %s\\r\\n' \"$TERM\" \"$COLORTERM\"\n"
         "printf '\\033[18t'; IFS= read -rsd t r; printf 'size %s\\r\\n' \"${r:2}\"\n"
         "printf '\\033]2;the title\\007\\033]52;p;c2VsZWN0ZWQ=\\007done\\r\\n'\n"}));
    if (had)
        setenv("COLORTERM", was.c_str(), 1);
    else
        unsetenv("COLORTERM");
    ASSERT_TRUE(wait_for([&] { return status != -2; })) << pane.screen_text();
    EXPECT_EQ(pane.row_text(0), "xterm-256color truecolor");
    EXPECT_EQ(pane.row_text(1), "size 8;5;60");
    EXPECT_EQ(pane.row_text(2), "done");
    EXPECT_EQ(pane.title(), "the title");
    EXPECT_EQ(titles, std::vector<std::string>{"the title"});
    EXPECT_EQ(ui::selection(), "selected");
}

// A script of the test's own as the pane's shell.
void start_script(ui::TermPane& pane, const plexa_test::TempDir& dir, const std::string& script) {
    dir.write("script", "#!/bin/bash\n" + script);
    chmod(dir.file("script").c_str(), 0755);
    ASSERT_TRUE(pane.start_shell(dir.file("script")));
}

// An application that floods device-attribute queries and never reads its
// input: the replies that wait for the pty stay bounded, the program keeps
// its memory, and what the user types still goes in the queue.
TEST(TermReplies, AnApplicationThatNeverReadsLosesRepliesNotMemory) {
    plexa_test::TempDir dir;
    ui::TermPane pane(5, 40);
    start_script(pane, dir,
                 "stty -echo -icanon\n"
                 "for i in $(seq 2000); do printf '\\033[c%.0s' {1..100}; done\n"
                 "printf 'asked\\r\\n'\nexec sleep 60\n");
    ASSERT_TRUE(wait_for([&] { return shows(pane, "asked"); })) << pane.screen_text();
    EXPECT_LE(pane.input_waiting(), 4096u);
    size_t before = pane.input_waiting();
    pane.ttysw_input(std::string(5000, 'k'));
    EXPECT_EQ(pane.input_waiting(), before + 5000);
}

// Output after pauses of every length (handed on at once, or after a
// moment of quiet) and in a flood (handed on by the batch): every byte
// arrives, in order, and a key's echo after the flood too.
TEST(TermReading, OutputInPausesAndFloodsArrivesWholeAndInOrder) {
    plexa_test::TempDir dir;
    ui::TermPane pane(4, 200);
    start_script(pane, dir,
                 "stty -icanon\n"
                 "burst() { for i in $(seq $1 $2); do printf '%d ' $i\n"
                 "  case $((i % 4)) in 0) sleep 0.01;; 2) sleep 0.002;; esac; done; }\n"
                 "burst 0 39; printf 'one\\r\\n'; read -n 1 k\n"
                 "head -c 300000 /dev/zero | tr '\\0' x; printf '\\r\\n'\n"
                 "burst 40 79; printf 'two\\r\\n'; exec cat\n");
    std::string first, second;
    for (int i = 0; i < 40; ++i) first += std::to_string(i) + " ";
    for (int i = 40; i < 80; ++i) second += std::to_string(i) + " ";
    ASSERT_TRUE(wait_for([&] { return shows(pane, first + "one"); })) << pane.screen_text();
    pane.ttysw_input("g");
    ASSERT_TRUE(wait_for([&] { return shows(pane, second + "two"); })) << pane.screen_text();
    EXPECT_EQ(pane.row_text(pane.rows() - 4), std::string(200, 'x'));
    pane.ttysw_input("q");  // the tty's echo, then cat's copy
    ASSERT_TRUE(wait_for([&] { return pane.line_to_cursor() == "qq"; })) << pane.screen_text();
}

// Floods longer than one wake-up of the event thread can read, each after
// a quiet spell (so that the pty is read on the event thread between them):
// every line arrives once and in order, the lines after each flood too,
// and what a key brings after the last.
TEST(TermReading, FloodsBetweenQuietSpellsArriveWholeAndInOrder) {
    plexa_test::TempDir dir;
    ui::TermPane pane(3, 40);
    start_script(
        pane, dir,
        "stty -icanon -echo\n"
        "for n in 1 2 3; do seq 1 200000; sleep 0.1; printf 'after %d\\n' $n; read -n 1 k; done\n"
        "exec cat\n");
    for (int n = 1; n <= 3; ++n) {
        const std::string after = "after " + std::to_string(n);
        ASSERT_TRUE(wait_for([&] { return shows(pane, after); })) << n << pane.screen_text();
        EXPECT_EQ(pane.emulator().grid().pushed(), 200001L * n - 2) << n;
        EXPECT_EQ(pane.row_text(0), "200000") << n;
        plexa_test::headless().advance(1000);  // a quiet second: the pty read as before
        pane.ttysw_input("g");                 // the next flood
    }
    pane.ttysw_input("q");  // cat's copy
    ASSERT_TRUE(wait_for([&] { return pane.line_to_cursor() == "q"; })) << pane.screen_text();
}

// cat -vT on a raw tty as the pane's shell: every byte the pane writes to
// the pty comes back visible.
void start_cat(ui::TermPane& pane, const plexa_test::TempDir& dir) {
    dir.write("cat-v", "#!/bin/sh\nstty raw -echo\nprintf 'ready\\r\\n'\nexec cat -vT\n");
    chmod(dir.file("cat-v").c_str(), 0755);
    ASSERT_TRUE(pane.start_shell(dir.file("cat-v")));
    ASSERT_TRUE(wait_for([&] { return pane.row_text(0) == "ready"; })) << pane.screen_text();
}

// ttysw_output is display only: queries in what it shows are answered to
// nobody. A reply would appear before the marker typed after the queries.
TEST(TermSafety, ShownTextNeverAnswersTheShell) {
    plexa_test::TempDir dir;
    ui::TermPane pane(5, 60);
    ASSERT_NO_FATAL_FAILURE(start_cat(pane, dir));
    pane.clear_display();
    pane.ttysw_output("\033[6n\033[c\033[5n\033[>c\033P$qm\033\\");
    pane.ttysw_input("end");
    ASSERT_TRUE(wait_for([&] { return pane.screen_text().find("end") != std::string::npos; }))
        << pane.screen_text();
    EXPECT_EQ(pane.row_text(0), "end");
}

// --- keys ------------------------------------------------------------------

struct KeyCase {
    const char* what;
    std::string modes;  // shown first, as an application would set them
    ui::TermEvent ev;
    std::string seen;  // what cat -vT prints for the bytes
};

ui::TermEvent middle_button() {
    ui::TermEvent ev;
    ev.type = ui::TermEvent::ButtonDown;
    ev.button = 2;
    return ev;
}

TEST(TermKeys, KeysBecomeXtermBytes) {
    using ui::Key;
    plexa_test::TempDir dir;
    ui::TermPane pane(5, 60);
    ASSERT_NO_FATAL_FAILURE(start_cat(pane, dir));

    const std::vector<KeyCase> cases = {
        {"arrow", "", key(Key::Up), "^[[A"},
        {"arrow in cursor keys mode", "\033[?1h", key(Key::Up), "^[OA"},
        {"home in cursor keys mode", "\033[?1h", key(Key::Home), "^[OH"},
        {"arrow back in normal mode", "\033[?1l", key(Key::Left), "^[[D"},
        {"ctrl arrow", "", key(Key::Up, ui::ModCtrl), "^[[1;5A"},
        {"ctrl letter", "", key(Key::None, ui::ModCtrl, "c"), "^C"},
        {"ctrl bracket", "", key(Key::None, ui::ModCtrl, "["), "^["},
        {"ctrl space", "", key(Key::None, ui::ModCtrl, " "), "^@"},
        {"alt letter", "", key(Key::None, ui::ModAlt, "x"), "^[x"},
        {"text", "", key(Key::None, 0, "\xc3\xa9"), "M-CM-)"},
        {"backspace", "", key(Key::BackSpace), "^?"},
        {"return", "", key(Key::Return), "^M"},
        {"tab", "", key(Key::Tab), "^I"},
        {"back tab", "", key(Key::Tab, ui::ModShift), "^[[Z"},
        {"escape", "", key(Key::Escape), "^["},
        {"F1", "", key(Key::F1), "^[OP"},
        {"F5", "", key(Key::F5), "^[[15~"},
        {"F12", "", key(Key::F12), "^[[24~"},
        {"home", "", key(Key::Home), "^[[H"},
        {"end", "", key(Key::End), "^[[F"},
        {"insert", "", key(Key::Insert), "^[[2~"},
        {"delete", "", key(Key::Delete), "^[[3~"},
        {"page up", "", key(Key::PageUp), "^[[5~"},
        {"page down", "", key(Key::PageDown), "^[[6~"},
        {"paste", "", middle_button(), "x^My"},
        // Bracketed: the text cannot close the bracket itself.
        {"bracketed paste", "\033[?2004h", middle_button(), "^[[200~a^Mbc^[[201~"},
        // The keyboard modes an editor asks for: Ctrl-I is not Tab.
        {"ctrl i, modifyOtherKeys 2", "\033[>4;2m", key(Key::None, ui::ModCtrl, "i"),
         "^[[27;5;105~"},
        {"ctrl tab, modifyOtherKeys 1", "\033[>4;1m", key(Key::Tab, ui::ModCtrl), "^[[27;5;9~"},
        {"ctrl i, disambiguated", "\033[>1u", key(Key::None, ui::ModCtrl, "i"), "^[[105;5u"},
        {"escape, disambiguated", "\033[>1u", key(Key::Escape), "^[[27u"},
        {"tab, disambiguated", "\033[>1u", key(Key::Tab), "^I"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui::set_selection(c.modes == "\033[?2004h" ? "a\nb\033[201~c" : "x\ny");
        pane.clear_display();
        pane.ttysw_output(c.modes);
        pane.deliver(c.ev);
        EXPECT_TRUE(wait_for([&] { return pane.row_text(0) == c.seen; })) << pane.row_text(0);
        pane.ttysw_output("\033[?2004l\033[>4m\033[<u");
    }
    // Focus events reach an application that asked for them, and only then.
    pane.clear_display();
    pane.focus_changed(true);
    pane.deliver(key(Key::None, 0, "x"));
    EXPECT_TRUE(wait_for([&] { return pane.row_text(0) == "x"; })) << pane.row_text(0);
    pane.clear_display();
    pane.ttysw_output("\033[?1004h");
    pane.focus_changed(false);
    pane.focus_changed(true);
    EXPECT_TRUE(wait_for([&] { return pane.row_text(0) == "^[[O^[[I"; })) << pane.row_text(0);
}

// The terminal's own copy and paste keys act before any binding (an
// interposed handler that passes nothing on), also while a full-screen
// application has the keyboard, and never reach the program: only the
// pasted text does.
TEST(TermKeys, CopyAndPasteKeysUseTheClipboardAndThePrimarySelection) {
    using ui::Key;
    plexa_test::TempDir dir;
    ui::TermPane pane(5, 60);
    ASSERT_NO_FATAL_FAILURE(start_cat(pane, dir));
    int passed = 0;
    pane.interpose([&](ui::TermPane&, const ui::TermEvent&) { ++passed; });
    struct Case {
        const char* what;
        std::string modes;
        ui::TermEvent ev;
        std::string seen;       // what the program got, then the marker
        std::string clipboard;  // afterwards
    };
    const std::vector<Case> cases = {
        {"ctrl-shift-v pastes the clipboard", "", key(Key::None, ui::ModCtrl | ui::ModShift, "v"),
         "c^Md|", "c\nd"},
        {"ctrl-shift-v bracketed", "\033[?2004h", key(Key::None, ui::ModCtrl | ui::ModShift, "V"),
         "^[[200~c^Md^[[201~|", "c\nd"},
        {"shift-insert pastes the primary selection", "\033[?1049h", key(Key::Insert, ui::ModShift),
         "p|", "c\nd"},
        {"ctrl-shift-c copies the selection, nothing is typed", "\033[?1h",
         key(Key::None, ui::ModCtrl | ui::ModShift, "c"), "|", "word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::set_clipboard("c\nd");
        ui::set_selection("p");
        pane.clear_display();
        pane.ttysw_output("word\r\n");
        ui::TermEvent click;
        click.type = ui::TermEvent::ButtonDown;
        click.button = 1;
        click.clicks = 2;
        click.col = 1;
        pane.default_event(click);
        click.type = ui::TermEvent::ButtonUp;
        pane.default_event(click);
        ASSERT_EQ(pane.selected_text(), "word");
        ui::set_selection("p");
        pane.ttysw_output(c.modes);
        pane.deliver(c.ev);
        pane.ttysw_input("|");
        EXPECT_TRUE(wait_for([&] { return pane.row_text(1) == c.seen; })) << pane.screen_text();
        EXPECT_EQ(ui::clipboard(), c.clipboard);
        pane.ttysw_output("\033[?2004l\033[?1l\033[?1049l");
    }
    EXPECT_EQ(passed, 0);
    // Plain Ctrl-C and Ctrl-V stay the program's keys.
    pane.interpose(nullptr);
    pane.clear_display();
    pane.ttysw_output("\r\n");
    pane.deliver(key(Key::None, ui::ModCtrl, "c"));
    pane.deliver(key(Key::None, ui::ModCtrl, "v"));
    EXPECT_TRUE(wait_for([&] { return pane.row_text(1) == "^C^V"; })) << pane.screen_text();
}

}  // namespace
