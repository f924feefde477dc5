#include "ui/termpane.h"

#include <signal.h>
#include <termios.h>

#include <unistd.h>
#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "term/emulator.h"
#include "term/keys.h"
#include "term/pty.h"
#include "term/reader.h"
#include "term/selection.h"
#include "ui/services.h"

namespace ui {

namespace {

// A producer that never pauses (yes(1)) must not keep the event loop from
// painting and taking keys: one wake-up parses for at most this long (and
// at most so much, should the clock stall).
constexpr auto kPumpTime = std::chrono::milliseconds(4);
constexpr size_t kPumpLimit = 4 * 1024 * 1024;
// What one read takes from the pty at most.
constexpr size_t kReadChunk = term::PtyReader::kReadChunk;
// A flood's reader thread gives the pty back to the event thread after this
// long without output.
constexpr int kReaderIdleMs = 50;
constexpr int kWheelRows = 3;
constexpr int kFlushRetryMs = 10;
constexpr size_t kMaxQueuedReplies = 4096;

// The pane's keys that are special keys of the emulator.
struct SpecialKeyOf {
    Key key;
    term::SpecialKey special;
};
constexpr SpecialKeyOf kSpecialKeys[] = {
    {Key::Up, term::SpecialKey::Up},         {Key::Down, term::SpecialKey::Down},
    {Key::Left, term::SpecialKey::Left},     {Key::Right, term::SpecialKey::Right},
    {Key::Home, term::SpecialKey::Home},     {Key::End, term::SpecialKey::End},
    {Key::PageUp, term::SpecialKey::PageUp}, {Key::PageDown, term::SpecialKey::PageDown},
    {Key::Insert, term::SpecialKey::Insert}, {Key::Delete, term::SpecialKey::Delete},
    {Key::F1, term::SpecialKey::F1},         {Key::F2, term::SpecialKey::F2},
    {Key::F3, term::SpecialKey::F3},         {Key::F4, term::SpecialKey::F4},
    {Key::F5, term::SpecialKey::F5},         {Key::F6, term::SpecialKey::F6},
    {Key::F7, term::SpecialKey::F7},         {Key::F8, term::SpecialKey::F8},
    {Key::F9, term::SpecialKey::F9},         {Key::F10, term::SpecialKey::F10},
    {Key::F11, term::SpecialKey::F11},       {Key::F12, term::SpecialKey::F12},
};

// The pane's modifier mask as the emulator's (term/keys.h).
unsigned term_mods(unsigned mods) {
    return (mods & ModShift ? unsigned{term::KeyModShift} : 0u) |
           (mods & ModCtrl ? unsigned{term::KeyModCtrl} : 0u) |
           (mods & ModAlt ? unsigned{term::KeyModAlt} : 0u);
}

bool is_mouse(const TermEvent& ev) {
    return ev.type == TermEvent::ButtonDown || ev.type == TermEvent::ButtonUp ||
           ev.type == TermEvent::Motion || ev.type == TermEvent::Wheel;
}

term::MouseButton mouse_button(const TermEvent& ev) {
    if (ev.type == TermEvent::Wheel)
        return ev.text == "-" ? term::MouseButton::WheelDown : term::MouseButton::WheelUp;
    switch (ev.button) {
        case 1:
            return term::MouseButton::Left;
        case 2:
            return term::MouseButton::Middle;
        case 3:
            return term::MouseButton::Right;
        default:
            return term::MouseButton::None;
    }
}

}  // namespace

struct TermPane::Impl {
    Impl(TermPane& p, int rows, int cols) : self(p), emu(rows, cols) {
        slice.set_screen(emu.rows(), emu.cols());
    }

