#include "term/emulator.h"

#include <algorithm>
#include <cstring>

namespace term {

static int clamp_rows(int r) {
    return std::clamp(r, 1, Emulator::kMaxRows);
}

// Two columns at least, so that a wide character has room.
static int clamp_cols(int c) {
    return std::clamp(c, 2, Emulator::kMaxCols);
}

Emulator::Emulator(int rows, int cols)
    : tokenizer_(*this), grid_(clamp_rows(rows), clamp_cols(cols)) {
    region_bottom_ = grid_.rows();
    margin_right_ = grid_.cols();
    reset_tabs(0);
    grid_.mark_all_dirty();
}

Emulator::~Emulator() = default;

void Emulator::set_shortcut(bool on) {
    text_runs_ = on;
    tokenizer_.set_runs(on);
}

void Emulator::feed(const char* bytes, size_t len) {
    tokenizer_.feed(bytes, len);
    if (replies_.empty()) return;
    // The replies are in a local string before the callback runs, so they stay valid even if
    // on_reply calls feed again.
    std::string out = replies_.take();
    if (on_reply) on_reply(out.data(), out.size());
}

void Emulator::save_cursor() {
    Saved& s = saved_[grid_.alt_active() ? 1 : 0];
    s.row = cursor_row_;
    s.col = cursor_col_;
    s.wrap_pending = wrap_pending_;
    s.origin = modes_.origin;
    s.pen = pen_;  // with the protection new characters get (DECSCA)
    std::copy(std::begin(charsets_), std::end(charsets_), std::begin(s.charsets));
    s.charset_in_gl = charset_in_gl_;
}

void Emulator::restore_cursor() {
    const Saved& s = saved_[grid_.alt_active() ? 1 : 0];
    move_to(s.row, s.col);  // clamped: the size may have changed since
    wrap_pending_ = s.wrap_pending && cursor_col_ == grid_.cols() - 1;
    modes_.origin = s.origin;
    pen_ = s.pen;
    set_link(link_);  // the link is not part of what is saved
    std::copy(std::begin(s.charsets), std::end(s.charsets), std::begin(charsets_));
    charset_in_gl_ = s.charset_in_gl;
    single_shift_to_ = 0;
}

// DECSCL: 61 is the VT100 (7-bit controls only); 62 to 65 the VT200 to
// VT500, with 8-bit controls unless the second parameter is 1. The level
// changes after a soft reset; levels it does not know change nothing.
void Emulator::set_conformance(int level, int controls) {
    if (level < 61 || level > 65) return;
    soft_reset();
    conformance_level_ = level;
    eight_bit_controls_ = level > 61 && controls != 1;
}

void Emulator::soft_reset() {
    modes_.cursor_visible = true;
    modes_.insert = modes_.origin = modes_.cursor_keys = modes_.keypad = false;
    modes_.autowrap = true;
    // A reset hands the mouse back to the pane: after a program that left
    // reporting on, clicks no longer reach the shell as bytes.
    modes_.mouse_tracking = modes_.mouse_encoding = 0;
    modes_.cursor_shape = CursorShape::Block;
    modes_.cursor_blink = true;
    reset_margins();
    pen_ = Pen{};  // and new characters are not protected
    link_ = 0;
    for (Charset& g : charsets_) g = Ascii;
    charset_in_gl_ = single_shift_to_ = 0;
    saved_[0] = saved_[1] = Saved{};
    grid_.row(cursor_row_).dirty = true;
}

void Emulator::hard_reset() {
    soft_reset();
    grid_.set_alt(false);
    modes_.newline = modes_.reverse_video = modes_.bracketed_paste = false;
    modes_.mouse_tracking = 0;
    modes_.lr_margins = modes_.allow_columns = modes_.columns_132 = modes_.focus_events = false;
    margin_left_ = 0;
    margin_right_ = grid_.cols();
    conformance_level_ = 64;
    eight_bit_controls_ = attr_rectangle_ = false;
    modify_other_keys_ = 0;
    kbd_flags_[0] = kbd_flags_[1] = {0};
    saved_modes_.clear();
    end_synchronized_update();
    last_char_ = 0;
    reset_tabs(0);
    colours_->now = colours_->base;
    grid_.clear_screen();
    grid_.mark_all_dirty();
    move_to(0, 0);
}

void Emulator::resize(int rows, int cols) {
    rows = clamp_rows(rows);
    cols = clamp_cols(cols);
    if (rows == grid_.rows() && cols == grid_.cols()) return;
    int old_cols = grid_.cols();
    int delta = 0;
    grid_.resize(rows, cols, cursor_row_, &delta);
    cursor_row_ = std::clamp(cursor_row_ + delta, 0, rows - 1);
    cursor_col_ = std::min(cursor_col_, cols - 1);
    wrap_pending_ = false;
    reset_margins();
    tab_stops_.resize(static_cast<size_t>(cols));
    if (cols > old_cols) reset_tabs(old_cols);
}

void Emulator::clear_screen() {
    tokenizer_.reset();
    grid_.clear_screen();
    move_to(0, 0);
}

std::string Emulator::paste_start() const {
    return modes_.bracketed_paste ? "\033[200~" : "";
}

std::string Emulator::paste_end() const {
    return modes_.bracketed_paste ? "\033[201~" : "";
}

// The insertion point is the cursor; past the row's end when a glyph
// filled its last column.
std::string Emulator::text_to_cursor(long line, int col) const {
    const long cursor = cursor_line();
    const int cursor_col = wrap_pending_ ? grid_.cols() : cursor_col_;
    const long oldest = grid_.pushed() - grid_.scrollback_size();
    if (line < oldest || line > cursor || (line == cursor && col > cursor_col)) return {};
    col = std::max(col, 0);  // left of the row: from its start
    std::string s;
    for (long n = line; n <= cursor; ++n) {
        const Row* r = grid_.line(n);
        if (!r) return {};
        int from = n == line ? col : 0;
        int end = n == cursor ? cursor_col : static_cast<int>(r->cells.size());
        if (n != cursor && !r->wrapped) {
            end = r->used();
        } else if (n != cursor) {
            // A wide character that did not fit left the row's last cell empty.
            while (end > from && r->cells[static_cast<size_t>(end - 1)].ch == 0 &&
                   r->cells[static_cast<size_t>(end - 1)].width == 1)
                --end;
        }
        if (end > from) s += r->text(from, end);
        if (n != cursor && !r->wrapped) s += '\n';
    }
    return s;
}

std::string Emulator::line_to_cursor() const {
    const long cursor_line = grid_.pushed() + cursor_row_;
    const int cursor_col = wrap_pending_ ? grid_.cols() : cursor_col_;
    long first = cursor_line;
    // The alternate screen has no history to continue into.
    const long oldest =
        grid_.alt_active() ? grid_.pushed() : grid_.pushed() - grid_.scrollback_size();
    while (first > oldest) {
        const Row* prev = grid_.line(first - 1);
        if (!prev || !prev->wrapped) break;
        --first;
    }
    std::string s;
    for (long n = first; n < cursor_line; ++n) {
        // No null test is needed: the walk above found each of these rows before moving first back
        // to it.
        const Row* r = grid_.line(n);
        // A wide character that did not fit left the row's last cell empty.
        int end = static_cast<int>(r->cells.size());
        while (end > 0 && r->cells[static_cast<size_t>(end - 1)].ch == 0 &&
               r->cells[static_cast<size_t>(end - 1)].width == 1)
            --end;
        s += r->text(0, end);
    }
    if (const Row* r = grid_.line(cursor_line)) s += r->text(0, cursor_col);
    return s;
}

}  // namespace term
