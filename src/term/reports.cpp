// Reports the application may ask for, each answered from the emulator's
// own state: device attributes and identity, the DEC status reports, the
// window reports, the state of a mode (DECRQM), the checksum of a rectangle
// (DECRQCRA) and termcap answers (XTGETTCAP). Window manipulation and the
// title reports' text are refused: a program cannot move the window, nor
// read back what another one set.
#include <algorithm>
#include <cstdio>

#include "term/emulator.h"
#include "term/termcap.h"

#ifndef PLEXA_VERSION_NUMBER
#define PLEXA_VERSION_NUMBER 0
#endif

namespace term {

namespace {

// DA1: a VT420-level terminal (64, with its left and right margins) with
// 132 columns (1), selective erase (6), horizontal scrolling (21), ANSI
// colour (22) and rectangular editing (28).
constexpr const char* kPrimaryAttributes = "\033[?64;1;6;21;22;28c";
// DA2: a VT220 (1), this program's version in tenths (9.9 is 99), no ROM
// cartridge.
const std::string kSecondaryAttributes = "\033[>1;" + std::to_string(PLEXA_VERSION_NUMBER) + ";0c";

std::string csi_report(int kind, int a, int b) {
    return "\033[" + std::to_string(kind) + ";" + std::to_string(a) + ";" + std::to_string(b) + "t";
}

// Positions as xterm reports them: unsigned 16 bits, a negative one wraps.
int position(int v) {
    return v & 0xffff;
}

// Modes that exist but that the pane keeps fixed: DECRQM answers 3
// (permanently set) or 4 (permanently reset) for them, where xterm would
// let them change. A mode the pane comes to keep gets its case in
// mode_state (modes.cpp), which is asked first, and leaves this table.
struct FixedMode {
    int mode;
    bool dec;
    int state;
};
constexpr FixedMode kFixedModes[] = {
    // ANSI modes
    {1, false, 4},   // GATM: guarded areas are not transferred
    {2, false, 4},   // KAM: the keyboard is never locked
    {3, false, 4},   // CRM: controls act, they are not shown
    {5, false, 4},   // SRTM
    {7, false, 4},   // VEM
    {10, false, 4},  // HEM
    {11, false, 4},  // PUM
    {12, false, 3},  // SRM: the pane never echoes locally
    {13, false, 4},  // FEAM
    {14, false, 4},  // FETM
    {15, false, 4},  // MATM
    {16, false, 4},  // TTM
    {17, false, 4},  // SATM
    {18, false, 4},  // TSM
    {19, false, 4},  // EBM
    // DEC private modes
    {2, true, 3},     // DECANM: always ANSI, no VT52 mode
    {4, true, 4},     // DECSCLM: jump scrolling
    {8, true, 4},     // DECARM: key repeat is the desktop's
    {10, true, 4},    // the toolbar
    {18, true, 4},    // DECPFF: no printer
    {19, true, 4},    // DECPEX
    {35, true, 4},    // font shifting
    {41, true, 4},    // more(1) fix
    {42, true, 4},    // DECNRCM: no national character sets
    {44, true, 4},    // the margin bell
    {66, true, 4},    // DECNKM: the keypad sends digits
    {67, true, 4},    // DECBKM: backarrow sends DEL
    {95, true, 4},    // DECNCSM
    {1001, true, 4},  // highlight tracking
    {1007, true, 3},  // the wheel sends arrow keys on the alternate screen
    {1015, true, 4},  // urxvt mouse encoding
    {1034, true, 4},  // eight-bit meta
    {1036, true, 3},  // meta sends escape
};

// Keys, by their terminfo and termcap names: answered with what the key
// sends now (the cursor keys change with DECCKM), as xterm answers them.
struct KeyName {
    std::string_view name;
    SpecialKey key;
};
constexpr KeyName kKeyNames[] = {
    {"kcuu1", SpecialKey::Up},     {"ku", SpecialKey::Up},        {"kcud1", SpecialKey::Down},
    {"kd", SpecialKey::Down},      {"kcuf1", SpecialKey::Right},  {"kr", SpecialKey::Right},
    {"kcub1", SpecialKey::Left},   {"kl", SpecialKey::Left},      {"khome", SpecialKey::Home},
    {"kh", SpecialKey::Home},      {"kend", SpecialKey::End},     {"@7", SpecialKey::End},
    {"kpp", SpecialKey::PageUp},   {"kP", SpecialKey::PageUp},    {"knp", SpecialKey::PageDown},
    {"kN", SpecialKey::PageDown},  {"kich1", SpecialKey::Insert}, {"kI", SpecialKey::Insert},
    {"kdch1", SpecialKey::Delete}, {"kD", SpecialKey::Delete},    {"kf1", SpecialKey::F1},
    {"k1", SpecialKey::F1},        {"kf2", SpecialKey::F2},       {"k2", SpecialKey::F2},
    {"kf3", SpecialKey::F3},       {"k3", SpecialKey::F3},        {"kf4", SpecialKey::F4},
    {"k4", SpecialKey::F4},        {"kf5", SpecialKey::F5},       {"k5", SpecialKey::F5},
    {"kf6", SpecialKey::F6},       {"k6", SpecialKey::F6},        {"kf7", SpecialKey::F7},
    {"k7", SpecialKey::F7},        {"kf8", SpecialKey::F8},       {"k8", SpecialKey::F8},
    {"kf9", SpecialKey::F9},       {"k9", SpecialKey::F9},        {"kf10", SpecialKey::F10},
    {"k;", SpecialKey::F10},       {"kf11", SpecialKey::F11},     {"F1", SpecialKey::F11},
    {"kf12", SpecialKey::F12},     {"F2", SpecialKey::F12},
};

}  // namespace

void Emulator::device_attributes(const Sequence& s) {
    if (s.intermediate_count || s.value(0) != 0) return;
    if (s.final == 'q') {  // XTVERSION
        if (s.leader == '>') reply("\033P>|" + std::string(identity()) + "\033\\");
        return;
    }
    switch (s.leader) {
        case 0:
            reply(kPrimaryAttributes);
            return;
        case '>':
            reply(kSecondaryAttributes);
            return;
        case '=':
            reply("\033P!|00000000\033\\");  // DA3: the unit's number
            return;
        default:
            return;
    }
}

// CSI ? Ps n: the DEC status reports, as xterm answers them for a pane
// without printer, locator or sessions.
void Emulator::private_status_report(const Sequence& s) {
    switch (s.value(0)) {
        case 6:
            reply("\033[?" + std::to_string(cursor_row_ - (modes_.origin ? region_top_ : 0) + 1) +
                  ";" + std::to_string(cursor_col_ - (modes_.origin ? margin_left_ : 0) + 1) + "R");
            return;
        case 15:
            reply("\033[?13n");  // no printer
            return;
        case 25:
            reply("\033[?20n");  // user-defined keys unlocked
            return;
        case 26:
            reply("\033[?27;1;0;0n");  // North American keyboard, ready
            return;
        case 53:
        case 55:
            reply("\033[?50n");  // no locator
            return;
        case 56:
            reply("\033[?57;0n");
            return;
        case 62:
            reply("\033[0000*{");  // no macro space
            return;
        case 63:
            reply("\033P" + std::to_string(s.value(1)) + "!~0000\033\\");
            return;
        case 75:
            reply("\033[?70n");  // ready, no errors
            return;
        case 85:
            reply("\033[?83n");  // no multiple sessions
            return;
        default:
            return;
    }
}

// XTWINOPS: the reports, and the title stack. Moving, resizing, raising
// and iconifying the window (1..10, 24 and up) are refused.
void Emulator::window_op(const Sequence& s) {
    const WindowInfo w = window_info ? window_info() : WindowInfo{};
    const int rows = grid_.rows(), cols = grid_.cols();
    const bool cells_known = w.cell_width > 0 && w.cell_height > 0;
    switch (s.value(0)) {
        case 11:
            if (window_info) reply(w.iconified ? "\033[2t" : "\033[1t");
            return;
        case 13:
            if (!window_info) return;
            if (s.value(1) == 2)
                reply(csi_report(3, position(w.text_x), position(w.text_y)));
            else
                reply(csi_report(3, position(w.window_x), position(w.window_y)));
            return;
        case 14:
            if (s.value(1) == 2) {
                if (w.window_width > 0 && w.window_height > 0)
                    reply(csi_report(4, w.window_height, w.window_width));
            } else if (cells_known) {
                reply(csi_report(4, rows * w.cell_height, cols * w.cell_width));
            }
            return;
        case 15:
            if (w.screen_width > 0 && w.screen_height > 0)
                reply(csi_report(5, w.screen_height, w.screen_width));
            return;
        case 16:
            if (cells_known) reply(csi_report(6, w.cell_height, w.cell_width));
            return;
        case 18:
            reply(csi_report(8, rows, cols));
            return;
        case 19:
            if (cells_known && w.screen_width > 0 && w.screen_height > 0)
                reply(
                    csi_report(9, w.screen_height / w.cell_height, w.screen_width / w.cell_width));
            else
                reply(csi_report(9, rows, cols));
            return;
        case 20:
            reply("\033]L\033\\");  // the icon label is not read back
            return;
        case 21:
            reply("\033]l\033\\");  // nor the title
            return;
        case 22: {
            if (title_stack_.size() >= kTitleStackDepth) title_stack_.erase(title_stack_.begin());
            title_stack_.emplace_back(title_, icon_label_);
            return;
        }
        case 23: {
            if (title_stack_.empty()) return;
            auto [title, icon] = std::move(title_stack_.back());
            title_stack_.pop_back();
            const int which = s.value(1);
            if (which == 0 || which == 1) icon_label_ = icon;
            if ((which == 0 || which == 2) && title != title_) {
                title_ = std::move(title);
                if (on_title) on_title(title_);
            }
            return;
        }
        default:
            return;
    }
}

int Emulator::fixed_mode_state(int mode, bool dec) const {
    for (const FixedMode& f : kFixedModes)
        if (f.mode == mode && f.dec == dec) return f.state;
    return 0;
}

void Emulator::report_mode(int mode, bool dec) {
    int state = mode_state(mode, dec);
    if (state == 0) state = fixed_mode_state(mode, dec);
    reply(std::string(dec ? "\033[?" : "\033[") + std::to_string(mode) + ";" +
          std::to_string(state) + "$y");
}

// DECRQCRA: xterm's sum over the cells of the rectangle (the low byte of
// each character, a blank where none was written, the right half of a wide
// one as 0xff; 0x10 for underline, 0x20 reverse, 0x40 blink, 0x80 bold),
// negated, in four hex digits. Blanks count only before something else on
// their row, or as the rectangle's first cell. Lines and columns are the
// screen's (the region's, in origin mode); 0 or none means the edge.
void Emulator::rectangle_checksum(const Sequence& s) {
    // A flood of requests reads the screen no more often than replies fit.
    if (s.param_count == 0 || !replies_.has_room(24)) return;
    const int rows = grid_.rows(), cols = grid_.cols();
    const int base = modes_.origin ? region_top_ : 0;
    const int last = modes_.origin ? region_bottom_ : rows;
    const int top = std::min(base + s.count(2) - 1, last);
    const int left = std::min(s.count(3) - 1, cols);
    const int bottom = std::min(s.value(4) ? base + s.value(4) : last, last);
    const int right = std::min(s.value(5) ? s.value(5) : cols, cols);
    unsigned total = 0;
    bool first = true;
    for (int r = top; r < bottom; ++r) {
        const Row& row = grid_.row(r);
        unsigned blanks = 0;
        for (int c = left; c < right; ++c) {
            const Cell& x = row.cells[static_cast<size_t>(c)];
            unsigned ch = x.width == 0 ? 0xff : (x.ch ? x.ch : U' ') & 0xff;
            if (x.attrs & AttrUnderline) ch += 0x10;
            if (x.attrs & AttrReverse) ch += 0x20;
            if (x.attrs & AttrBlink) ch += 0x40;
            if (x.attrs & AttrBold) ch += 0x80;
            if (first || ch != ' ') {
                total += ch + blanks;
                blanks = 0;
            } else {
                blanks += ch;
            }
            first = false;
        }
    }
    char sum[8];
    std::snprintf(sum, sizeof sum, "%04X", (0x10000 - (total & 0xffff)) & 0xffff);
    reply("\033P" + std::to_string(s.value(0)) + "!~" + sum + "\033\\");
}

// XTGETTCAP: names in hex, split by ';' (terminfo's names; the keys' by
// termcap's too). The known ones are answered in one
// reply, name=value in hex (a flag without the value), the name as it was
// asked (programs match it); an unknown or malformed name ends the answer
// with an invalid reply.
void Emulator::termcap_query(std::string_view data) {
    static constexpr char digits[] = "0123456789ABCDEF";
    auto unhex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string answer;
    bool bad = data.empty();
    while (!data.empty() && !bad) {
        const size_t semi = data.find(';');
        std::string_view h = data.substr(0, semi);
        data.remove_prefix(semi == std::string_view::npos ? data.size() : semi + 1);
        std::string name;
        for (size_t i = 0; i + 1 < h.size() && !bad; i += 2) {
            const int hi = unhex(h[i]), lo = unhex(h[i + 1]);
            bad = hi < 0 || lo < 0;
            name += static_cast<char>(hi * 16 + lo);
        }
        if (bad || h.empty() || h.size() % 2) {
            bad = true;
            break;
        }
        std::string sent;  // what a key sends now
        for (const KeyName& k : kKeyNames)
            if (k.name == name) sent = key(k.key, 0);
        if (name == "kbs" || name == "kb") sent = "\x7f";  // Backspace sends DEL
        const Capability key_cap{name, sent, false};
        const Capability* cap = sent.empty() ? find_capability(name) : &key_cap;
        if (!cap) {
            bad = true;
            break;
        }
        if (!answer.empty()) answer += ';';
        auto hex = [&](std::string_view v) {
            for (char ch : v) {
                const auto c = static_cast<unsigned char>(ch);
                answer += {digits[c >> 4], digits[c & 15]};
            }
        };
        answer += h;  // the name as it was asked: hex digits of a known name
        if (cap->flag) continue;
        answer += '=';
        hex(cap->value);
    }
    if (!answer.empty()) reply("\033P1+r" + answer + "\033\\");
    if (bad) reply("\033P0+r\033\\");
}

}  // namespace term