    TermPane& self;
    term::Emulator emu;
    term::Pty pty;
    int watch = -1;
    bool exited = false;        // the shell ended; a key starts the next one
    bool showing_only = false;  // inside ttysw_output: replies are dropped
    int scroll = 0;
    long seen_pushed = 0;
    Timer flush_timer;
    Timer update_timer;              // ends a synchronized update left open
    unsigned long seen_updates = 0;  // the emulator's updates_begun() when last looked
    std::chrono::steady_clock::time_point key_at{};  // the last key sent to the shell
    std::string chunk;                               // what pump() reads from the pty and parses
    term::ParseSlice slice;                          // how much of it at a time
    // During a flood a thread reads the pty (the kernel's side of reading
    // overlaps parsing); otherwise the event thread reads it as soon as it
    // is readable, with no hand-over between threads.
    term::PtyReader reader;
    bool threaded = false;
    bool pumping = false;  // inside pump()
    Timer reader_timer;    // ends the thread once the flood is over
    void watch_pty() {
        stop_watch();
        threaded = false;
        watch = backend().watch_fd(pty.fd(), [this] { self.pump(); });
    }
    void start_reader() {
        stop_watch();
        if (!reader.start(pty.fd())) return watch_pty();
        threaded = true;
        watch = backend().watch_fd(reader.notify_fd(), [this] { self.pump(); });
    }
    void stop_reader() {
        reader_timer.cancel();
        reader.stop();
        threaded = false;
    }
    // The thread's last bytes are parsed before the event thread reads on.
    void end_reader() {
        std::string rest;
        reader.stop(&rest);
        watch_pty();
        if (rest.empty()) return;
        emu.feed(rest.data(), rest.size());
        after_output();
    }

    term::Selection selection;

