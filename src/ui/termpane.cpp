#include "ui/termpane.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "term/pty.h"
#include "ui/services.h"
#include "term/emulator.h"

namespace ui {

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// A producer that never pauses (yes(1)) must not keep the event loop from
// painting and taking keys: one wake-up parses for at most this long (and
// at most so much, should the clock stall).
constexpr auto kPumpTime = std::chrono::milliseconds(4);
constexpr size_t kPumpLimit = 4 * 1024 * 1024;
constexpr int kWheelRows = 3;
constexpr int kFlushRetryMs = 10;
constexpr size_t kMaxQueuedReplies = 4096;

// Characters that end a word for double-click selection: blanks, quotes and
// the shell's operators, so that a path or an option selects whole.
bool word_char(char32_t c) {
    if (c == 0 || c == U' ' || c == U'\t') return false;
    static constexpr char32_t stops[] = U"\"'`()[]{}<>|;&";
    for (const char32_t* p = stops; *p; ++p)
        if (*p == c) return false;
    return true;
}

// Reads the pty on a thread of its own, so that the kernel's side of
// reading (a good part of what a flood costs) overlaps parsing and painting
// on the event thread. The bytes wait in a bounded buffer; while it is full
// the thread reads nothing and the shell's writes block, as they would
// with a slow reader. The event thread watches notify_fd(): it is readable
// while bytes wait (or the shell has ended).
class Reader {
public:
    ~Reader() { stop(); }

    bool start(int pty_fd) {
        stop();
        if (pipe2(notify_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            close_pipes();
            return false;
        }
        pty_ = pty_fd;
        // What the buffer can come to (take() moves the rest down once half
        // of the cap is read), so that it never grows past it.
        buf_.reserve(kCap + kCap / 2 + kReadChunk);
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stop() {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lk(m_);
                stopping_ = true;
            }
            room_.notify_one();
            (void)!::write(wake_[1], "x", 1);
            thread_.join();
        }
        close_pipes();
        buf_.clear();
        off_ = 0;
        notified_ = ended_ = stopping_ = false;
        pty_ = -1;
    }

    int notify_fd() const { return notify_[0]; }

    // Appends up to max waiting bytes to out; *ended once the shell's side
    // has closed and nothing is left.
    void take(std::string& out, size_t max, bool* ended) {
        {
            std::lock_guard<std::mutex> lk(m_);
            size_t k = std::min(buf_.size() - off_, max);
            out.append(buf_, off_, k);
            off_ += k;
            if (off_ == buf_.size()) {
                buf_.clear();
                off_ = 0;
                notified_ = false;
                char drain[64];
                while (::read(notify_[0], drain, sizeof drain) > 0) {
                }
            } else if (off_ >= kCap / 2) {
                buf_.erase(0, off_);
                off_ = 0;
            }
            *ended = ended_ && buf_.empty();
        }
        room_.notify_one();
    }

private:
    static constexpr size_t kCap = 256 * 1024;   // some 4 ms of parsing
    static constexpr size_t kBatch = kReadChunk;
    static constexpr long kQuietNs = 500 * 1000;

    void close_pipes() {
        for (int* p : {notify_, wake_})
            for (int k = 0; k < 2; ++k)
                if (p[k] >= 0) {
                    ::close(p[k]);
                    p[k] = -1;
                }
    }

