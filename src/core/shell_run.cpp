#include "core/shell_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/globals.h"
#include "core/pane_text.h"
#include "text/line_keys.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

// A command is never typed onto what the user has on the shell's input
// line: the user chooses what becomes of that text. False for "Cancel".
bool clear_input_line(ui::TermPane& pane) {
    if (!pane.at_input_line()) return true;
    std::string typed = pane.input_to_cursor();
    if (typed.find_first_not_of(' ') == std::string::npos) return true;
    int answer = ui::notice_choice(&W().base,
                                   {"The shell's command line holds: " + typed,
                                    "Replace it with the command, run it first, or cancel?"},
                                   {"Replace It", "Run After It", "Cancel"});
    if (answer != 0 && answer != 1) return false;
    // To the line's end, then the whole line goes (Ctrl-E Ctrl-U) or runs
    // as the user's own command.
    if (answer == 1) pane.take_input_line();
    pane.ttysw_input(answer == 0 ? "\x05\x15" : "\x05\r");
    return true;
}

}  // namespace

bool type_into_shell(std::string_view text) {
    ui::TermPane& pane = W().base.term;
    if (text.find('\n') != std::string_view::npos) {
        if (!clear_input_line(pane)) return false;
        pane.input_sent(text);
    }
    if (text.find(kLiteralNext) == std::string_view::npos) {
        pane.ttysw_input(text);
        return true;
    }
    TerminalState state;
    state.zsh = shell_name.find("zsh") != std::string::npos;
    std::string keys, why;
    // Without a shell the bytes wait for none: they go as they are.
    if (!pane.line_state(state.modes, state.shell_in_front)) {
        pane.ttysw_input(text);
        return true;
    }
    if (!keys_for_terminal(text, state, keys, why)) {
        W().base.set_left_footer(why);
        W().base.bell();
        return false;
    }
    pane.ttysw_input(keys);
    return true;
}

bool run_system(const std::string& command, bool log) {
    if (log) display_message(W().message_board.pane, command);
    // A double fork: the intermediate child exits at once and is waited for,
    // so the command itself is adopted by init and never becomes our zombie.
    pid_t mid = fork();
    if (mid < 0) return false;
    if (mid == 0) {
        setsid();
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            close(devnull);
        }
        // Descriptors of the program (the pty master among them) stay behind.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        signal(SIGPIPE, SIG_DFL);
        pid_t cmd = fork();
        if (cmd == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(cmd < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(mid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void set_last_command(std::string_view command) {
    W().defaults.last_command.set(command);
}

}  // namespace plexa