    // Who has the button pressed last: the application (its drag and
    // release follow it there, whatever Shift does meanwhile) or the pane.
    enum class Press { None, Application, Pane };
    Press press = Press::None;
    int reported_row = -1, reported_col = -1;  // the cell of the last report
    // What the prompt marks said.
    std::unique_ptr<term::ShellLaunch> launch;  // how the shell was started
    bool marks = false;                         // an input start was marked
    bool at_input = false;
    long input_line = 0;
    int input_col = 0;
    bool output_marks = false;  // the shell marks output starts (C)
    // A command's output started (C) and no prompt came since: a program
    // other than the shell's line editor has the terminal.
    bool running = false;
    bool user_started_last = false;  // the user's Return ended the last command line
    // A command's end or a prompt's start was marked and the input start
    // not yet: the shell is at its prompt, and a program it runs meanwhile
    // (its prompt hook's) reads no input.
    bool prompting = false;
    // Something was typed or pasted since the last line end (Return, a
    // newline, Ctrl-C): the input line may hold it. Otherwise what follows
    // the prompt is output (a background job's) and the line is empty.
    bool line_typed = false;
    void note_input(const char* bytes, size_t len) {
        for (size_t i = 0; i < len; ++i)
            line_typed = !(bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\x03');
    }
    // Commands sent to the shell and not ended yet, the oldest first: the
    // one the user is typing (its lines so far), or ones the program typed.
    struct Pending {
        ShellCommand command;
        bool started = false;  // its output started (C)
    };
    std::deque<Pending> pending;
    std::deque<ShellCommand> commands;
    int last_exit = 0;
    std::string directory, host;

    void reset_marks() {
        marks = at_input = output_marks = running = user_started_last = prompting = false;
        pending.clear();
    }

    void add_pending(std::string line, bool typed) {
        Pending p;
        p.command.line = std::move(line);
        p.command.typed = typed;
        p.command.directory = directory;
        p.command.host = host;
        p.command.start = std::time(nullptr);
        pending.push_back(std::move(p));
    }

    // The oldest command ended. One whose output never started, in a shell
    // that marks output starts, never ran (Ctrl-C on a continued line).
    void end_pending(int status) {
        if (pending.empty()) return;
        Pending p = std::move(pending.front());
        pending.pop_front();
        if (!p.started && output_marks) return;
        p.command.end = std::time(nullptr);
        p.command.exit_status = status;
        commands.push_back(p.command);
        if (commands.size() > kKeptCommands) commands.pop_front();
        if (self.on_command) self.on_command(p.command);
    }

    void on_mark(const term::ShellMark& m) {
        switch (m.kind) {
            case term::ShellMark::PromptStart:
            case term::ShellMark::InputStart:
                // A prompt while a command's output had started: the shell
                // did not mark how it ended (its hook was removed).
                if (!pending.empty() && pending.front().started) end_pending(-1);
                running = false;
                if (self.on_prompt) self.on_prompt();
                if (m.kind == term::ShellMark::PromptStart) {
                    at_input = false;
                    prompting = true;
                    break;
                }
                prompting = false;
                marks = at_input = true;
                input_line = m.line;
                input_col = m.col + m.skip;
                break;
            case term::ShellMark::OutputStart:
                at_input = prompting = false;
                output_marks = running = true;
                for (Pending& p : pending)
                    if (!p.started) {
                        p.started = true;
                        break;
                    }
                break;
            case term::ShellMark::CommandEnd:
                at_input = running = false;
                prompting = true;
                if (m.exit_status >= 0) last_exit = m.exit_status;
                end_pending(m.exit_status);
                if (m.exit_status >= 0 && self.on_exit_status) self.on_exit_status(m.exit_status);
                break;
            case term::ShellMark::Directory:
                directory = m.path;
                host = m.host;
                if (self.on_directory) self.on_directory(directory);
                break;
        }
    }

    const term::Grid& grid() const { return emu.grid(); }
    long line_of(int visible_row) const { return grid().pushed() - scroll + visible_row; }

    void refresh() {
        if (self.view) self.view->refresh();
    }

    // After the emulator took output: keep a scrolled-back view on the same
    // lines, then tell the view once.
    void after_output() {
        follow_selection();
        long p = grid().pushed();
        long d = p - seen_pushed;
        seen_pushed = p;
        if (grid().alt_active())
            scroll = 0;
        else if (scroll > 0 && d > 0)
            scroll = static_cast<int>(std::min<long>(scroll + d, grid().scrollback_size()));
        scroll = std::min(scroll, grid().scrollback_size());
        watch_update();
        refresh();
    }

    // A synchronized update that began gets its time limit, counted from
    // its start; one that ended needs none.
    void watch_update() {
        if (!emu.synchronized()) {
            update_timer.cancel();
            return;
        }
        if (emu.updates_begun() == seen_updates) return;
        seen_updates = emu.updates_begun();
        update_timer.arm(kUpdateLimitMs, [this] {
            emu.end_synchronized_update();
            refresh();
        });
    }

    void stop_watch() {
        if (watch >= 0) backend().unwatch_fd(watch);
        watch = -1;
    }

    void stop_child() {
        stop_watch();
        flush_timer.cancel();
        emu.end_synchronized_update();  // its application is gone
        stop_reader();
        pty.close();
    }

    void shell_ended() {
        stop_watch();
        flush_timer.cancel();
        stop_reader();
        const int status = pty.close();
        exited = true;
        if (self.on_ended) return self.on_ended(status);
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
    term::Selection::Pos pos_of(const TermEvent& ev) const {
        return {line_of(std::clamp(ev.row, 0, emu.rows() - 1)), std::clamp(ev.col, 0, emu.cols())};
    }

    void selection_changed() {
        emu.grid().mark_all_dirty();
        refresh();
    }

    // The text under the selection changed: its highlight goes (the
    // primary selection keeps the text the user took).
    void follow_selection() {
        if (selection.follow(grid())) emu.grid().mark_all_dirty();
    }

    // --- a drag past the top or bottom edge --------------------------------
    int drag_beyond = 0;  // rows above the top (< 0) or below the bottom (> 0)
    int drag_col = 0;

    bool drag_step() {
        if (!selection.dragging() || drag_beyond == 0) return false;
        const int n = std::min(std::abs(drag_beyond), std::max(1, emu.rows() / 2));
        self.scroll_view(drag_beyond < 0 ? n : -n);
        // The selection reaches the row at the edge, under the pointer.
        TermEvent at;
        at.row = drag_beyond < 0 ? 0 : emu.rows() - 1;
        at.col = drag_col;
        selection.drag(grid(), pos_of(at));
        selection_changed();
        return true;
    }

    // Ctrl and the left button on a link hand its URI to the program.
    bool open_link(const TermEvent& ev) {
        if (ev.button != 1 || !(ev.mods & ModCtrl) || !self.on_hyperlink) return false;
        std::string uri = self.link_at(ev.row, ev.col);
        if (uri.empty()) return false;
        self.on_hyperlink(uri);
        return true;
    }

    // --- keys ----------------------------------------------------------------
    std::string key_bytes(const TermEvent& ev) const {
        const unsigned mods = term_mods(ev.mods);
        switch (ev.key) {
            case Key::None:
                return emu.text_key(ev.text, mods);
            case Key::Return:
                return emu.key(term::TextKey::Return, mods);
            case Key::BackSpace:
                return emu.key(term::TextKey::BackSpace, mods);
            case Key::Tab:
                return emu.key(term::TextKey::Tab, mods);
            case Key::Escape:
                return emu.key(term::TextKey::Escape, mods);
            default:
                break;
        }
        for (const SpecialKeyOf& k : kSpecialKeys)
            if (k.key == ev.key) return emu.key(k.special, mods);
        return {};
    }

    // --- the mouse -----------------------------------------------------------
    bool mouse_reported(const TermEvent& ev) const {
        if (!is_mouse(ev) || emu.mouse_tracking() == term::MouseTracking::Off) return false;
        bool follows_press =
            ev.type == TermEvent::ButtonUp || (ev.type == TermEvent::Motion && ev.button != 0);
        if (follows_press && press != Press::None) return press == Press::Application;
        // Shift keeps the mouse for selecting; the scrollback is not the
        // application's screen.
        return !(ev.mods & ModShift) && scroll == 0;
    }

    // A mouse event the pane is done with: reported to the application, or
    // motion with no button that nobody here wants.
    bool take_mouse(const TermEvent& ev) {
        if (!is_mouse(ev)) return false;
        if (!mouse_reported(ev)) {
            if (ev.type == TermEvent::ButtonDown) press = Press::Pane;
            if (ev.type == TermEvent::ButtonUp) press = Press::None;
            return ev.type == TermEvent::Motion && ev.button == 0;
        }
        term::MouseEvent m;
        m.action = ev.type == TermEvent::ButtonUp ? term::MouseEvent::Release
                   : ev.type == TermEvent::Motion ? term::MouseEvent::Motion
                                                  : term::MouseEvent::Press;
        m.button = mouse_button(ev);
        m.mods = term_mods(ev.mods);
        m.row = std::clamp(ev.row, 0, emu.rows() - 1);
        m.col = std::clamp(ev.col, 0, emu.cols() - 1);
        if (ev.type == TermEvent::ButtonDown) press = Press::Application;
        if (ev.type == TermEvent::ButtonUp) press = Press::None;
        // One report per cell the pointer enters, however finely it moves.
        if (m.action == term::MouseEvent::Motion && m.row == reported_row && m.col == reported_col)
            return true;
        std::string b = emu.mouse(m);
        if (b.empty()) return true;
        reported_row = m.row;
        reported_col = m.col;
        write(b.data(), b.size());
        key_at = std::chrono::steady_clock::now();
        return true;
    }

    // The wheel over a full-screen application that did not ask for the
    // mouse: the arrow keys, as in its cursor keys mode, a few per notch.
    void wheel_keys(const TermEvent& ev) {
        std::string k = emu.key(ev.text == "-" ? term::SpecialKey::Down : term::SpecialKey::Up, 0);
        std::string b;
        for (int i = 0; i < kWheelRows; ++i) b += k;
        write(b.data(), b.size());
        key_at = std::chrono::steady_clock::now();
    }

    // The primary selection typed into the shell. Line ends go as Return
    // does; inside a bracketed paste the closing bracket cannot appear, so
    // pasted text cannot end the paste early and run as typed commands.
    void paste(std::string t) {
        if (t.empty()) return;
        // What is typed goes where the shell writes: the live screen.
        if (scroll) self.scroll_view(-scroll);
        std::string s;
        s.reserve(t.size());
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
            s += t[i] == '\n' ? '\r' : t[i];
        }
        std::string open = emu.paste_start();
        if (!open.empty()) {
            static const std::string close_mark = "\x1b[201~";
            for (size_t at; (at = s.find(close_mark)) != std::string::npos;)
                s.erase(at, close_mark.size());
            s = open + s + emu.paste_end();
        }
        note_input(s.data(), s.size());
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
    d_->emu.on_shell_mark = [this](const term::ShellMark& m) { d_->on_mark(m); };
    d_->emu.on_title = [this](const std::string& t) {
        if (on_title) on_title(t);
    };
    d_->emu.on_clipboard = [this](term::Emulator::ClipboardTarget which, const std::string& text) {
        const bool clipboard = which == term::Emulator::ClipboardTarget::Clipboard;
        if (on_clipboard_write) return on_clipboard_write(clipboard, text);
        if (!clipboard) set_selection(text);
    };
}

const std::string& TermPane::title() const {
    return d_->emu.title();
}

TermPane::~TermPane() {
    d_->stop_watch();
    d_->stop_reader();
    d_->pty.close();
}

bool TermPane::start_shell(const std::string& shell) {
    return start_shell(shell, d_->launch ? *d_->launch : term::ShellLaunch{});
}

bool TermPane::start_shell(const std::string& shell, const term::ShellLaunch& how) {
    shell_ = shell;
    d_->launch = std::make_unique<term::ShellLaunch>(how);
    d_->reset_marks();
    d_->stop_child();
    std::string err;
    return started(d_->pty.start(shell, rows(), cols(), &err, how), shell, err);
}

bool TermPane::start_program(const std::vector<std::string>& argv) {
    shell_.clear();
    d_->reset_marks();
    d_->stop_child();
    std::string err;
    return started(d_->pty.start_program(argv, rows(), cols(), &err),
                   argv.empty() ? std::string() : argv[0], err);
}

bool TermPane::adopt_program(term::Pty&& pty, const std::string& name) {
    shell_.clear();
    return adopt(std::move(pty), name);
}

bool TermPane::adopt_shell(term::Pty&& pty, const std::string& shell,
                           const term::ShellLaunch& how) {
    shell_ = shell;
    d_->launch = std::make_unique<term::ShellLaunch>(how);
    return adopt(std::move(pty), shell);
}

bool TermPane::adopt(term::Pty&& pty, const std::string& name) {
    d_->reset_marks();
    d_->stop_child();
    d_->pty = std::move(pty);
    d_->pty.set_size(rows(), cols());
    // What it wrote meanwhile (a shell's first prompt) is on the screen
    // before the pane's first frame.
    char buf[4096];
    long n = 0;
    size_t total = 0;
    while (total < kPumpLimit && (n = d_->pty.read(buf, sizeof buf)) > 0) {
        d_->emu.feed(buf, static_cast<size_t>(n));
        total += static_cast<size_t>(n);
    }
    if (total > 0) d_->after_output();
    return started(d_->pty.running(), name, "it is not running");
}

bool TermPane::started(bool ok, const std::string& what, std::string err) {
    if (!ok) {
        d_->exited = true;
        ttysw_output("Cannot start " + what + ": " + err + "\r\n");
        return false;
    }
    d_->exited = false;
    d_->watch_pty();
    return true;
}

void TermPane::stop_shell() {
    d_->stop_child();
    d_->exited = true;
}

bool TermPane::shell_running() const {
    return d_->pty.running();
}
size_t TermPane::input_waiting() const {
    return d_->pty.queued();
}
pid_t TermPane::shell_pid() const {
    return d_->pty.pid();
}

bool TermPane::line_state(termios& modes, bool& shell_in_front) const {
    if (!d_->pty.running() || tcgetattr(d_->pty.fd(), &modes) != 0) return false;
    // A process group that ended reads nothing: the shell takes the terminal
    // back from it when it next reads (tcsh leaves it to its prompt's end).
    const pid_t group = tcgetpgrp(d_->pty.fd());
    shell_in_front =
        group == d_->pty.pid() || (group > 0 && kill(-group, 0) != 0 && errno == ESRCH);
    return true;
}

void TermPane::ttysw_input(const char* bytes, size_t len) {
    d_->note_input(bytes, len);
    d_->write(bytes, len);
}

void TermPane::focus_changed(bool in) {
    const std::string report = d_->emu.focus_report(in);
    if (!report.empty() && d_->pty.running()) d_->write(report.data(), report.size());
}

void TermPane::ttysw_output(const char* bytes, size_t len) {
    d_->showing_only = true;
    d_->emu.feed(bytes, len);
    d_->showing_only = false;
    d_->after_output();
}

size_t TermPane::pump() {
    if (!d_->pty.running() || d_->pumping) return 0;
    d_->pumping = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{d_->pumping};
    d_->pty.flush();
    size_t total = 0;
    bool ended = false, more = true;
    auto now = std::chrono::steady_clock::now();
    const auto until = now + kPumpTime;
    // Each piece parsed says how long the next may be (term::ParseSlice).
    auto parsed = [this, &now] {
        const auto then = now;
        now = std::chrono::steady_clock::now();
        d_->slice.took(std::chrono::duration_cast<std::chrono::nanoseconds>(now - then).count());
    };
    if (d_->threaded) {
        do {
            d_->chunk.clear();
            d_->reader.take(d_->chunk, d_->slice.piece(), &ended);
            if (d_->chunk.empty()) break;
            d_->emu.feed(d_->chunk.data(), d_->chunk.size());
            total += d_->chunk.size();
            parsed();
        } while (!ended && total < kPumpLimit && now < until);
        Impl* d = d_.get();
        if (!ended) d_->reader_timer.arm(kReaderIdleMs, [d] { d->end_reader(); });
    } else {
        d_->chunk.resize(kReadChunk);
        do {
            const size_t want = std::min(kReadChunk, d_->slice.piece());
            const ssize_t n = ::read(d_->pty.fd(), d_->chunk.data(), want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                more = false;
                break;
            }
            if (n <= 0) {
                ended = true;  // EIO: every slave descriptor is closed
                break;
            }
            d_->emu.feed(d_->chunk.data(), static_cast<size_t>(n));
            total += static_cast<size_t>(n);
            parsed();
        } while (total < kPumpLimit && now < until);
        // Still more after a wake-up's time: a flood, read by a thread.
        if (more && !ended) d_->start_reader();
    }
    if (ended) d_->shell_ended();
    if (total > 0 || ended) d_->after_output();
    return total;
}

// --- events --------------------------------------------------------------------

void TermPane::set_event_proc(EventProc p) {
    own_proc_ = std::move(p);
}
void TermPane::interpose(EventProc p) {
    interposed_ = std::move(p);
}

void TermPane::deliver(const TermEvent& ev) {
    if (ev.type == TermEvent::KeyDown && d_->exited && !shell_running() && !shell_.empty()) {
        start_shell(shell_);
        return;
    }
    if (ev.type == TermEvent::KeyDown || ev.type == TermEvent::KeyUp) {
        const PaneKey k = pane_key(ev);
        if (k != PaneKey::None) {
            if (ev.type == TermEvent::KeyUp) return;
            if (k == PaneKey::Copy) copy_selection();
            if (k == PaneKey::Paste) paste_clipboard();
            if (k == PaneKey::PastePrimary) paste_primary();
            return;
        }
    }
    if (interposed_)
        interposed_(*this, ev);
    else
        next_event(ev);
}

TermPane::PaneKey TermPane::pane_key(const TermEvent& ev) {
    const bool ctrl_shift = (ev.mods & (ModCtrl | ModShift | ModAlt)) == (ModCtrl | ModShift);
    if (ev.key == Key::None && ctrl_shift && (ev.text == "c" || ev.text == "C"))
        return PaneKey::Copy;
    if (ev.key == Key::None && ctrl_shift && (ev.text == "v" || ev.text == "V"))
        return PaneKey::Paste;
    if (ev.key == Key::Insert && (ev.mods & (ModCtrl | ModShift | ModAlt)) == ModShift)
        return PaneKey::PastePrimary;
    return PaneKey::None;
}

void TermPane::copy_selection() {
    const std::string text = selected_text();
    if (!text.empty()) set_clipboard(text);
}

void TermPane::paste_clipboard() {
    d_->paste(clipboard());
}

void TermPane::paste_primary() {
    d_->paste(selection());
}

void TermPane::next_event(const TermEvent& ev) {
    if (own_proc_)
        own_proc_(*this, ev);
    else
        default_event(ev);
}

void TermPane::default_event(const TermEvent& ev) {
    if (d_->take_mouse(ev)) return;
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
            if (d_->open_link(ev)) return;
            if (ev.button == 1) {
                d_->selection.press(d_->grid(), d_->pos_of(ev), ev.clicks);
                d_->selection_changed();
            } else if (ev.button == 2) {
                d_->paste(selection());
            }
            return;
        case TermEvent::Motion:
            if (d_->selection.dragging()) {
                d_->drag_beyond = ev.beyond;
                d_->drag_col = ev.col;
                d_->selection.drag(d_->grid(), d_->pos_of(ev));
                d_->selection_changed();
            }
            return;
        case TermEvent::ButtonUp:
            if (ev.button == 1) d_->drag_beyond = 0;
            if (ev.button == 1 && d_->selection.dragging()) {
                std::string text = d_->selection.release(d_->grid());
                if (!text.empty()) set_selection(text);
            }
            return;
        case TermEvent::Wheel:
            if (d_->grid().alt_active()) {
                d_->wheel_keys(ev);
                return;
            }
            scroll_view(ev.text == "-" ? -kWheelRows : kWheelRows);
            return;
        case TermEvent::KeyUp:
            return;
    }
}

// --- screen ----------------------------------------------------------------------

int TermPane::rows() const {
    return d_->emu.rows();
}
int TermPane::cols() const {
    return d_->emu.cols();
}

void TermPane::resize(int rows, int cols) {
    d_->emu.resize(rows, cols);
    d_->slice.set_screen(d_->emu.rows(), d_->emu.cols());
    d_->follow_selection();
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

int TermPane::cursor_row() const {
    return d_->emu.cursor_row();
}
int TermPane::cursor_col() const {
    return d_->emu.cursor_col();
}

std::string TermPane::line_to_cursor() const {
    return d_->emu.line_to_cursor();
}

void TermPane::clear_display() {
    d_->emu.clear_screen();
    d_->selection.clear();
    d_->scroll = 0;
    d_->refresh();
}

void TermPane::clear_scrollback() {
    d_->emu.clear_scrollback();
    d_->selection.clear();
    d_->scroll = 0;
    d_->refresh();
}

bool TermPane::mouse_reported(const TermEvent& ev) const {
    return d_->mouse_reported(ev);
}

bool TermPane::shell_marks() const {
    return d_->marks;
}

bool TermPane::at_input_line() const {
    // Not application_keys(): zsh's line editor asks for cursor keys mode.
    return d_->at_input && !d_->grid().alt_active();
}

std::string TermPane::input_to_cursor() const {
    if (!at_input_line() || !d_->line_typed) return {};
    return d_->emu.text_to_cursor(d_->input_line, d_->input_col);
}

std::string TermPane::input_line() const {
    std::string line = input_to_cursor();
    if (line.empty() && !(at_input_line() && d_->line_typed)) return line;
    // The rest of the logical line after the cursor, trailing blanks cut.
    const term::Grid& g = d_->grid();
    const long cursor = d_->emu.cursor_line();
    std::string rest;
    int last_end = 0;
    for (long n = cursor;; ++n) {
        const term::Row* r = g.line(n);
        if (!r) break;
        int from = n == cursor ? d_->emu.cursor_col() : 0;
        int end = r->used();
        if (end > from) rest += r->text(from, end);
        last_end = end;
        if (!r->wrapped) break;
    }
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    // A right prompt (zsh's RPROMPT) stands at the row's end after a gap of
    // blanks: it is not input.
    size_t gap = rest.rfind("  ");
    if (gap != std::string::npos && last_end >= cols() - 2 &&
        rest.find_first_not_of(' ', gap) != std::string::npos) {
        rest.erase(gap);
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    }
    return line + rest;
}

bool TermPane::command_running() const {
    return d_->marks && d_->running;
}

bool TermPane::output_marked() const {
    return d_->output_marks;
}

bool TermPane::prompt_coming() const {
    return d_->marks && d_->prompting;
}

bool TermPane::tool_command_first() const {
    return !d_->user_started_last;
}

std::string TermPane::take_input_line() {
    std::string line = input_line();
    if (!at_input_line()) return line;
    d_->at_input = false;
    d_->user_started_last = true;
    // A line after a continuation prompt belongs to the command before it.
    auto& pending = d_->pending;
    if (!pending.empty() && pending.back().command.typed && !pending.back().started)
        pending.back().command.line += "\n" + line;
    else
        d_->add_pending(line, true);
    return line;
}

void TermPane::input_sent(std::string_view text) {
    // Typed while another process group reads the terminal, the text is
    // that program's: the shell never runs it as commands of its own. What
    // the shell wrote so far is read first: its marks may say it is back.
    pump();
    termios modes{};
    bool shell_in_front = true;
    bool elsewhere =
        !at_input_line() && !d_->prompting && line_state(modes, shell_in_front) && !shell_in_front;
    d_->at_input = false;
    if (elsewhere) return;
    d_->user_started_last = false;
    if (!d_->marks) return;
    // Each line is a command of its own for the shell.
    while (!text.empty()) {
        size_t nl = text.find('\n');
        if (nl == std::string_view::npos) break;
        d_->add_pending(std::string(text.substr(0, nl)), false);
        text.remove_prefix(nl + 1);
    }
}

std::string TermPane::pending_command() const {
    const auto& pending = d_->pending;
    if (pending.empty() || !pending.back().command.typed) return {};
    return pending.back().command.line;
}

const ShellCommand* TermPane::running_command() const {
    const auto& pending = d_->pending;
    if (!d_->marks || pending.empty() || !pending.front().started) return nullptr;
    return &pending.front().command;
}

const std::deque<ShellCommand>& TermPane::commands() const {
    return d_->commands;
}
int TermPane::last_exit_status() const {
    return d_->last_exit;
}
const std::string& TermPane::shell_directory() const {
    return d_->directory;
}
const std::string& TermPane::shell_host() const {
    return d_->host;
}

bool TermPane::application_keys() const {
    // Cursor keys mode alone is no full-screen program: zsh's line editor
    // asks for it at every marked prompt.
    return d_->grid().alt_active() || (d_->emu.cursor_keys_mode() && !at_input_line());
}

int TermPane::scrollback_lines() const {
    return d_->grid().scrollback_size();
}

std::string TermPane::selected_text() const {
    return d_->selection.text(d_->grid());
}

bool TermPane::cell_selected(int row, int col) const {
    return d_->selection.contains({d_->line_of(row), col});
}

void TermPane::clear_selection() {
    if (!d_->selection.active()) return;
    d_->selection.clear();
    d_->selection_changed();
}

void TermPane::collapse_selection() {
    if (!d_->selection.active()) return;
    d_->selection.collapse();
    d_->selection_changed();
}

bool TermPane::drag_step() {
    return d_->drag_step();
}

void TermPane::paste(std::string_view text) {
    d_->paste(std::string(text));
}

long TermPane::top_line() const {
    return d_->line_of(0);
}

void TermPane::show_line(long line) {
    const long top = d_->line_of(0);
    if (line >= top && line < top + rows()) return;
    // Brought to the middle of the pane, with what led to it above.
    const long want_top = line - rows() / 2;
    constexpr long kFar = 1L << 30;  // scroll_view() keeps to what there is
    scroll_view(static_cast<int>(std::clamp(top - want_top, -kFar, kFar)));
}

std::string TermPane::link_at(int row, int col) const {
    const term::Row* r = d_->grid().view_row(row, d_->scroll);
    if (!r || row < 0 || row >= rows()) return {};
    return std::string(d_->emu.link_uri(r->link_at(col)));
}

int TermPane::scroll_offset() const {
    return d_->scroll;
}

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

term::Emulator& TermPane::emulator() {
    return d_->emu;
}
const term::Emulator& TermPane::emulator() const {
    return d_->emu;
}

}  // namespace ui
