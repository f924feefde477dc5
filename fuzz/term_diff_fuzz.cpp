// Text in runs against one character at a time: two emulators read the same
// script, one with runs (fed in the script's chunks), one without (fed a
// byte at a time), and after every step their screens, scrollback, cursor,
// pen and replies must be the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "term/emulator.h"

namespace {

[[noreturn]] void fail(const char* what, int a = -1, int b = -1) {
    std::fprintf(stderr, "the two paths differ: %s (%d, %d)\n", what, a, b);
    std::abort();
}

// Not instrumented: the comparisons are not what the fuzzer should explore.
__attribute__((no_sanitize("coverage"))) void same_row(const term::Row& a, const term::Row& b,
                                                       int cols, int r) {
    if (a.wrapped != b.wrapped) fail("wrap flag", r);
    // Cells are plain words without padding: compared as bytes, where rows
    // are as wide (the scrollback keeps rows cut to what was written).
    size_t n = std::min({a.cells.size(), b.cells.size(), static_cast<size_t>(cols)});
    if (n > 0 && std::memcmp(a.cells.data(), b.cells.data(), n * sizeof(term::Cell)) != 0)
        fail("cells", r);
    for (size_t c = n; c < static_cast<size_t>(cols); ++c) {
        const term::Cell& x = c < a.cells.size() ? a.cells[c] : term::Cell{};
        const term::Cell& y = c < b.cells.size() ? b.cells[c] : term::Cell{};
        if (!(x == y)) fail("cell", r, static_cast<int>(c));
    }
    if (a.marks != b.marks) fail("marks", r);
}

__attribute__((no_sanitize("coverage"))) void same(const term::Emulator& a, const term::Emulator& b,
                                                   bool scrollback) {
    if (a.cursor_row() != b.cursor_row() || a.cursor_col() != b.cursor_col()) fail("cursor");
    if (a.cursor_past_edge() != b.cursor_past_edge()) fail("pending wrap");
    if (a.pen().fg != b.pen().fg || a.pen().bg != b.pen().bg || a.pen().attrs != b.pen().attrs)
        fail("pen");
    const term::Grid& ga = a.grid();
    const term::Grid& gb = b.grid();
    if (ga.alt_active() != gb.alt_active()) fail("screen");
    for (int r = 0; r < ga.rows(); ++r) same_row(ga.row(r), gb.row(r), ga.cols(), r);
    if (ga.scrollback_size() != gb.scrollback_size()) fail("scrollback size");
    if (!scrollback) return;
    for (int k = ga.scrollback_size() - 1, n = 0; k >= 0 && n < 4; --k, ++n)
        same_row(ga.scrollback(k), gb.scrollback(k), ga.cols(), -k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    term::Emulator fast(6, 24), slow(6, 24);
    slow.set_shortcut(false);
    std::string fast_out, slow_out;
    fast.on_reply = [&](const char* p, size_t n) { fast_out.append(p, n); };
    slow.on_reply = [&](const char* p, size_t n) { slow_out.append(p, n); };
    size_t i = 0;
    while (i < size) {
        uint8_t op = data[i++];
        if (op < 0xe0) {
            size_t n = std::min(static_cast<size_t>(op % 64) + 1, size - i);
            const char* p = reinterpret_cast<const char*>(data + i);
            fast.feed(p, n);
            // Byte at a time, but replies are bounded per feed: feed the
            // slow one whole when it could make many.
            if (op & 0x40)
                slow.feed(p, n);
            else
                for (size_t k = 0; k < n; ++k) slow.feed(p + k, 1);
            i += n;
        } else if (op < 0xf0) {
            if (i + 2 > size) break;
            fast.resize(data[i] % 20, data[i + 1] % 60);
            slow.resize(data[i] % 20, data[i + 1] % 60);
            i += 2;
        } else {
            fast.clear_screen();
            slow.clear_screen();
        }
        same(fast, slow, op >= 0xe0);
        if (fast_out != slow_out) fail("replies");
    }
    same(fast, slow, true);
    return 0;
}
