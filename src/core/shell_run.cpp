#include "core/shell_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "text/strutil.h"
#include "ui/windows/windows.h"

namespace plexa {

void type_into_shell(std::string_view text) { W().base.term.ttysw_input(text); }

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

void set_last_command(std::string_view command) { W().defaults.last_command.set(command); }

}  // namespace plexa
