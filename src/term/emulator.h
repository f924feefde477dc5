// The terminal emulator: our tokenizer (term/tokenizer.h) reads what the
// application writes, and the state layer here acts on what it hands on:
// text into our own ring grid, cursor motion, erasing, scrolling regions,
// modes, character sets, tab stops and the few reports an application may
// ask for (xterm's behaviour, as far as a shell's programs rely on it).
//
// Beside the screen it keeps what the view draws from: the cursor's shape
// and blinking (DECSCUSR, mode 12), the last whole frame while the
// application draws a synchronized update (mode 2026), and the targets of
// the hyperlinks it printed (OSC 8, term/links.h).
//
// Replies (device attributes, cursor and status reports, DECRQSS answers)
// are made from the emulator's own state only, so none carries text taken
// from the output stream; titles, colour and clipboard queries (OSC 52
// included) and other reports are refused without a reply. The shell's
// prompt marks (OSC 133) and its directory (OSC 7) are handed on as
// ShellMark events; they show nothing and are never answered. Replies made
// during one feed() are bounded (term/replies.h); the pane bounds what
// waits for the pty.
//
// The state layer is split by concern, one file each: text.cpp (runs and
// single characters into the grid), editing.cpp (cursor motion, erasing,
// inserting, the scrolling region), esc.cpp (controls and ESC sequences),
// csi.cpp, sgr.cpp, modes.cpp, strings.cpp (DCS and OSC); emulator.cpp
// holds what ties them together (feeding, resets, size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "term/grid.h"
#include "term/keys.h"
#include "term/links.h"
#include "term/mouse.h"
#include "term/replies.h"
#include "term/tokenizer.h"

namespace term {

enum class CursorShape : uint8_t { Block, Underline, Bar };
// What a shell with prompt marks says about its input line and commands:
// where each prompt starts (A) and ends (B, the command's text follows),
// that the command's output starts (C), that it ended with an exit status
// (D), and the current directory (OSC 7, a file URL with the host). Each
// carries where the cursor stood: line as the grid numbers lines
// (Grid::pushed() + screen row), col its column.
struct ShellMark {
    enum Kind : uint8_t { PromptStart, InputStart, OutputStart, CommandEnd, Directory };
    Kind kind = PromptStart;
    long line = 0;
    int col = 0;
    int exit_status = -1;  // CommandEnd: the status, -1 when the shell gave none
    int skip = 0;          // InputStart ";skip=N": the prompt prints N more cells
    std::string host;      // Directory: the URL's host (may be empty)
    std::string path;      // Directory: the path, its %XX escapes decoded
};

// The OSC 133 and OSC 7 string bodies (without "133;" / "7;") read into a
// mark; false for anything else or malformed. The position is not set.
bool parse_prompt_mark(std::string_view body, ShellMark& out);
bool parse_directory_url(std::string_view body, ShellMark& out);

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

    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }
    bool cursor_visible() const { return modes_.cursor_visible; }
    // The last glyph filled the row's last column and nothing moved the
    // cursor since: the next glyph starts a new row, so the insertion point
    // is past the end of this one.
    bool cursor_past_edge() const { return wrap_pending_; }
    bool reverse_video() const { return modes_.reverse_video; }
    bool cursor_keys_mode() const { return modes_.cursor_keys; }  // DECCKM
    const Pen& pen() const { return pen_; }

    // The cursor as the application chose it (DECSCUSR; mode 12 turns
    // blinking on and off): a blinking block after a reset.
    CursorShape cursor_shape() const { return modes_.cursor_shape; }
    bool cursor_blinks() const { return modes_.cursor_blink; }

    // Synchronized updates (mode 2026): between its set and its reset the
    // application draws a frame, and the view shows the screen as it was
    // when the frame began. The emulator keeps no clock: whoever shows the
    // screen ends an update the application left open (it died or hung
    // mid-frame) with end_synchronized_update after a limit of its own.
    struct Frame {
        std::vector<Row> rows;  // the screen's rows, top first
        int cursor_row = 0, cursor_col = 0;
        bool cursor_visible = true;
        CursorShape cursor_shape = CursorShape::Block;
        bool cursor_blink = true;
    };
    bool synchronized() const { return modes_.synchronized; }
    // The frame to show: null unless an update is under way.
    const Frame* held_frame() const { return modes_.synchronized ? &frame_ : nullptr; }
    // Counts the updates begun, so a caller sees a new one even when the
    // last one ended in the same feed.
    unsigned long updates_begun() const { return updates_begun_; }
    void end_synchronized_update();

    // Hyperlinks: a cell flagged AttrLink has a number (Row::link_at);
    // this is its URI, empty when the link is no longer kept.
    std::string_view link_uri(uint32_t n) const { return links_.uri(n); }
    // An OSC 8 id parameter longer than this is dropped (the link stays).
    static constexpr size_t kMaxLinkId = 250;
    // The logical line (wrapped rows joined) from its start up to the
    // cursor, as UTF-8.
    std::string line_to_cursor() const;
    // The text from (line, col) to the cursor: rows joined, a row that did
    // not wrap ends in a newline. Empty when that place is gone from the
    // scrollback or lies after the cursor.
    std::string text_to_cursor(long line, int col) const;
    // The grid's number of the cursor's line (see ShellMark).
    long cursor_line() const { return grid_.pushed() + cursor_row_; }

    // Bytes for a special key in the modes the application chose (cursor
    // keys mode), xterm style; mods is a KeyMod mask.
    std::string key(SpecialKey key, unsigned mods) const {
        return encode_key(key, mods, modes_.cursor_keys);
    }
    // The mouse as the application asked to hear it (Off: it did not), and
    // the report for one event in those modes ("" when they leave it out).
    MouseTracking mouse_tracking() const;  // modes.cpp
    MouseEncoding mouse_encoding() const;  // modes.cpp
    std::string mouse(const MouseEvent& ev) const {
        return encode_mouse(ev, mouse_tracking(), mouse_encoding());
    }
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
    // Prompt marks and directory reports of the shell, as they are parsed.
    std::function<void(const ShellMark&)> on_shell_mark;
    // Replies one feed() may make; more are dropped (an application that
    // floods queries and never reads its input gets no more).
    static constexpr size_t kMaxReplyBytes = ReplyQueue::kMaxBytes;

    // Plain text normally goes to the grid in runs; off, one character at a
    // time through the general path (the same result: tests compare).
    void set_shortcut(bool on);

    // True when s is made only of replies this emulator can make: CSI
    // reports of digits, ';', '?', '>' and '$', and DECRQSS answers of
    // digits, ';' and a setting's name. The reply path checks every reply
    // with it, and so do the fuzzers.
    static bool reply_well_formed(std::string_view s) { return term::reply_well_formed(s); }

