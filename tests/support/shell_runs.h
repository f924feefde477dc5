// Running a command line in the shells users have (sh, bash -c, an
// interactive bash, ksh, tcsh) and reading what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace plexa_test {

struct Output {
    std::string out, err;
    int status = -1;
};

inline std::string slurp(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    return s;
}

// Runs argv with input on its standard input (small enough for a pipe).
inline Output run(const std::vector<std::string>& argv, const std::string& input = {}) {
    int in[2], out[2];
    FILE* err = std::tmpfile();
    if (pipe(in) != 0 || pipe(out) != 0 || !err) return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(fileno(err), 2);
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    for (size_t done = 0; done < input.size();) {
        ssize_t n = write(in[1], input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(in[1]);
    Output o;
    o.out = slurp(out[0]);
    close(out[0]);
    waitpid(child, &o.status, 0);
    rewind(err);
    o.err = slurp(fileno(err));
    std::fclose(err);
    return o;
}

struct Shell {
    const char* label;
    bool csh;
    std::vector<std::string> argv;  // the command line follows, or goes to stdin
    bool on_stdin;
};

// The interactive bash reads from a pipe: prompts go to stderr, and history
// expansion is on as for a user at the terminal.
inline const std::vector<Shell>& shells() {
    static const std::vector<Shell> list = {
        {"sh -c", false, {"sh", "-c"}, false},
        {"bash -c", false, {"bash", "--norc", "--noprofile", "-c"}, false},
        {"bash -i", false, {"bash", "--norc", "--noprofile", "-i"}, true},
        {"ksh -c", false, {"ksh", "-c"}, false},
        {"tcsh -c", true, {"tcsh", "-f", "-c"}, false},
    };
    return list;
}

inline Output run_in(const Shell& sh, const std::string& command) {
    if (sh.on_stdin) return run(sh.argv, command + "\n");
    std::vector<std::string> argv = sh.argv;
    argv.push_back(command);
    return run(argv);
}

// Newlines and tabs spelled out, for messages that show a mismatch.
inline std::string visible(const std::string& s) {
    std::string v;
    for (char c : s) {
        if (c == '\n')
            v += "\\n";
        else if (c == '\t')
            v += "\\t";
        else
            v += c;
    }
    return v;
}

}  // namespace plexa_test
