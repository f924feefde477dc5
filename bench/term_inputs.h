// The inputs the terminal benchmarks feed every terminal: plain text lines
// (words, numbers, paths; some longer than a row, so auto-wrap is exercised)
// and the same kind of text with colour on every word (palette, 256-colour
// and 24-bit SGR, bold and resets), as compilers, ls and log viewers write.
// Both are made from a fixed seed, so every run and every terminal sees the
// same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

private:
    uint64_t s_;
};

// clang-format off
inline const char* const kWords[] = {
    "the", "build", "src/ui/term_grid.cpp", "error:", "warning:", "0x7ffd3a10", "return",
    "static", "const", "int", "value", "line", "column", "terminal", "scroll", "buffer",
    "/usr/include/c++/12/bits/stl_vector.h:1123", "std::vector<Cell>", "->", "=", "{", "}",
    "(void)", "make[2]:", "Leaving", "directory", "'/work/build'", "OK", "PASS", "1234567",
    "commit", "a1b2c3d", "Merge", "branch", "of", "into", "main",
};
// clang-format on
constexpr unsigned kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// One line of text, without its line end; lengths spread from empty to about
// two rows of 80 columns.
inline void text_line(Rng& r, std::string& out, bool colour) {
    unsigned target = r.below(8) == 0 ? 90 + r.below(80) : r.below(78);
    size_t visible = 0;
    while (visible < target) {
        const char* w = kWords[r.below(kWordCount)];
        if (colour) {
            char sgr[48];
            switch (r.below(6)) {
                case 0:
                    std::snprintf(sgr, sizeof sgr, "\x1b[3%um", r.below(8));
                    break;
                case 1:
                    std::snprintf(sgr, sizeof sgr, "\x1b[1;9%um", r.below(8));
                    break;
                case 2:
                    std::snprintf(sgr, sizeof sgr, "\x1b[38;5;%um", r.below(256));
                    break;
                case 3:
                    std::snprintf(sgr, sizeof sgr, "\x1b[38;2;%u;%u;%um", r.below(256),
                                  r.below(256), r.below(256));
                    break;
                case 4:
                    std::snprintf(sgr, sizeof sgr, "\x1b[48;5;%u;38;5;%um", r.below(256),
                                  r.below(256));
                    break;
                default:
                    std::snprintf(sgr, sizeof sgr, "\x1b[0m");
                    break;
            }
            out += sgr;
        }
        std::string_view word(w);
        out += word;
        out += ' ';
        visible += word.size() + 1;
    }
    if (colour) out += "\x1b[0m";
}

// About `bytes` bytes of lines ending in '\n' (whole lines, so never less).
inline std::string make_input(size_t bytes, bool colour) {
    std::string out;
    out.reserve(bytes + 512);
    Rng r(colour ? 0x5eed5eedULL : 0x7e47ULL);
    while (out.size() < bytes) {
        text_line(r, out, colour);
        out += '\n';
    }
    return out;
}

constexpr size_t kInputBytes = 20u * 1024u * 1024u;

}  // namespace bench