    // The event thread is told once some bytes wait: at once when they make
    // a batch, else when the pty has been quiet for a moment (a typed key's
    // echo waits that long; a flood wakes the event thread per batch, not
    // per read).
    void run() {
        std::vector<char> chunk(kReadChunk);
        bool due = false;   // bytes wait that the event thread was not told of
        for (;;) {
            {
                std::unique_lock<std::mutex> lk(m_);
                room_.wait(lk, [this] { return stopping_ || buf_.size() - off_ < kCap; });
                if (stopping_) return;
            }
            pollfd p[2] = {{pty_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            const timespec quiet{0, kQuietNs};
            int r = ::ppoll(p, 2, due ? &quiet : nullptr, nullptr);
            if (r < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (r == 0) {
                std::lock_guard<std::mutex> lk(m_);
                tell();
                due = false;
                continue;
            }
            if (p[1].revents) return;
            if (!p[0].revents) continue;
            ssize_t n = ::read(pty_, chunk.data(), chunk.size());
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            std::lock_guard<std::mutex> lk(m_);
            if (n <= 0) {
                ended_ = true;   // EIO: every slave descriptor is closed
                tell();
                return;
            }
            buf_.append(chunk.data(), static_cast<size_t>(n));
            due = !notified_ && buf_.size() - off_ < kBatch;
            if (!due) tell();
        }
    }

    void tell() {   // with m_ held
        if (notified_) return;
        notified_ = true;
        (void)!::write(notify_[1], "x", 1);
    }

    int pty_ = -1;
    int notify_[2] = {-1, -1}, wake_[2] = {-1, -1};
    std::thread thread_;
    std::mutex m_;
    std::condition_variable room_;
    std::string buf_;   // guarded by m_, as the flags are
    size_t off_ = 0;
    bool notified_ = false, ended_ = false, stopping_ = false;
};

}  // namespace

struct TermPane::Impl {
    Impl(TermPane& p, int rows, int cols) : self(p), emu(rows, cols) {}

    struct Pos {
        long line = 0;   // grid line number (term::Grid::pushed() based)
        int col = 0;
        auto operator<=>(const Pos&) const = default;
    };

    TermPane& self;
    term::Emulator emu;
    term::Pty pty;
    int watch = -1;
    bool exited = false;        // the shell ended; a key starts the next one
    bool showing_only = false;  // inside ttysw_output: replies are dropped
    int scroll = 0;
    long seen_pushed = 0;
    Timer flush_timer;
    Reader reader;
    std::chrono::steady_clock::time_point key_at{};   // the last key sent to the shell
    std::string chunk;   // what pump() parses, taken from the reader

    // Selection [start, end) in grid lines; the anchor is the unit (cell,
    // word, line) the press was on.
    bool sel = false, dragging = false;
    int unit = 1;
    Pos anchor_a, anchor_b, start, end;

    const term::Grid& grid() const { return emu.grid(); }
    long line_of(int visible_row) const { return grid().pushed() - scroll + visible_row; }

    void refresh() {
        if (self.view) self.view->refresh();
    }

    // After the emulator took output: keep a scrolled-back view on the same
    // lines, then tell the view once.
    void after_output() {
        long p = grid().pushed();
        long d = p - seen_pushed;
        seen_pushed = p;
        if (grid().alt_active()) scroll = 0;
        else if (scroll > 0 && d > 0) scroll = static_cast<int>(std::min<long>(scroll + d, grid().scrollback_size()));
        scroll = std::min(scroll, grid().scrollback_size());
        refresh();
    }

    void stop_watch() {
        if (watch >= 0) backend().unwatch_fd(watch);
        watch = -1;
    }

    void shell_ended() {
        stop_watch();
        flush_timer.cancel();
        reader.stop();
        pty.close();
        exited = true;
        showing_only = true;
        emu.feed(exited_message, std::strlen(exited_message));
        showing_only = false;
    }

    void write(const char* bytes, size_t len) {
        if (!pty.running()) return;
        pty.write(bytes, len);
        arm_flush();
    }

    // Bytes the pty could not take wait for it; the next read also retries.
    void arm_flush() {
        if (!pty.pending() || flush_timer.pending()) return;
        flush_timer.arm(kFlushRetryMs, [this] {
            if (pty.running() && !pty.flush()) arm_flush();
        });
    }

    // --- selection -----------------------------------------------------------
    Pos pos_of(const TermEvent& ev) const {
        return {line_of(std::clamp(ev.row, 0, emu.rows() - 1)), std::clamp(ev.col, 0, emu.cols())};
    }

    // The extent [a, b) of the unit at p.
    void unit_at(Pos p, Pos& a, Pos& b) const {
        const term::Row* row = grid().line(p.line);
        int n = row ? static_cast<int>(row->cells.size()) : 0;
        if (unit == 3) {
            // The logical line: wrapped rows belong to it.
            long first = p.line, last = p.line;
            while (const term::Row* prev = grid().line(first - 1)) {
                if (!prev->wrapped) break;
                --first;
            }
            while (const term::Row* r = grid().line(last)) {
                if (!r->wrapped || !grid().line(last + 1)) break;
                ++last;
            }
            const term::Row* lr = grid().line(last);
            a = {first, 0};
            b = {last, lr ? lr->used() : 0};
            return;
        }
        int c = std::min(p.col, n > 0 ? n - 1 : 0);
        if (unit == 2 && row && c < n) {
            auto ch = [&](int i) {
                const term::Cell& x = row->cells[static_cast<size_t>(i)];
                return x.width == 0 && i > 0 ? row->cells[static_cast<size_t>(i - 1)].ch : x.ch;
            };
            if (word_char(ch(c))) {
                int l = c, r = c + 1;
                while (l > 0 && word_char(ch(l - 1))) --l;
                while (r < n && word_char(ch(r))) ++r;
                a = {p.line, l};
                b = {p.line, r};
                return;
            }
        }
        a = {p.line, std::min(p.col, n)};
        b = {p.line, std::min(p.col, n) + 1};
    }

    void press(const TermEvent& ev) {
        unit = std::clamp(ev.clicks, 1, 3);
        Pos p = pos_of(ev);
        unit_at(p, anchor_a, anchor_b);
        dragging = true;
        sel = unit > 1;
        start = anchor_a;
        end = anchor_b;
        emu.grid().mark_all_dirty();
        refresh();
    }

    void drag(const TermEvent& ev) {
        Pos a, b;
        unit_at(pos_of(ev), a, b);
        if (a < anchor_a) {
            start = a;
            end = anchor_b;
        } else {
            start = anchor_a;
            end = std::max(b, anchor_b);
        }
        sel = true;
        emu.grid().mark_all_dirty();
        refresh();
    }

    void release() {
        dragging = false;
        if (!sel) return;
        std::string t = text(start, end);
        if (t.empty()) return;
        set_selection(t);
    }

    std::string text(Pos a, Pos b) const {
        std::string s;
        for (long n = a.line; n <= b.line; ++n) {
            const term::Row* row = grid().line(n);
            if (!row) continue;
            int size = static_cast<int>(row->cells.size());
            int from = n == a.line ? a.col : 0;
            bool last = n == b.line;
            int to = last ? std::min(b.col, size) : size;
            if (!(row->wrapped && !last)) to = std::min(to, row->used());
            if (to > from) s += row->text(from, to);
            if (!last && !row->wrapped) s += '\n';
        }
        return s;
    }

    // --- keys ----------------------------------------------------------------
    std::string key_bytes(const TermEvent& ev) {
        bool shift = ev.mods & ModShift, ctrl = ev.mods & ModCtrl, alt = ev.mods & ModAlt;
        std::string esc = alt ? "\x1b" : "";
        switch (ev.key) {
            case Key::None: {
                std::string t = ev.text;
                if (t.empty()) return {};
                if (ctrl && t.size() == 1) {
                    unsigned char c = static_cast<unsigned char>(t[0]);
                    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c &= 0x1f;
                    else switch (c) {
                        case ' ': case '@': case '2': c = 0x00; break;
                        case '[': case '3': c = 0x1b; break;
                        case '\\': case '4': c = 0x1c; break;
                        case ']': case '5': c = 0x1d; break;
                        case '^': case '~': case '6': c = 0x1e; break;
                        case '_': case '-': case '7': c = 0x1f; break;
                        case '?': case '8': c = 0x7f; break;
                        default: break;
                    }
                    t.assign(1, static_cast<char>(c));
                }
                return esc + t;
            }
            case Key::Return: return esc + "\r";
            case Key::BackSpace: return esc + (ctrl ? "\x08" : "\x7f");
            case Key::Tab: return shift ? std::string("\x1b[Z") : esc + "\t";
            case Key::Escape: return esc + "\x1b";
            default: break;
        }
        using term::SpecialKey;
        SpecialKey k;
        switch (ev.key) {
            case Key::Up: k = SpecialKey::Up; break;
            case Key::Down: k = SpecialKey::Down; break;
            case Key::Left: k = SpecialKey::Left; break;
            case Key::Right: k = SpecialKey::Right; break;
            case Key::Home: k = SpecialKey::Home; break;
            case Key::End: k = SpecialKey::End; break;
            case Key::PageUp: k = SpecialKey::PageUp; break;
            case Key::PageDown: k = SpecialKey::PageDown; break;
            case Key::Insert: k = SpecialKey::Insert; break;
            case Key::Delete: k = SpecialKey::Delete; break;
            default:
                if (ev.key < Key::F1 || ev.key > Key::F12) return {};
                k = static_cast<SpecialKey>(static_cast<int>(SpecialKey::F1) + static_cast<int>(ev.key) - static_cast<int>(Key::F1));
                break;
        }
        unsigned m = (shift ? unsigned{term::KeyModShift} : 0u) | (ctrl ? unsigned{term::KeyModCtrl} : 0u) |
                     (alt ? unsigned{term::KeyModAlt} : 0u);
        return emu.key(k, m);
    }

    // The primary selection typed into the shell. Line ends go as Return
    // does; inside a bracketed paste the closing bracket cannot appear, so
    // pasted text cannot end the paste early and run as typed commands.
    void paste(std::string t) {
        if (t.empty()) return;
        std::string s;
        s.reserve(t.size());
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
            s += t[i] == '\n' ? '\r' : t[i];
        }
        std::string open = emu.paste_start();
        if (!open.empty()) {
            static const std::string close_mark = "\x1b[201~";
            for (size_t at; (at = s.find(close_mark)) != std::string::npos;) s.erase(at, close_mark.size());
            s = open + s + emu.paste_end();
        }
        write(s.data(), s.size());
    }
};

TermPane::TermPane(int rows, int cols) : d_(std::make_unique<Impl>(*this, rows, cols)) {
    // An application that asks and never reads its input loses replies
    // once this much waits for the pty; what the user types is never lost.
    d_->emu.on_reply = [this](const char* p, size_t n) {
        if (d_->showing_only || d_->pty.queued() + n > kMaxQueuedReplies) return;
        d_->write(p, n);
    };
    d_->emu.on_bell = [this] { backend().bell(window()); };
}

TermPane::~TermPane() {
    d_->stop_watch();
    d_->reader.stop();
    d_->pty.close();
}

bool TermPane::start_shell(const std::string& shell) {
    shell_ = shell;
    d_->stop_watch();
    d_->flush_timer.cancel();
    d_->reader.stop();
    d_->pty.close();
    std::string err;
    if (!d_->pty.start(shell, rows(), cols(), &err)) {
        d_->exited = true;
        ttysw_output("Cannot start " + shell + ": " + err + "\r\n");
        return false;
    }
    if (!d_->reader.start(d_->pty.fd())) {
        err = std::strerror(errno);
        d_->pty.close();
        d_->exited = true;
        ttysw_output("Cannot start " + shell + ": " + err + "\r\n");
        return false;
    }
    d_->exited = false;
    Impl* d = d_.get();
    d_->watch = backend().watch_fd(d_->reader.notify_fd(), [d] { d->self.pump(); });
    return true;
}

bool TermPane::shell_running() const { return d_->pty.running(); }
size_t TermPane::input_waiting() const { return d_->pty.queued(); }
pid_t TermPane::shell_pid() const { return d_->pty.pid(); }

bool TermPane::line_state(termios& modes, bool& shell_in_front) const {
    if (!d_->pty.running() || tcgetattr(d_->pty.fd(), &modes) != 0) return false;
    shell_in_front = tcgetpgrp(d_->pty.fd()) == d_->pty.pid();
    return true;
}

void TermPane::ttysw_input(const char* bytes, size_t len) { d_->write(bytes, len); }

void TermPane::ttysw_output(const char* bytes, size_t len) {
    d_->showing_only = true;
    d_->emu.feed(bytes, len);
    d_->showing_only = false;
    d_->after_output();
}

size_t TermPane::pump() {
    if (!d_->pty.running()) return 0;
    d_->pty.flush();
    size_t total = 0;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + kPumpTime;
    do {
        d_->chunk.clear();
        d_->reader.take(d_->chunk, kReadChunk, &ended);
        if (d_->chunk.empty()) break;
        d_->emu.feed(d_->chunk.data(), d_->chunk.size());
        total += d_->chunk.size();
    } while (!ended && total < kPumpLimit && std::chrono::steady_clock::now() < until);
    if (ended) d_->shell_ended();
    if (total > 0 || ended) d_->after_output();
    return total;
}

// --- events --------------------------------------------------------------------

void TermPane::set_event_proc(EventProc p) { own_proc_ = std::move(p); }
void TermPane::interpose(EventProc p) { interposed_ = std::move(p); }

void TermPane::deliver(const TermEvent& ev) {
    if (ev.type == TermEvent::KeyDown && d_->exited && !shell_running() && !shell_.empty()) {
        start_shell(shell_);
        return;
    }
    if (interposed_) interposed_(*this, ev);
    else next_event(ev);
}

void TermPane::next_event(const TermEvent& ev) {
    if (own_proc_) own_proc_(*this, ev);
    else default_event(ev);
}

void TermPane::default_event(const TermEvent& ev) {
    switch (ev.type) {
        case TermEvent::KeyDown: {
            if ((ev.mods & ModShift) && (ev.key == Key::PageUp || ev.key == Key::PageDown)) {
                int page = std::max(1, rows() / 2);
                scroll_view(ev.key == Key::PageUp ? page : -page);
                return;
            }
            std::string b = d_->key_bytes(ev);
            if (b.empty()) return;
            if (d_->scroll) scroll_view(-d_->scroll);
            ttysw_input(b);
            d_->key_at = std::chrono::steady_clock::now();
            return;
        }
        case TermEvent::ButtonDown:
            if (ev.button == 1) d_->press(ev);
            else if (ev.button == 2) d_->paste(selection());
            return;
        case TermEvent::Motion:
            if (d_->dragging) d_->drag(ev);
            return;
        case TermEvent::ButtonUp:
            if (ev.button == 1 && d_->dragging) d_->release();
            return;
        case TermEvent::Wheel:
            scroll_view(ev.text == "-" ? -kWheelRows : kWheelRows);
            return;
        case TermEvent::KeyUp:
            return;
    }
}

// --- screen ----------------------------------------------------------------------

int TermPane::rows() const { return d_->emu.rows(); }
int TermPane::cols() const { return d_->emu.cols(); }

void TermPane::resize(int rows, int cols) {
    d_->emu.resize(rows, cols);
    d_->pty.set_size(d_->emu.rows(), d_->emu.cols());
    d_->seen_pushed = d_->grid().pushed();
    d_->scroll = std::min(d_->scroll, d_->grid().scrollback_size());
    d_->refresh();
}

std::string TermPane::row_text(int row) const {
    const term::Row* r = d_->grid().view_row(row, d_->scroll);
    return r ? r->text(0, r->used()) : std::string();
}

std::string TermPane::screen_text() const {
    std::string s;
    for (int r = 0; r < rows(); ++r) {
        if (r) s += '\n';
        s += row_text(r);
    }
    return s;
}

int TermPane::cursor_row() const { return d_->emu.cursor_row(); }
int TermPane::cursor_col() const { return d_->emu.cursor_col(); }

std::string TermPane::line_to_cursor() const {
    const term::Grid& g = d_->grid();
    long cur = g.pushed() + d_->emu.cursor_row();
    int ccol = d_->emu.cursor_past_edge() ? cols() : d_->emu.cursor_col();
    long first = cur;
    // The alternate screen has no history to continue into.
    long floor = g.alt_active() ? g.pushed() : g.pushed() - g.scrollback_size();
    while (first > floor) {
        const term::Row* prev = g.line(first - 1);
        if (!prev || !prev->wrapped) break;
        --first;
    }
    std::string s;
    for (long n = first; n < cur; ++n) {
        const term::Row* r = g.line(n);
        // A wide character that did not fit left the row's last cell empty.
        int hi = static_cast<int>(r->cells.size());
        while (hi > 0 && r->cells[static_cast<size_t>(hi - 1)].ch == 0 &&
               r->cells[static_cast<size_t>(hi - 1)].width == 1)
            --hi;
        s += r->text(0, hi);
    }
    if (const term::Row* r = g.line(cur)) s += r->text(0, ccol);
    return s;
}

void TermPane::clear_display() {
    d_->emu.clear_screen();
    d_->sel = false;
    d_->scroll = 0;
    d_->refresh();
}

void TermPane::clear_scrollback() {
    d_->emu.clear_scrollback();
    d_->sel = false;
    d_->scroll = 0;
    d_->refresh();
}

int TermPane::scrollback_lines() const { return d_->grid().scrollback_size(); }

std::string TermPane::selected_text() const {
    if (!d_->sel || !(d_->start < d_->end)) return {};
    return d_->text(d_->start, d_->end);
}

bool TermPane::cell_selected(int row, int col) const {
    if (!d_->sel) return false;
    Impl::Pos p{d_->line_of(row), col};
    return d_->start <= p && p < d_->end;
}

void TermPane::clear_selection() {
    if (!d_->sel) return;
    d_->sel = false;
    d_->emu.grid().mark_all_dirty();
    d_->refresh();
}

void TermPane::collapse_selection() {
    if (!d_->sel) return;
    d_->start = d_->end;
    d_->emu.grid().mark_all_dirty();
    d_->refresh();
}

int TermPane::scroll_offset() const { return d_->scroll; }

bool TermPane::awaiting_echo() const {
    // Long enough for the echo to come through a flood's backlog.
    return std::chrono::steady_clock::now() - d_->key_at < std::chrono::milliseconds(40);
}

void TermPane::scroll_view(int delta_rows) {
    int max = d_->grid().alt_active() ? 0 : d_->grid().scrollback_size();
    int s = std::clamp(d_->scroll + delta_rows, 0, max);
    if (s == d_->scroll) return;
    d_->scroll = s;
    d_->emu.grid().mark_all_dirty();
    d_->refresh();
}

term::Emulator& TermPane::emulator() { return d_->emu; }
const term::Emulator& TermPane::emulator() const { return d_->emu; }

}  // namespace ui