private:
    // --- what the tokenizer hands on (Tokenizer::Sink) ---
    void text_ascii(const char* p, size_t n) override;            // text.cpp
    void text(const char32_t* p, size_t n) override;              // text.cpp
    void control(unsigned c) override;                            // esc.cpp
    void escape(const Sequence& s) override;                      // esc.cpp
    void csi(const Sequence& s) override;                         // csi.cpp
    void dcs(const Sequence& s, std::string_view data) override;  // strings.cpp
    void osc(std::string_view data) override;                     // strings.cpp
    void osc_too_long(std::string_view head) override;            // strings.cpp

    // --- text.cpp: the text path ---
    void put_char(char32_t c);
    void add_mark(char32_t c);
    void wrap_line();
    char32_t map_charset(char32_t c);

    // --- editing.cpp ---
    void index();  // line feed: down, scrolling the region at its bottom
    void reverse_index();
    void carriage_return();
    void move_to(int row, int col);         // absolute, clamped
    void move_to_origin(int row, int col);  // CUP: relative to the region in origin mode
    void tab_forward(int n);
    void tab_back(int n);
    void reset_tabs(int from);
    void erase_display(int how);
    void erase_line(int how);
    void insert_chars(int n);
    void delete_chars(int n);
    void insert_lines(int n);
    void delete_lines(int n);
    void set_region(int top, int bottom);

    // --- modes.cpp, sgr.cpp, strings.cpp ---
    void set_mode(const Sequence& s, bool on);
    int mode_state(int mode, bool dec) const;  // for DECRQM: 1 set, 2 reset, 0 unknown
    void sgr(const Sequence& s);
    void decrqss(std::string_view what);
    void hyperlink(std::string_view params, std::string_view uri);
    void set_link(uint32_t n);  // 0: the text that follows is no link
    void begin_synchronized_update();
    void set_cursor_style(int ps);           // DECSCUSR
    bool shell_mark(std::string_view data);  // OSC 133 and OSC 7

    // --- emulator.cpp ---
    void save_cursor();
    void restore_cursor();
    void soft_reset();
    void hard_reset();
    void reply(const std::string& s) { replies_.add(s); }

    Tokenizer tokenizer_;
    Grid grid_;
    Pen pen_;
    int cursor_row_ = 0, cursor_col_ = 0;
    bool wrap_pending_ = false;
    int region_top_ = 0, region_bottom_ = 0;  // the scrolling region: rows [top, bottom)

    struct Modes {
        bool insert = false, newline = false, cursor_keys = false, origin = false, autowrap = true;
        bool cursor_visible = true, reverse_video = false, bracketed_paste = false, keypad = false;
        int mouse_tracking = 0;  // the mode asked for (9, 1000, 1002, 1003)
        int mouse_encoding = 0;  // 1005 or 1006 when asked for
        CursorShape cursor_shape = CursorShape::Block;
        bool cursor_blink = true;
        bool synchronized = false;  // mode 2026
    };
    Modes modes_;

    // Character sets: G0..G3, which of them is in GL, and the one a single
    // shift (SS2, SS3) chose for the next character, if any.
    enum Charset : uint8_t { Ascii, DecGraphics, British };
    Charset charsets_[4] = {Ascii, Ascii, Ascii, Ascii};
    int charset_in_gl_ = 0;
    int single_shift_to_ = 0;

    // What DECSC saves and DECRC restores.
    struct Saved {
        int row = 0, col = 0;
        bool wrap_pending = false, origin = false, autowrap = true;
        Pen pen;
        Charset charsets[4] = {Ascii, Ascii, Ascii, Ascii};
        int charset_in_gl = 0;
    };
    Saved saved_[2];  // one for each screen, as xterm keeps them

    std::vector<uint8_t> tab_stops_;  // by column: 1 where a stop is
    char32_t last_char_ = 0;          // the last graphic character, for REP
    bool text_runs_ = true;
    ReplyQueue replies_;

    Frame frame_;  // the screen as it was when the update under way began
    unsigned long updates_begun_ = 0;
    LinkTable links_;
    uint32_t link_ = 0;  // the link the text goes into, 0 for none
};

}  // namespace term
