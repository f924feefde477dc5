#include "core/shell_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "core/pane_text.h"
#include "desktop/desktop.h"
#include "term/emulator.h"
#include "text/line_keys.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/services.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

// Another process group than the shell's reads the pane's terminal, and
// not one the shell runs for its prompt.
bool other_group_in_front(const ui::TermPane& pane) {
    if (pane.prompt_coming()) return false;
    termios modes{};
    bool shell_in_front = true;
    return pane.line_state(modes, shell_in_front) && !shell_in_front;
}

// A command is never typed onto what the user has on the shell's input
// line: the user chooses what becomes of that text. False for "Cancel".
bool clear_input_line(ui::TermPane& pane) {
    if (!pane.at_input_line()) {
        // Behind a command of the program's own, what follows is typed
        // ahead for the shell, as ever. A shell that marks its prompts but
        // not what runs (dash): a program still in front half a second on
        // is asked about, as a marked command would be.
        if (!pane_program_in_front(pane)) return true;
        if (pane.tool_command_first()) {
            if (!pane.shell_marks() || pane.output_marked()) return true;
            for (int i = 0; i < 100 && pane_program_in_front(pane); ++i) {
                usleep(5000);
                pane.pump();
            }
            if (!pane_program_in_front(pane)) return true;
        }
        int answer = ui::notice_choice(
            &W().base,
            {"Not at the tool's prompt: another program or shell reads the terminal.",
             "Type the command there anyway?"},
            {"Type It", "Cancel"});
        if (answer == 0) return true;
        W().base.set_left_footer("Not at the tool's prompt");
        return false;
    }
    std::string typed = pane.input_line();
    if (typed.find_first_not_of(' ') == std::string::npos) return true;
    int answer = ui::notice_choice(&W().base,
                                   {"The shell's command line holds: " + typed,
                                    "Replace it with the command, run it first, or cancel?"},
                                   {"Replace It", "Run After It", "Cancel"});
    if (answer != 0 && answer != 1) return false;
    if (answer == 1) {
        // Return runs the whole line wherever the cursor is, in either
        // editing mode.
        std::string line = pane.take_input_line();
        if (on_half_line_run()) on_half_line_run()(line);
        pane.ttysw_input("\r");
    } else {
        pane.ttysw_input(clear_line_keys(pane));
    }
    return true;
}

