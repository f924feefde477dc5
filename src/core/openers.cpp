#include "core/openers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/globals.h"
#include "core/pane_text.h"
#include "text/quote.h"
#include "ui/windows/base_window.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {

void show_popup(ui::Window& w, int dx, int dy) {
    const BaseWindow& base = W().base;
    w.move(base.x() + dx, base.y() + dy);
    w.show();
}

bool hyperlink_scheme_allowed(std::string_view uri) {
    static constexpr std::string_view kSchemes[] = {"http", "https", "ftp", "file", "mailto"};
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = uri.substr(0, colon);
    for (std::string_view s : kSchemes) {
        if (s.size() != scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < s.size() && same; ++i) same = (scheme[i] | 0x20) == s[i];
        if (same) return true;
    }
    return false;
}

namespace {

// xdg-open with the URI as its one argument, not waited for: a double fork,
// so init adopts it. A pipe closed by the exec tells whether it started;
// its errno comes back through the pipe when it did not.
int start_xdg_open(const std::string& uri) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    pid_t mid = fork();
    if (mid < 0) {
        int err = errno;
        close(report[0]);
        close(report[1]);
        return err;
    }
    if (mid == 0) {
        setsid();
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            close(devnull);
        }
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != report[1]) close(fd);
        signal(SIGPIPE, SIG_DFL);
        pid_t child = fork();
        if (child == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(uri.c_str()),
                                  nullptr};
            execvp("xdg-open", argv);
            int err = errno;
            if (write(report[1], &err, sizeof err) < 0) _exit(127);
            _exit(127);
        }
        if (child < 0) {
            int err = errno;
            if (write(report[1], &err, sizeof err) < 0) _exit(1);
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(mid, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

}  // namespace

bool open_hyperlink(const std::string& uri) {
    BaseWindow& base = W().base;
    base.clear_footer();
    bool printable = !uri.empty();
    for (char c : uri)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            printable = false;
    if (!printable || !hyperlink_scheme_allowed(uri)) {
        base.set_left_footer("Only http, https, ftp, file and mailto links are opened");
        base.bell();
        return false;
    }
    display_message(W().message_board.pane, "xdg-open " + quote_word(uri, false));
    if (int err = start_xdg_open(uri)) {
        base.set_left_footer(std::string("Cannot run xdg-open: ") + std::strerror(err));
        base.bell();
        return false;
    }
    return true;
}

}  // namespace plexa
