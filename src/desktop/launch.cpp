#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "desktop/desktop.h"
#include "text/quote.h"

namespace desktop {
namespace {

bool executable_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file a program name runs, found before any fork: after one only
// async-signal-safe calls may follow, and execvp's search is not one.
std::string resolve(std::string_view program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string_view::npos) return std::string(program);
    const char* env = std::getenv("PATH");
    std::string_view path = env ? env : "/usr/bin:/bin";
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find(':', i);
        if (j == std::string_view::npos) j = path.size();
        std::string dir(path.substr(i, j - i));
        std::string cand = (dir.empty() ? "." : dir) + "/" + std::string(program);
        if (executable_file(cand)) return cand;
        i = j + 1;
    }
    return {};
}

std::string shown_words(const std::vector<std::string>& argv) {
    std::string out;
    for (const std::string& a : argv) {
        if (!out.empty()) out += ' ';
        out += plexa::quote_word(a, false);
    }
    return out;
}

std::string& own_path() {
    static std::string path;
    return path;
}

}  // namespace

bool on_path(std::string_view program) {
    std::string p = resolve(program);
    return !p.empty() && executable_file(p);
}

const std::string& program_path() {
    std::string& p = own_path();
    if (p.empty()) {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        p = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "plexa";
    }
    return p;
}

void set_program_path(std::string path) {
    own_path() = std::move(path);
}

void detach_child() {
    setsid();
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        close(devnull);
    }
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    signal(SIGPIPE, SIG_DFL);
}

bool spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const std::string file = resolve(argv[0]);
    if (file.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A double fork: the intermediate child exits at once and is waited for,
    // so the program itself is adopted by init and never becomes our zombie.
    pid_t mid = fork();
    if (mid < 0) return false;
    if (mid == 0) {
        detach_child();
        pid_t child = fork();
        if (child == 0) {
            execv(file.c_str(), args.data());
            _exit(127);
        }
        _exit(child < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(mid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool url_openable(std::string_view uri) {
    size_t colon = uri.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : uri.substr(0, colon))
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    for (const char* ok : {"http", "https", "ftp", "file", "mailto"})
        if (scheme == ok) return colon + 1 < uri.size();
    return false;
}

bool open_url(std::string_view uri, std::string* shown) {
    if (!url_openable(uri)) return false;
    // A URL beginning with "-" cannot be one (it has a scheme), so it never
    // reads as an option of the opener.
    std::vector<std::string> argv = {"xdg-open", std::string(uri)};
    if (shown) *shown = shown_words(argv);
    return spawn(argv);
}

bool open_document(const std::string& path, const std::string& app, std::string* shown) {
    std::vector<std::string> argv;
    if (!app.empty() && on_path(app))
        argv = {app, path};
    else
        argv = {"xdg-open", path};
    // A relative name that looks like an option is made a path.
    if (!argv[1].empty() && argv[1][0] == '-') argv[1] = "./" + argv[1];
    if (shown) *shown = shown_words(argv);
    return spawn(argv);
}

bool run_in_terminal(const std::vector<std::string>& argv, std::string_view window_options,
                     std::string* shown) {
    if (argv.empty()) return false;
    std::vector<std::string> args = {program_path()};
    // The options are this program's own text (" -Wp 1 2 -Ws 3 4 ..."): words
    // split at blanks.
    size_t i = 0;
    while (i < window_options.size()) {
        size_t j = window_options.find(' ', i);
        if (j == std::string_view::npos) j = window_options.size();
        if (j > i) args.emplace_back(window_options.substr(i, j - i));
        i = j + 1;
    }
    args.emplace_back("-e");
    args.insert(args.end(), argv.begin(), argv.end());
    if (shown) *shown = shown_words(args);
    return spawn(args);
}

}  // namespace desktop
