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
// Replies (device attributes, cursor, status and window reports, mode and
// setting reports, termcap answers, colour queries, rectangle checksums:
// reports.cpp) are made from the emulator's own state only, so none carries
// text taken from the output stream; title reports answer an empty label,
// window manipulation and clipboard reads (OSC 52) are refused. The
// application's titles, colours (term/palette.h) and clipboard writes are
// kept or handed on (on_title, on_clipboard). The shell's
// prompt marks (OSC 133) and its directory (OSC 7) are handed on as
// ShellMark events; they show nothing and are never answered. Replies made
// during one feed() are bounded (term/replies.h); the pane bounds what
// waits for the pty.
//
// The state layer is split by concern, one file each: text.cpp (runs and
// single characters into the grid), editing.cpp (cursor motion, erasing,
// inserting, the scrolling region), esc.cpp (controls and ESC sequences),
// csi.cpp, sgr.cpp, modes.cpp (with XTSAVE, the column mode and the
// keyboard's modes), rect.cpp (rectangular areas), strings.cpp (DCS and
// OSC); emulator.cpp
// holds what ties them together (feeding, resets, size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "term/grid.h"
#include "term/keys.h"
#include "term/links.h"
#include "term/mouse.h"
#include "term/palette.h"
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

class Emulator final : private Tokenizer::Sink {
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
    // LNM: Return sends CR LF, and LF, VT and FF return the carriage.
    bool newline_mode() const { return modes_.newline; }
    // The left and right margins (DECLRMM, DECSLRM): columns [left, right),
    // the whole width unless the application set them.
    bool lr_margins_mode() const { return modes_.lr_margins; }
    int margin_left() const { return margin_left_; }
    int margin_right() const { return margin_right_; }
    int region_top() const { return region_top_; }
    int region_bottom() const { return region_bottom_; }
    bool reverse_wrap() const { return modes_.reverse_wrap; }            // mode 45
    bool reverse_wrap_extended() const { return modes_.reverse_wrap2; }  // mode 1045
    bool column_mode_allowed() const { return modes_.allow_columns; }    // mode 40
    bool columns_132() const { return modes_.columns_132; }              // DECCOLM
    bool focus_events() const { return modes_.focus_events; }            // mode 1004
    // DECSCL: the conformance level (61 VT100 .. 65 VT500), and whether
    // 8-bit controls were asked for.
    int conformance_level() const { return conformance_level_; }
    bool eight_bit_controls() const { return eight_bit_controls_; }
    // DECSACE: DECCARA and DECRARA work on a rectangle (true) or on the
    // stream of characters from the first position to the last.
    bool attribute_rectangle() const { return attr_rectangle_; }
    // DECSCA: new characters are protected from selective erase.
    bool protecting() const { return (pen_.fg & FgProtected) != 0; }
    // The keyboard as the application asked for it: xterm's modifyOtherKeys
    // level (CSI > 4 ; Pv m) and the progressive keyboard protocol's flags
    // (CSI > flags u; only disambiguation, 1, is kept).
    int modify_other_keys() const { return modify_other_keys_; }
    unsigned keyboard_flags() const { return kbd_flags_[grid_.alt_active() ? 1 : 0].back(); }
    // The column mode wants the window this many columns wide (80 or 132);
    // a window whose size the user sets leaves it unset or ignores it.
    std::function<void(int)> on_columns;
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
    // Bytes for a key that makes text (or Return, Tab, BackSpace, Escape)
    // in the keyboard modes the application chose.
    std::string text_key(std::string_view text, unsigned mods) const {
        return encode_text_key(text, mods, KeyboardModes{modify_other_keys_, keyboard_flags()});
    }
    std::string key(TextKey key, unsigned mods) const {
        return encode_key(key, mods, KeyboardModes{modify_other_keys_, keyboard_flags()},
                          modes_.newline);
    }
    // What the application hears when the pane gains or loses the keyboard
    // focus: CSI I or CSI O in mode 1004, else nothing.
    std::string focus_report(bool in) const {
        return modes_.focus_events ? (in ? "\033[I" : "\033[O") : "";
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

    // The colours to draw with: the application's (OSC 4, 10..19) over the
    // base. The view sets the special colours' base from its theme; a reset
    // (OSC 104, 110..119, RIS) goes back to the base.
    const Palette& palette() const { return colours_->now; }
    void set_base_colours(Rgb foreground, Rgb background, Rgb selection_fg, Rgb selection_bg);
    std::function<void()> on_bell;
    // Prompt marks and directory reports of the shell, as they are parsed.
    std::function<void(const ShellMark&)> on_shell_mark;
    // Replies one feed() may make; more are dropped (an application that
    // floods queries and never reads its input gets no more).
    static constexpr size_t kMaxReplyBytes = ReplyQueue::kMaxBytes;

    // Plain text normally goes to the grid in runs; off, one character at a
    // time through the general path (the same result: tests compare).
    void set_shortcut(bool on);

    // True when s is made only of replies this emulator can make (the
    // shapes term/replies.h lists). The reply path checks every reply with
    // it, and so do the fuzzers.
    static bool reply_well_formed(std::string_view s) { return term::reply_well_formed(s); }

    // What XTVERSION (CSI > q) names: this program and its version.
    static std::string_view identity() { return term::program_identity(); }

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
    // Insert mode: what of the run fits on the cursor's row gets its room in
    // one shift of the row; returns how many characters went in (one or more).
    template <typename Ch>
    size_t insert_run(const Ch* p, size_t n);
    void repeat_last(long n);                 // REP
    void repeat_by_char(char32_t c, long n);  // REP one character at a time
    void wrap_line();
    char32_t map_charset(char32_t c);

    // --- editing.cpp ---
    void index();  // line feed: down, scrolling the region at its bottom
    void reverse_index();
    void carriage_return();
    void cursor_back(int n);                // BS, CUB: to the left margin, or back round it
    void cursor_forward(int n);             // CUF
    void back_index();                      // DECBI
    void forward_index();                   // DECFI
    void move_to(int row, int col);         // absolute, clamped
    void move_to_origin(int row, int col);  // CUP: relative to the region in origin mode
    void tab_forward(int n);
    void tab_back(int n);
    void reset_tabs(int from);
    void erase_display(int how, bool selective = false);
    void erase_line(int how, bool selective = false);
    void insert_chars(int n);
    void delete_chars(int n);
    void insert_lines(int n);
    void delete_lines(int n);
    void insert_columns(int n);  // DECIC
    void delete_columns(int n);  // DECDC
    void set_region(int top, int bottom);
    void set_lr_margins(int left, int right);
    void reset_margins();
    // Rows [top, bottom) between the left and right margins move up or
    // down by n; only whole-width scrolling hands rows to the scrollback.
    void scroll_up_in(int top, int bottom, int n, bool to_scrollback = true);
    void scroll_down_in(int top, int bottom, int n);
    bool in_lr_margins() const {
        return cursor_col_ >= margin_left_ && cursor_col_ < margin_right_;
    }
    // The column text wraps at (one past the last it fills): the right
    // margin from inside the margins, else the row's end; half the row on
    // a double-size line.
    // Never at or left of the cursor: a cursor past the half of a row made
    // double size later writes where it is and wraps.
    int right_edge(const Row& row) const {
        const int end = cursor_col_ < margin_right_ ? margin_right_ : grid_.cols();
        if (row.size == LineSize::Normal) [[likely]]
            return end;
        return std::max(std::min(end, grid_.cols() / 2), cursor_col_ + 1);
    }
    Color blank_bg() const { return color_of(pen_.bg); }
    // Erasing blanks cells (the pen's background, no other look); a
    // selective erase leaves the protected ones.
    void erase_cells(int r, int c0, int c1, bool selective);
    void set_line_size(LineSize size);

    // --- rect.cpp: rectangular areas (DECCRA, DECFRA, DECERA, DECSERA,
    // DECCARA, DECRARA); the sequence's top, left, bottom, right start at k.
    struct Rect {
        int top, left, bottom, right;  // rows [top, bottom), columns [left, right)
    };
    bool rect_of(const Sequence& s, int k, Rect& out) const;
    void rect_csi(const Sequence& s);
    void change_attributes(const Sequence& s, bool reverse);
    void save_private_modes(const Sequence& s);     // XTSAVE
    void restore_private_modes(const Sequence& s);  // XTRESTORE
    void set_column_mode(bool wide);                // DECCOLM
    void keyboard_csi(const Sequence& s);           // CSI > 4 ; Pv m and the CSI u family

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
    void set_titles(std::string_view text, bool title, bool icon);
    void set_colours(int osc, std::string_view data);
    void reset_colours(int osc, std::string_view data);
    void set_colour(int entry, Rgb c);
    void clipboard(std::string_view data);
    void osc_reply(const std::string& body);  // ended as the request was

    // --- reports.cpp ---
    void device_attributes(const Sequence& s);
    void private_status_report(const Sequence& s);
    void window_op(const Sequence& s);
    void report_mode(int mode, bool dec);  // DECRQM
    int fixed_mode_state(int mode, bool dec) const;
    void rectangle_checksum(const Sequence& s);  // DECRQCRA
    void termcap_query(std::string_view data);   // XTGETTCAP

    // --- emulator.cpp ---
    void set_conformance(int level, int controls);  // DECSCL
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
    int margin_left_ = 0, margin_right_ = 0;  // and its columns [left, right)
    int conformance_level_ = 64;
    bool eight_bit_controls_ = false;
    bool attr_rectangle_ = false;
    int modify_other_keys_ = 0;
    // The keyboard flags the application pushed, one stack for each screen;
    // the last is in force (the first, 0, is never popped).
    static constexpr size_t kMaxKeyboardFlags = 16;
    std::vector<unsigned> kbd_flags_[2] = {{0}, {0}};
    // XTSAVE: the private modes saved, with their values.
    std::vector<std::pair<int, bool>> saved_modes_;

    struct Modes {
        bool insert = false, newline = false, cursor_keys = false, origin = false, autowrap = true;
        bool cursor_visible = true, reverse_video = false, bracketed_paste = false, keypad = false;
        int mouse_tracking = 0;  // the mode asked for (9, 1000, 1002, 1003)
        int mouse_encoding = 0;  // 1005 or 1006 when asked for
        CursorShape cursor_shape = CursorShape::Block;
        bool cursor_blink = true;
        bool synchronized = false;  // mode 2026
        bool lr_margins = false, reverse_wrap = false, reverse_wrap2 = false;
        bool allow_columns = false, columns_132 = false, focus_events = false;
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
        bool wrap_pending = false, origin = false;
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

    std::string title_, icon_label_;
    std::vector<std::pair<std::string, std::string>> title_stack_;  // title, icon label
    // The colours now and the base, apart from the state the text path uses.
    struct Colours {
        Palette now = Palette::xterm(), base = Palette::xterm();
    };
    std::unique_ptr<Colours> colours_ = std::make_unique<Colours>();

public:
    // These come after the state the text path reads, which keeps its place
    // in the object (and in the cache lines it shares).

    // What the window reports (CSI 11, 13..16, 19 t) need to know of the
    // window the pane shows in, asked when a report is made; a size or
    // position it leaves 0 is not known and its report is not made. With
    // no window_info set, only the reports in characters are answered.
    struct WindowInfo {
        int cell_width = 0, cell_height = 0;      // a character cell, in pixels
        int text_x = 0, text_y = 0;               // the text area's top left on the screen
        int window_x = 0, window_y = 0;           // the window's top left on the screen
        int window_width = 0, window_height = 0;  // the window with its frame
        int screen_width = 0, screen_height = 0;
        bool iconified = false;
    };
    std::function<WindowInfo()> window_info;

    // Titles (OSC 0, 1, 2 and the title stack, CSI 22 / 23 t): the window
    // title and the icon label as the application last set them, control
    // characters taken out; on_title hears of each change of the title.
    const std::string& title() const { return title_; }
    const std::string& icon_label() const { return icon_label_; }
    std::function<void(const std::string&)> on_title;
    static constexpr size_t kTitleStackDepth = 10;

    // OSC 52 writes: the decoded text for the clipboard or the primary
    // selection. More than kMaxClipboardBytes is refused whole; reads are
    // never answered.
    enum class ClipboardTarget : uint8_t { Clipboard, Primary };
    std::function<void(ClipboardTarget, const std::string&)> on_clipboard;
    static constexpr size_t kMaxClipboardBytes = 1 << 20;
};

}  // namespace term
