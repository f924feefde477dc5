// The terminal emulator: libvterm's state layer parses what the application
// writes and calls back into our own Grid (its screen layer is not used).
// Replies the state layer produces (device attributes, cursor reports) pass
// a filter first: only well-formed CSI reports and the numeric DECRQSS
// answers reach the application, so no reply can carry text taken from the
// output stream, and OSC/DCS requests we do not know are refused silently.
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

    // Parse bytes written by the application; everything in one call.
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

    // The filter: the part of raw state-layer output that may go out.
    static std::string filter_replies(const std::string& raw);

private:
    struct Callbacks;
    friend struct Callbacks;
    std::string take_output();
    void flush_replies();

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
    bool past_edge_ = false;
};

}  // namespace term
