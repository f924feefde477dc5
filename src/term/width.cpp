#include "term/width.h"

#include <locale.h>
#include <wchar.h>

#include <atomic>
#include <cstdint>

namespace term {

namespace {

// glibc's own tables, read through the C.UTF-8 locale (always there on a
// glibc system) so the user's locale cannot change the grid. Looked up once
// per block of 256 code points, when the block is first met.
constexpr char32_t kBlock = 256, kLimit = 0x110000;

// Used only when the C.UTF-8 locale cannot be had.
int fallback_width(char32_t c) {
    if ((c >= 0x0300 && c <= 0x036f) || (c >= 0x200b && c <= 0x200f) ||
        (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe20 && c <= 0xfe2f))
        return 0;
    if ((c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf && c != 0x303f) ||
        (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) ||
        (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xff60) ||
        (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x1f300 && c <= 0x1f64f) ||
        (c >= 0x1f900 && c <= 0x1f9ff) || (c >= 0x20000 && c <= 0x3fffd))
        return 2;
    return 1;
}

const uint8_t* make_block(char32_t first) {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    auto* b = new uint8_t[kBlock];
    locale_t old = utf8 ? uselocale(utf8) : static_cast<locale_t>(nullptr);
    for (char32_t k = 0; k < kBlock; ++k) {
        char32_t c = first + k;
        int w;
        if (utf8) {
            w = wcwidth(static_cast<wchar_t>(c));
            if (w < 0) w = 1;  // unassigned or a control: a narrow box
        } else {
            w = fallback_width(c);
        }
        b[k] = static_cast<uint8_t>(w > 2 ? 2 : w);
    }
    if (utf8) uselocale(old);
    return b;
}

}  // namespace

int char_width(char32_t c) {
    if (c < 0x300) return 1;
    if (c >= kLimit) return 1;
    static std::atomic<const uint8_t*> blocks[kLimit / kBlock];
    std::atomic<const uint8_t*>& slot = blocks[c / kBlock];
    const uint8_t* b = slot.load(std::memory_order_acquire);
    if (!b) {
        const uint8_t* made = make_block(c - c % kBlock);
        if (slot.compare_exchange_strong(b, made, std::memory_order_acq_rel))
            b = made;
        else
            delete[] made;
    }
    return b[c % kBlock];
}

}  // namespace term
