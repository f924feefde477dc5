// Helpers for the terminal benchmarks (bench/terminals.sh); not a benchmark
// by itself.
//
//   term_tool gen text|sgr FILE [MIB]   writes the input (default 20 MiB)
//   term_tool workloads DIR [KIB [COLSxROWS]]
//        writes each workload (default 2048 KiB each) for a screen of that
//        size (default 80x24) to DIR/NAME.vt and prints the names, one a line
//   term_tool pty-read ROWS COLS -- CMD [ARG...]
//        runs CMD in a new pty of that size and reads everything it writes,
//        64 KiB at a time, throwing the bytes away: what a terminal that does
//        nothing with its input could reach. Prints the byte count.
//   term_tool flood SECONDS
//        writes text to its terminal as fast as the terminal takes it, for at
//        most SECONDS, into the rows above the last two only: every write
//        saves the cursor, scrolls a region of the top rows and restores the
//        cursor, so a shell prompt on the bottom row keeps its place while
//        the rest of the screen scrolls.
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "term_inputs.h"
#include "term_workloads.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: term_tool gen text|sgr FILE [MIB]\n"
                 "       term_tool workloads DIR [KIB [COLSxROWS]]\n"
                 "       term_tool pty-read ROWS COLS -- CMD [ARG...]\n"
                 "       term_tool flood SECONDS\n");
    return 2;
}

int gen(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string kind = argv[2];
    if (kind != "text" && kind != "sgr") return usage();
    size_t mib = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : bench::kInputBytes >> 20;
    std::string data = bench::make_input(mib << 20, kind == "sgr");
    FILE* f = std::fopen(argv[3], "wb");
    if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}

int workloads(int argc, char** argv) {
    if (argc < 3) return usage();
    size_t kib = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 2048;
    bench::Screen sc;
    if (argc > 4 && (std::sscanf(argv[4], "%dx%d", &sc.cols, &sc.rows) != 2 || sc.cols < 20 ||
                     sc.rows < 6 || sc.cols > 1000 || sc.rows > 500)) {
        std::fprintf(stderr, "term_tool: %s: not a screen size (COLSxROWS, 20x6 to 1000x500)\n",
                     argv[4]);
        return 2;
    }
    for (const auto& w : bench::make_workloads(kib << 10, sc)) {
        std::string path = std::string(argv[2]) + "/" + w.name + ".vt";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(w.bytes.data(), 1, w.bytes.size(), f) != w.bytes.size() ||
            std::fclose(f) != 0) {
            std::perror(path.c_str());
            return 1;
        }
        std::printf("%s\n", w.name);
    }
    return 0;
}

int pty_read(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) return usage();
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(std::atoi(argv[2]));
    ws.ws_col = static_cast<unsigned short>(std::atoi(argv[3]));
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    std::vector<char> buf(64 * 1024);
    unsigned long long total = 0;
    for (;;) {
        ssize_t n = read(master, buf.data(), buf.size());
        if (n > 0) {
            total += static_cast<unsigned long long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EIO: the child side closed
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    std::printf("%llu\n", total);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int flood(int argc, char** argv) {
    if (argc < 3) return usage();
    double seconds = std::atof(argv[2]);
    winsize ws{};
    if (ioctl(1, TIOCGWINSZ, &ws) != 0 || ws.ws_row < 6) ws.ws_row = 24;
    int bottom = ws.ws_row - 2;  // the last two rows stay untouched
    // Each write is one whole chunk, which the tty layer does not split
    // between writers, so the shell's echo never lands inside the region.
    bench::Rng r(42);
    std::vector<std::string> chunks;
    for (int k = 0; k < 16; ++k) {
        std::string c =
            "\x1b"
            "7\x1b[1;" +
            std::to_string(bottom) + "r\x1b[" + std::to_string(bottom) + ";1H";
        while (c.size() < 3500) {
            std::string line;
            while (line.size() < 70) {
                line += bench::kWords[r.below(bench::kWordCount)];
                line += ' ';
            }
            line.resize(70);
            c += "\r\n" + line;
        }
        c += "\x1b[r\x1b"
             "8";
        chunks.push_back(std::move(c));
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (size_t k = 0; std::chrono::steady_clock::now() < end; ++k) {
        const std::string& c = chunks[k % chunks.size()];
        if (write(1, c.data(), c.size()) < 0 && errno != EINTR) return 0;  // the terminal went away
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    if (cmd == "gen") return gen(argc, argv);
    if (cmd == "workloads") return workloads(argc, argv);
    if (cmd == "pty-read") return pty_read(argc, argv);
    if (cmd == "flood") return flood(argc, argv);
    return usage();
}