// The pane starts the shell with a UTF-8 character type unless the user set
// LC_ALL to a locale of another one.
bool shell_ctype_utf8() {
    const char* all = std::getenv("LC_ALL");
    if (!all || !*all) return true;
    std::string lower;
    for (const char* c = all; *c; ++c) lower += static_cast<char>(std::tolower(*c));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

bool holds_high_byte(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// A command typed while the shell runs one of its own (the prompt marks
// say so) is read by that one: an answer it waits for ("Save private copy?")
// or the input of a remote login. Asked once for each command that runs;
// false for "Cancel". True with at_prompt false when it goes to that command.
bool past_running_command(ui::TermPane& pane, bool& at_prompt) {
    // The command the user let have its input last, while it runs.
    static ui::ShellCommand allowed;
    // The terminal back with the shell's own process group: the command
    // ended, though its end is not marked yet. One about to end (its work
    // seen done a moment ago) is given half a second to. The shell's marks
    // are read meanwhile.
    auto shell_has_terminal = [&pane] { return !other_group_in_front(pane); };
    const ui::ShellCommand* running = pane.running_command();
    at_prompt = running == nullptr || shell_has_terminal();
    if (!at_prompt && running->start == allowed.start && running->line == allowed.line) return true;
    for (int i = 0; !at_prompt && i < 100; ++i) {
        usleep(5000);
        pane.pump();
        running = pane.running_command();
        at_prompt = running == nullptr || shell_has_terminal();
    }
    if (at_prompt) {
        allowed = {};
        return true;
    }
    const int answer =
        ui::notice_choice(&W().base,
                          {"The shell is not at its prompt: it runs " + running->line,
                           "which will read what is typed now. Type the command all the same?"},
                          {"Type It", "Cancel"});
    if (answer != 0) return false;
    allowed = *running;
    return true;
}

}  // namespace

bool pane_program_in_front(const ui::TermPane& pane) {
    // Between a command's end and the next prompt the shell is in front
    // again: only another process group means another reader.
    return !pane.at_input_line() && other_group_in_front(pane);
}

std::function<void(const std::string&)>& on_half_line_run() {
    static std::function<void(const std::string&)> f;
    return f;
}

std::string clear_line_keys(const ui::TermPane& pane) {
    // ksh's kill character empties the whole line in both editing modes;
    // the others kill back from the cursor, so the End key goes first
    // (bound to the line's end in every editing mode's key map).
    if (shell_name.find("ksh") != std::string::npos) return "\x15";
    return std::string(pane.emulator().cursor_keys_mode() ? "\033OF" : "\033[F") + "\x15";
}

bool type_into_shell(std::string_view text) {
    ui::TermPane& pane = W().base.term;
    TerminalState state;
    state.zsh = shell_name.find("zsh") != std::string::npos;
    state.csh = shell_is_csh(shell_name);
    state.utf8 = shell_ctype_utf8();
    const bool eight_bit = !state.utf8 && (state.zsh || state.csh) && holds_high_byte(text);
    std::string keys(text);
    // Without a shell the bytes wait for none: they go as they are. A text
    // that cannot be typed is refused before the user is asked about the
    // command line, which then stays as it is.
    if ((text.find(kLiteralNext) != std::string_view::npos || eight_bit) &&
        pane.line_state(state.modes, state.shell_in_front)) {
        std::string why;
        if (!keys_for_terminal(text, state, keys, why)) {
            W().base.set_left_footer(why);
            W().base.bell();
            return false;
        }
    }
    if (text.find('\n') != std::string_view::npos) {
        // What the shell wrote so far is read first: a command whose output
        // started a moment ago is marked so before its program is seen in
        // front (the shell writes the mark before it starts the program).
        pane.pump();
        // A command the marks say runs is asked about once; where no marks
        // tell, another program in front is asked about each time.
        bool at_prompt = true;
        if (!past_running_command(pane, at_prompt)) {
            W().base.set_left_footer("Not at the tool's prompt");
            return false;
        }
        if (at_prompt && !clear_input_line(pane)) return false;
        // Input of the running command is no command of the shell's.
        if (at_prompt) pane.input_sent(text);
    }
    pane.ttysw_input(keys);
    return true;
}

namespace {

// A command the shell runs for us, watched until it ends.
struct Background {
    pid_t pid;
    int pidfd;
    int watch;
    std::string command;  // as the user reads it
    ui::Window* report_to;
    std::function<void(int)> on_end;
};

std::vector<Background>& running() {
    static std::vector<Background> list;
    return list;
}

// The command without a trailing "&": the child already runs beside the
// program, and so the status it ends with is the command's own, not that of
// a shell that put it in the background and left.
std::string own_form(const std::string& command) {
    std::string c = command;
    auto trim = [&c] {
        while (!c.empty() && (c.back() == ' ' || c.back() == '\t' || c.back() == '\n'))
            c.pop_back();
    };
    trim();
    if (!c.empty() && c.back() == '&' && (c.size() < 2 || c[c.size() - 2] != '&')) {
        c.pop_back();
        trim();
    }
    return c;
}

void report(const Background& b, int status) {
    std::string why;
    if (WIFSIGNALED(status)) {
        why = "Command killed by signal " + std::to_string(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        int code = WEXITSTATUS(status);
        why = code == 127   ? "Command not found (exit status 127)"
              : code == 126 ? "Command could not be run (exit status 126)"
                            : "Command failed (exit status " + std::to_string(code) + ")";
    } else {
        return;
    }
    std::string line = why + ": " + b.command;
    if (g_windows) {
        ui::Window& w = b.report_to ? *b.report_to : W().base;
        w.set_left_footer(line);
        display_message(W().message_board.pane, line + "\n");
    }
}

// The child ended (its pidfd became readable): reaped, and told when it failed.
void ended(pid_t child) {
    auto& list = running();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->pid != child) continue;
        Background b = *it;
        list.erase(it);
        ui::backend().unwatch_fd(b.watch);
        int status = 0;
        pid_t r;
        while ((r = waitpid(b.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        close(b.pidfd);
        if (r != b.pid) return;
        report(b, status);
        if (b.on_end && g_windows) b.on_end(status);
        return;
    }
}

}  // namespace

bool run_system(const std::string& command, bool log, ui::Window* report_to,
                std::function<void(int status)> on_end) {
    // A record of the Message Board ends its line.
    if (log)
        display_message(W().message_board.pane, command.ends_with('\n') ? command : command + "\n");
    const std::string own = own_form(command);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        desktop::detach_child();
        execl("/bin/sh", "sh", "-c", own.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The event loop hears of the end through a process descriptor, so the
    // program never waits for the command.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (pidfd < 0) {
        // A kernel without process descriptors: a thread reaps it, untold.
        std::thread([child] {
            int status;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
    fcntl(pidfd, F_SETFD, FD_CLOEXEC);
    int watch = ui::backend().watch_fd(pidfd, [child] { ended(child); });
    running().push_back({child, pidfd, watch, own, report_to, std::move(on_end)});
    return true;
}

void forget_background_commands() {
    for (const Background& b : running()) {
        ui::backend().unwatch_fd(b.watch);
        close(b.pidfd);
    }
    running().clear();
}

void set_last_command(std::string_view command) {
    W().defaults.last_command.set(command);
}

}  // namespace plexa
