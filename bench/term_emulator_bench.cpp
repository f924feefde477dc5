// The terminal pane's emulator alone, without a pty or a window: the bytes
// of a file fed as the pane reads them from its pty (64 KiB at a time),
// once straight into term::Emulator and once through TermPane::ttysw_output
// (which adds the pane's own bookkeeping), and for reference into libvterm
// with its own screen layer. What is left of a terminal's time when neither
// the kernel nor the painting takes any.
//
//   term_emulator_bench [FILE...]      (default: the two generated inputs)
//
// BENCH_EMULATOR_ONLY=1 runs the emulator path alone (for a profiler);
// BENCH_SIZE=COLSxROWS sets the screen (80x24).
// Prints one line per input and path: median seconds over BENCH_REPEATS (3)
// runs and MB/s.
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "term/emulator.h"
#include "term_inputs.h"
#include "ui/headless.h"
#include "ui/termpane.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kChunk = 64 * 1024;
int g_rows = 24, g_cols = 80;  // the screen every path is made with

// libvterm with its own screen layer, the way a plain libvterm terminal
// keeps its cells: the reference our grid is meant to beat.
struct ScreenLayer {
    VTerm* vt = vterm_new(g_rows, g_cols);
    ScreenLayer() {
        vterm_set_utf8(vt, 1);
        VTermScreen* s = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(s, 1);
        vterm_screen_reset(s, 1);
    }
    ~ScreenLayer() { vterm_free(vt); }
    void feed(const char* p, size_t n) { vterm_input_write(vt, p, n); }
};

// One run on a fresh object (made and destroyed outside the clock).
template <typename T>
double one_run(const std::string& data) {
    auto t = std::make_unique<T>();
    auto t0 = Clock::now();
    for (size_t at = 0; at < data.size(); at += kChunk)
        t->feed(data.data() + at, std::min(kChunk, data.size() - at));
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Emu {
    term::Emulator e{g_rows, g_cols};
    void feed(const char* p, size_t n) { e.feed(p, n); }
};
struct Pane {
    ui::TermPane p{g_rows, g_cols};
    void feed(const char* b, size_t n) { p.ttysw_output(b, n); }
};

// What a terminal reads when `cat` writes the file: the tty turns each line
// feed into a carriage return and a line feed.
std::string as_from_pty(const std::string& file) {
    std::string out;
    out.reserve(file.size() + file.size() / 32);
    for (char c : file) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const std::string& name, const char* path, size_t bytes, double s) {
    std::printf("%-10s %-14s %8.3f s %9.1f MB/s\n", name.c_str(), path, s,
                static_cast<double>(bytes) / 1e6 / s);
}

}  // namespace

int main(int argc, char** argv) {
    ui::HeadlessBackend backend;
    ui::set_backend(&backend);
    const int runs =
        std::getenv("BENCH_REPEATS") ? std::max(1, std::atoi(std::getenv("BENCH_REPEATS"))) : 3;
    // For profiling the emulator by itself.
    const bool emulator_only = std::getenv("BENCH_EMULATOR_ONLY") != nullptr;
    if (const char* size = std::getenv("BENCH_SIZE");
        size && (std::sscanf(size, "%dx%d", &g_cols, &g_rows) != 2 || g_cols < 2 || g_rows < 2)) {
        std::fprintf(stderr, "term_emulator_bench: BENCH_SIZE=%s: not COLSxROWS\n", size);
        return 2;
    }

    std::vector<std::pair<std::string, std::string>> inputs;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                return 1;
            }
            std::string name = argv[i];
            name = name.substr(name.find_last_of('/') + 1);
            inputs.emplace_back(name,
                                as_from_pty(std::string(std::istreambuf_iterator<char>(in), {})));
        }
    } else {
        inputs.emplace_back("text", as_from_pty(bench::make_input(bench::kInputBytes, false)));
        inputs.emplace_back("sgr", as_from_pty(bench::make_input(bench::kInputBytes, true)));
    }

    for (const auto& [name, data] : inputs) {
        // Turn about, after one run of each that warms the caches and the
        // allocator, so a drift of the machine's speed hits all alike.
        one_run<Emu>(data);
        if (!emulator_only) {
            one_run<Pane>(data);
            one_run<ScreenLayer>(data);
        }
        std::vector<double> emu, pane, screen;
        for (int i = 0; i < runs; ++i) {
            emu.push_back(one_run<Emu>(data));
            if (emulator_only) continue;
            pane.push_back(one_run<Pane>(data));
            screen.push_back(one_run<ScreenLayer>(data));
        }
        report(name, "emulator", data.size(), median(emu));
        if (emulator_only) continue;
        report(name, "ttysw_output", data.size(), median(pane));
        report(name, "vterm_screen", data.size(), median(screen));
    }
    ui::set_backend(nullptr);
    return 0;
}
