// Short sequences that ask the emulator for much work: a repeat of the last
// character 65535 times (in insert mode too), the alignment pattern, the
// largest insert, delete and erase counts, insert-mode text and heavy rows
// of combining marks. Each stream is timed until it has drained into
// term::Emulator (fed as the pane's reader hands it over, 64 KiB at a time)
// and set against plain text of the same size in the same run, at 80x24 and
// at 257x76. The figure is the ratio: how many times plain text of the same
// length the stream costs.
//
//   term_amplify_bench [KIB]     (default 256 KiB a stream)
//
// Prints one line per stream and size: milliseconds, the plain text's
// milliseconds and the ratio (medians over BENCH_REPEATS, default 3).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "term/emulator.h"
#include "term_inputs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kChunk = 64 * 1024;

std::string repeated(const std::string& head, const std::string& unit, size_t bytes) {
    std::string out = head;
    while (out.size() < bytes) out += unit;
    return out;
}

double drain_ms(const std::string& data, int rows, int cols) {
    auto e = std::make_unique<term::Emulator>(rows, cols);
    const auto t0 = Clock::now();
    for (size_t at = 0; at < data.size(); at += kChunk)
        e->feed(data.data() + at, std::min(kChunk, data.size() - at));
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const size_t bytes =
        static_cast<size_t>(argc > 1 ? std::max(1, std::atoi(argv[1])) : 256) * 1024;
    const int runs =
        std::getenv("BENCH_REPEATS") ? std::max(1, std::atoi(std::getenv("BENCH_REPEATS"))) : 3;
    const std::string marked = "e\xcc\x81\xcc\x82\xcc\x83\xcc\x84\xcc\x85\xcc\x86\xcc\x87";
    struct Stream {
        const char* name;
        std::string bytes;
    };
    std::string plain = bench::make_input(bytes, false);
    plain.resize(bytes);
    const std::vector<Stream> streams = {
        {"rep", repeated("", "x\033[65535b", bytes)},
        {"rep-insert", repeated("\033[4h", "x\033[65535b", bytes)},
        {"rep-wide", repeated("", "\xe4\xb8\xad\033[65535b", bytes)},
        {"decaln", repeated("", "\033#8", bytes)},
        {"ich", repeated("\033[H", "x\033[65535@", bytes)},
        {"dch", repeated("\033[H", "x\033[65535P", bytes)},
        {"il", repeated("", "x\033[65535L", bytes)},
        {"dl", repeated("", "x\033[65535M", bytes)},
        {"ech", repeated("\033[41m", "x\033[65535X", bytes)},
        {"insert-text", "\033[4h" + plain},
        {"marks", repeated("", marked, bytes)},
    };
    struct Size {
        int rows, cols;
    };
    std::printf(
        "Emulator work per byte: each stream (%zu KiB) against plain text of the same "
        "size\n",
        bytes / 1024);
    std::printf("%-12s %-7s %10s %10s %9s\n", "stream", "size", "ms", "plain ms", "ratio");
    for (const Size size : {Size{24, 80}, Size{76, 257}}) {
        for (const Stream& s : streams) {
            std::vector<double> t, p;
            drain_ms(s.bytes, size.rows, size.cols);  // warms the caches and the allocator
            for (int i = 0; i < runs; ++i) {
                t.push_back(drain_ms(s.bytes, size.rows, size.cols));
                p.push_back(drain_ms(plain, size.rows, size.cols));
            }
            const double ms = median(t), plain_ms = median(p);
            std::printf("%-12s %3dx%-3d %10.2f %10.2f %9.1f\n", s.name, size.cols, size.rows, ms,
                        plain_ms, ms / plain_ms);
            std::fflush(stdout);
        }
    }
    // What heavy rows leave in the scrollback: the budget in bytes, not the
    // row limit, decides how many stay.
    std::string heavy;
    while (heavy.size() < 32u * 1024 * 1024) heavy += marked;
    for (const Size size : {Size{24, 80}, Size{76, 257}}) {
        term::Emulator e(size.rows, size.cols);
        e.feed(heavy.data(), heavy.size());
        std::printf(
            "scrollback after %zu MiB of marked text at %dx%d: %d rows, %.1f MiB (budget %zu "
            "MiB)\n",
            heavy.size() >> 20, size.cols, size.rows, e.grid().scrollback_size(),
            static_cast<double>(e.grid().scrollback_bytes()) / (1 << 20),
            e.grid().scrollback_budget() >> 20);
    }
    return 0;
}
