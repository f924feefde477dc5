// The emulator against any byte stream: the input is a script of feeds cut
// at the boundaries it chooses, resizes, clears and scrollback reads. After
// every step the grid must be whole (every row as wide as the screen, wide
// characters in pairs, the cursor on the screen) and every reply must be
// one the emulator can make: no reply carries bytes of the stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "term/emulator.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Not instrumented: the checks are not what the fuzzer should explore.
__attribute__((no_sanitize("coverage"))) void check_row(const term::Row& row, int cols) {
    if (static_cast<int>(row.cells.size()) != cols) fail("row width");
    if (row.extent < 0 || row.extent > cols) fail("row extent");
    for (int c = 0; c < cols; ++c) {
        const term::Cell& x = row.cells[static_cast<size_t>(c)];
        if (x.width > 2) fail("cell width");
        if (x.width == 2 && (c + 1 >= cols || row.cells[static_cast<size_t>(c + 1)].width != 0))
            fail("wide cell without its half");
        if (x.ch > 0x10ffff) fail("code point");
        if ((x.attrs & term::AttrMarks) && row.marks_at(c).empty())
            fail("marks flag without marks");
    }
}

// The whole grid after resizes and at the end; after other steps the
// cursor and its row (checking every cell every step would slow the
// fuzzer tenfold).
__attribute__((no_sanitize("coverage"))) void check(const term::Emulator& e, bool whole) {
    const term::Grid& g = e.grid();
    if (e.cursor_row() < 0 || e.cursor_row() >= e.rows() || e.cursor_col() < 0 ||
        e.cursor_col() >= e.cols())
        fail("cursor off the screen");
    if (!whole) {
        check_row(g.row(e.cursor_row()), g.cols());
        return;
    }
    for (int r = 0; r < g.rows(); ++r) check_row(g.row(r), g.cols());
    if (g.scrollback_size() > term::Grid::kScrollbackRows) fail("scrollback bound");
    // The newest and oldest scrollback rows (packed rows are unpacked).
    if (g.scrollback_size() > 0) {
        (void)g.scrollback(0).text(0, g.cols());
        (void)g.scrollback(g.scrollback_size() - 1).text(0, g.cols());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    term::Emulator e(8, 30);
    size_t replies_this_feed = 0;
    e.on_reply = [&](const char* p, size_t n) {
        if (!term::Emulator::reply_well_formed(std::string_view(p, n)))
            fail("reply not well formed");
        replies_this_feed += n;
        if (replies_this_feed > term::Emulator::kMaxReplyBytes) fail("replies unbounded");
    };
    // A view's window, so the pixel reports are made too; what the
    // application sets is checked as it comes.
    e.window_info = [] {
        term::Emulator::WindowInfo w;
        w.cell_width = 7;
        w.cell_height = 15;
        w.window_x = -3;
        w.screen_width = 1920;
        w.screen_height = 1080;
        return w;
    };
    e.on_title = [](const std::string& t) {
        for (char c : t)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fail("control in a title");
    };
    e.on_clipboard = [](term::Emulator::ClipboardTarget, const std::string& t) {
        if (t.size() > term::Emulator::kMaxClipboardBytes) fail("clipboard unbounded");
    };
    size_t i = 0;
    while (i < size) {
        uint8_t op = data[i++];
        switch (op >> 5) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4: {
                // A feed of 1..32 bytes, or with the top bits 100 up to 1 KiB.
                size_t n = (op & 0x1f) + 1;
                if ((op >> 5) == 4) n *= 32;
                n = std::min(n, size - i);
                replies_this_feed = 0;
                e.feed(reinterpret_cast<const char*>(data + i), n);
                i += n;
                break;
            }
            case 5: {
                if (i + 2 > size) return 0;
                int rows = data[i] % 40, cols = data[i + 1] % 120;
                if ((op & 3) == 3) {  // now and then tall or wide
                    rows *= 3;
                    cols *= 3;
                }
                e.resize(rows, cols);
                i += 2;
                check(e, true);
                break;
            }
            case 6:
                if (op & 1)
                    e.clear_screen();
                else
                    e.clear_scrollback();
                break;
            default:
                (void)e.key(static_cast<term::SpecialKey>(op % 22), op >> 2 & 7);
                (void)e.paste_start();
                break;
        }
        check(e, false);
    }
    check(e, true);
    return 0;
}
