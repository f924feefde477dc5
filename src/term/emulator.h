// The terminal emulator: our tokenizer reads what the application writes
// (term/tokenizer.h) and the state layer here acts on what it hands on:
// text into our own ring grid, cursor motion, erasing, scrolling regions,
// modes, character sets, tab stops and the few reports an application may
// ask for (xterm's behaviour, as far as a shell's programs rely on it).
//
// Replies (device attributes, cursor and status reports, DECRQSS answers)
// are made from the emulator's own state only, so none carries text taken
// from the output stream; titles, colour and clipboard queries (OSC 52
// included) and other reports are refused without a reply. Replies made
// during one feed() are bounded; the pane bounds what waits for the pty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "term/grid.h"
#include "term/tokenizer.h"

namespace term {

// Special keys the emulator encodes (the rest are plain bytes).
enum class SpecialKey {
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
enum KeyMod : unsigned { KeyModShift = 1, KeyModAlt = 2, KeyModCtrl = 4 };

class Emulator : private Tokenizer::Sink {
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

    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }
    // The last glyph filled the row's last column and nothing moved the
    // cursor since: the next glyph starts a new row, so the insertion point
    // is past the end of this one.
    bool cursor_past_edge() const { return wrap_pending_; }
    bool reverse_video() const { return reverse_video_; }
    const Pen& pen() const { return pen_; }

    // Bytes for a special key in the modes the application chose (cursor
    // keys mode), xterm style; mods is a KeyMod mask.
    std::string key(SpecialKey key, unsigned mods) const;
    // The brackets around pasted text; empty unless the application asked
    // for bracketed paste.
    std::string paste_start() const;
    std::string paste_end() const;

    // Empty the active screen and put the cursor home (the application is
    // not told); a sequence the application left unfinished is dropped.
    void clear_screen();
    void clear_scrollback() { grid_.clear_scrollback(); }

    // Replies for the application (to go to the pty).
    std::function<void(const char*, size_t)> on_reply;
    std::function<void()> on_bell;
    // Replies one feed() may make; more are dropped (an application that
    // floods queries and never reads its input gets no more).
    static constexpr size_t kMaxReplyBytes = 4096;

    // Plain text normally goes to the grid in runs; off, one character at a
    // time through the general path (the same result: tests compare).
    void set_shortcut(bool on);

    // True when s is made only of replies this emulator can make: CSI
    // reports of digits, ';', '?', '>' and '$', and DECRQSS answers of
    // digits, ';' and a setting's name. The reply path checks every reply
    // with it, and so do the fuzzers.
    static bool reply_well_formed(std::string_view s);

private:
    // --- what the tokenizer hands on (Tokenizer::Sink) ---
    void text_ascii(const char* p, size_t n) override;
    void text(const char32_t* p, size_t n) override;
    void control(unsigned c) override;
    void escape(const Sequence& s) override;
    void csi(const Sequence& s) override;
    void dcs(const Sequence& s, std::string_view data) override;
    void osc(std::string_view data) override;

    // --- the state layer ---
    void put_char(char32_t c);
    void add_mark(char32_t c);
    void wrap_line();
    void index();            // line feed: down, scrolling the region at its bottom
    void reverse_index();
    void carriage_return();
    void move_to(int row, int col);            // absolute, clamped
    void move_to_origin(int row, int col);     // CUP: relative to the region in origin mode
    void tab_forward(int n);
    void tab_back(int n);
    void erase_display(int how);
    void erase_line(int how);
    void insert_chars(int n);
    void delete_chars(int n);
    void insert_lines(int n);
    void delete_lines(int n);
    void set_region(int top, int bottom);
    void set_mode(const Sequence& s, bool on);
    int mode_state(int mode, bool dec) const;  // for DECRQM: 1 set, 2 reset, 0 unknown
    void sgr(const Sequence& s);
    void save_cursor();
    void restore_cursor();
    void soft_reset();
    void hard_reset();
    void reset_tabs(int from);
    void decrqss(std::string_view what);
    void reply(const std::string& s);
    char32_t map_charset(char32_t c);

    Tokenizer tok_;
    Grid grid_;
    Pen pen_;
    int row_ = 0, col_ = 0;
    bool wrap_pending_ = false;
    int top_ = 0, bottom_ = 0;   // the scrolling region: rows [top_, bottom_)

    // Modes.
    bool insert_ = false, newline_ = false, cursor_keys_ = false, origin_ = false, autowrap_ = true;
    bool cursor_visible_ = true, reverse_video_ = false, bracketed_paste_ = false, keypad_ = false;
    int mouse_ = 0;            // the mouse tracking mode asked for (1000, 1002, 1003), kept only
    int cursor_style_ = 0;     // DECSCUSR, kept only (the pane draws a block)

    // Character sets: G0..G3, which is in GL, a single shift pending.
    enum Charset : uint8_t { Ascii, DecGraphics, British };
    Charset g_[4] = {Ascii, Ascii, Ascii, Ascii};
    int gl_ = 0;
    int single_shift_ = 0;

    struct Saved {
        int row = 0, col = 0;
        bool pending = false, origin = false, autowrap = true;
        Pen pen;
        Charset g[4] = {Ascii, Ascii, Ascii, Ascii};
        int gl = 0;
    };
    Saved saved_[2];   // one for each screen, as xterm keeps them

    std::vector<uint8_t> tabs_;
    char32_t last_char_ = 0;   // the last graphic character, for REP
    bool shortcut_ = true;
    std::string replies_;
};

}  // namespace term
