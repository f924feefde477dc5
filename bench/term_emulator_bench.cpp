// The terminal pane's emulator alone, without a pty or a window: the bytes
// of a file fed as the pane's reader hands them over (64 KiB at a time),
// once straight into term::Emulator and once through TermPane::ttysw_output
// (which adds the pane's own bookkeeping). What is left of a terminal's
// time when neither the kernel nor the painting takes any.
//
//   term_emulator_bench [FILE...]      (default: the two generated inputs)
//
// Prints one line per input and path: median seconds over the runs and MB/s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "term_inputs.h"
#include "ui/headless.h"
#include "ui/term_emulator.h"
#include "ui/termpane.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kChunk = 64 * 1024;

template <typename Feed>
double median_seconds(int runs, const std::string& data, Feed feed) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        for (size_t at = 0; at < data.size(); at += kChunk) feed(data.data() + at, std::min(kChunk, data.size() - at), i);
        t.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void report(const std::string& name, const char* path, size_t bytes, double s) {
    std::printf("%-10s %-14s %8.3f s %9.1f MB/s\n", name.c_str(), path, s, static_cast<double>(bytes) / 1e6 / s);
}

}  // namespace

int main(int argc, char** argv) {
    ui::HeadlessBackend backend;
    ui::set_backend(&backend);
    const int runs = std::getenv("BENCH_REPEATS") ? std::max(1, std::atoi(std::getenv("BENCH_REPEATS"))) : 3;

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
            inputs.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    } else {
        inputs.emplace_back("text", bench::make_input(bench::kInputBytes, false));
        inputs.emplace_back("sgr", bench::make_input(bench::kInputBytes, true));
    }

    for (const auto& [name, data] : inputs) {
        // A new emulator per run, so every run starts from an empty scrollback.
        std::vector<std::unique_ptr<term::Emulator>> emus;
        for (int i = 0; i < runs; ++i) emus.push_back(std::make_unique<term::Emulator>(24, 80));
        double s = median_seconds(runs, data, [&](const char* p, size_t n, int i) { emus[static_cast<size_t>(i)]->feed(p, n); });
        report(name, "emulator", data.size(), s);
        emus.clear();

        std::vector<std::unique_ptr<ui::TermPane>> panes;
        for (int i = 0; i < runs; ++i) panes.push_back(std::make_unique<ui::TermPane>(24, 80));
        s = median_seconds(runs, data, [&](const char* p, size_t n, int i) { panes[static_cast<size_t>(i)]->ttysw_output(p, n); });
        report(name, "ttysw_output", data.size(), s);
    }
    ui::set_backend(nullptr);
    return 0;
}
