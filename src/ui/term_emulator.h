// The terminal emulator: libvterm's state layer parses what the application
// writes and calls back into our own Grid (its screen layer is not used).
//
// What reaches libvterm is guarded: DECRQSS requests for settings it does
// not know, C1 code points in UTF-8 and REP are kept from it (in 0.1.4 they
// hit undefined behaviour, a column of -1, and an endless loop). What most
// output is made of (plain ASCII text, carriage returns, line feeds and SGR
// colour changes) takes a fast lane that skips its parser and state layer
// where their handling would only put glyphs in rows and scroll (several
// times less work per byte; tests compare both ways).
//
// Replies the state layer produces (device attributes, cursor reports) pass
// a filter: only well-formed CSI reports and the numeric DECRQSS answers
// reach the application, so no reply carries text taken from the output
// stream; OSC and DCS requests we do not know (titles, colours, OSC 52
// clipboard reads) are refused without a reply.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <vterm_keycodes.h>

#include "ui/term_grid.h"

typedef struct VTerm VTerm;
typedef struct VTermState VTermState;

namespace term {

class Emulator {
public:
    Emulator(int rows, int cols);
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // Parse bytes written by the application. Sequences may be cut anywhere
    // between calls.
    void feed(const char* bytes, size_t len);
    // Clamped to 1..kMaxRows by 2..kMaxCols.
    void resize(int rows, int cols);
    static constexpr int kMaxRows = 1000, kMaxCols = 2000;

    Grid& grid() { return grid_; }
    const Grid& grid() const { return grid_; }
    int rows() const { return grid_.rows(); }
    int cols() const { return grid_.cols(); }

    int cursor_row() const;
    int cursor_col() const;
    bool cursor_visible() const { return cursor_visible_; }
    // The last glyph filled the row's last column and nothing moved the
    // cursor since: the next glyph starts a new row, so the insertion point
    // is past the end of this one.
    bool cursor_past_edge() const;
    bool reverse_video() const { return reverse_video_; }
    const Pen& pen() const { return pen_; }

    // Bytes for a special key in the modes the application chose (cursor
    // keys, keypad), xterm style.
    std::string key(VTermKey key, VTermModifier mods);
    // The brackets around pasted text; empty unless the application asked
    // for bracketed paste.
    std::string paste_start();
    std::string paste_end();

    // Empty the active screen and put the cursor home (the application is
    // not told).
    void clear_screen();
    void clear_scrollback() { grid_.clear_scrollback(); }

    // Replies for the application (to go to the pty), already filtered.
    std::function<void(const char*, size_t)> on_reply;
    std::function<void()> on_bell;

    // Plain text normally skips the parser (same result, less work); tests
    // turn that off to compare.
    void set_shortcut(bool on) { shortcut_ = on; }

    // The filter: the part of raw state-layer output that may go out.
    static std::string filter_replies(const std::string& raw);

private:
    struct Callbacks;
    friend struct Callbacks;
    std::string take_output();
    void flush_replies();
    void write(const char* bytes, size_t len);   // straight to the parser

    // The parser state and modes that decide whether plain text may skip
    // libvterm (see write()).
    struct Shadow {
        enum State : uint8_t { Ground, Esc, CsiLeader, CsiArgs, CsiInter, Str, StrEsc };
        static constexpr int kParams = 16;
        State s = Ground;
        char inter = 0, leader = 0, csi_inter = 0;
        int ninter = 0, np = 0, cur = -1;
        bool leader_bad = false, inter_bad = false;
        int params[kParams] = {};
        bool ascii[4] = {true, true, true, true};
        int gl = 0;
        bool irm = false, lrmm = false, decom = false;
        bool lnm = false;            // a line feed also returns the carriage
        bool region_known = false;   // region_top_/region_bottom_ are libvterm's
        bool line_sizes = false;     // a double-width or -height line was asked for
        bool after_text = false;     // the last byte was text
        // libvterm's text decoders: in UTF-8 mode each of G0..G3 starts as
        // a UTF-8 decoder of its own, and a text call that begins with a
        // non-ASCII byte uses one more ("main"). A designated set decodes
        // by table and hands non-ASCII bytes to main. For each UTF-8
        // decoder: the bytes it still waits for (kUnsure: not known).
        static constexpr int kUnsure = 6, kMain = 4;
        bool table[4] = {};
        int left[5] = {};
        int call = -1;   // the decoder of libvterm's text call (-1: none)
        int repeat = 0;              // a REP just ended: its count
        bool single_shift = false;   // SS2/SS3 waiting for its character

        bool plain() const { return ascii[gl] && !irm && !lrmm && !decom && !single_shift; }
        // Line feeds and carriage returns do only what the fast lane does.
        bool simple_lines() const { return plain() && !lnm && !line_sizes; }
        void step(unsigned char c);
        void escape(unsigned char c);
        void control(unsigned char c1);
        void csi(unsigned char final);
        void reset_modes();
        void text(unsigned char c);   // a byte of text that reaches libvterm
        bool settled() const { return table[gl] || left[gl] == 0; }
    };
    // The fast lane (see term_emulator.cpp): worth entering only for this
    // many bytes it can take.
    static constexpr size_t kMinRun = 8;
    static bool fast_ahead(const char* p, size_t n);
    size_t fast_lane(const char* p, size_t n);
    struct Lane;
    void repeat_last(int count);
    static constexpr int kLastChars = 8;
    uint32_t last_[kLastChars] = {};   // the last glyph put, for REP
    int last_width_ = 0;
    Row saved_row_;   // scratch for the fast lane's hand-over
    // The scrolling region (rows [top, bottom)), asked of libvterm once the
    // stream may have changed it.
    int region_top_ = 0, region_bottom_ = 0;
    void learn_region();
    Shadow shadow_;
    bool shortcut_ = true;

    // Where feed() stands in an escape it holds back (see feed()).
    enum class Guard : uint8_t { Out, Escape, Dcs, DcsEscape, Drop, DropEscape, Lead };
    static size_t scan(const char* bytes, size_t from, size_t len);
    Guard guard_ = Guard::Out;
    std::string hold_;

    VTerm* vt_ = nullptr;
    VTermState* state_ = nullptr;
    Grid grid_;
    Pen pen_;
    std::string out_;   // raw state-layer output since the last look
    bool cursor_visible_ = true;
    bool reverse_video_ = false;
    bool resizing_ = false;
    // Auto-wrap tracking: libvterm 0.1 does not report which rows wrapped.
    // wrap_from_ is the row whose last glyph ended within one column of the
    // right edge with no cursor motion since; a glyph that then lands in
    // column 0 of the next row continues it.
    int wrap_from_ = -1;
    int wrap_col_ = 0;   // where the cursor waits meanwhile
    bool past_edge_ = false;
};

}  // namespace term
