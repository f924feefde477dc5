// The terminal pane record: the toolkit's face of the terminal (src/term/:
// the shell's pty and its reader, the emulator, the selection, key
// encoding). Here are the event chain that key and mouse events pass
// through before they become bytes, ttysw_input and ttysw_output, the
// view of the scrollback and the toolkit hooks (fd watch, timers, bell,
// primary selection).
#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

struct termios;

namespace term {
class Emulator;
class Pty;
struct ShellLaunch;
}  // namespace term

namespace ui {

enum class Key {
    None,  // a printable key: see TermEvent::text
    Return,
    BackSpace,
    Tab,
    Escape,
    Delete,
    Insert,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum Mod : unsigned { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

struct TermEvent {
    enum Type { KeyDown, KeyUp, ButtonDown, ButtonUp, Motion, Wheel };
    Type type = KeyDown;
    Key key = Key::None;
    unsigned mods = 0;
    // For keys: the text the key produces without Ctrl applied ("x" for
    // Ctrl-X); for Wheel: "+" up, "-" down.
    std::string text;
    int button = 0;        // 1 left, 2 middle, 3 right; for Motion the one held, 0 none
    int row = 0, col = 0;  // cell under the pointer, row 0 = top visible row
    int clicks = 1;        // 2 for a double click, 3 for a triple click
    // Motion: rows the pointer is above the pane's top edge (negative) or
    // below its bottom edge (positive); row is then the edge row.
    int beyond = 0;

    bool ctrl_key(char c) const {  // Ctrl and the letter c (lower case)
        return type == KeyDown && (mods & ModCtrl) && text.size() == 1 && (text[0] | 0x20) == c;
    }
};

// One command the shell ran, as its prompt marks told: the command line as
// the user typed it (continuation lines joined by newlines), where and when
// it ran and how it ended.
struct ShellCommand {
    std::string line;
    std::string directory;  // the shell's directory when the command was typed
    std::string host;       // the host that directory was reported from
    std::time_t start = 0, end = 0;
    int exit_status = -1;  // -1: the shell did not say
    bool typed = true;     // false: the program typed it (menus, buttons, ...)
};

class TermPane : public Control {
public:
    // The size of a pane before its window is laid out.
    static constexpr int kFirstRows = 24, kFirstCols = 80;
    TermPane(int rows = kFirstRows, int cols = kFirstCols);
    ~TermPane() override;
    Kind kind() const override { return Kind::TermPane; }

    // --- the shell ---------------------------------------------------------
    // Starts `shell` as a login shell (argv[0] "-name") in a new pty, with
    // TERM=xterm-256color and COLORTERM=truecolor. Returns false, and shows why
    // in the pane, on failure.
    bool start_shell(const std::string& shell);
    // Starts a program with its arguments in the pty instead (not a login
    // shell; a key after it ended starts nothing).
    bool start_program(const std::vector<std::string>& argv);
    // Takes a program already started in a pty of its own (before the pane
    // could start it), as if start_program() had started it; its terminal
    // is given the pane's size. `name` is what a failure message names.
    bool adopt_program(term::Pty&& pty, const std::string& name);
    // The same for a shell started as start_shell(shell, how) would: it is
    // the pane's shell, started again with `how` after it ended.
    bool adopt_shell(term::Pty&& pty, const std::string& shell, const term::ShellLaunch& how);
    // Set, it is told the child's wait status when the child ends, in place of
    // the pane's own message.
    std::function<void(int status)> on_ended;
    // The same with arguments and environment of its own (kept for the
    // shell started again after it ended).
    bool start_shell(const std::string& shell, const term::ShellLaunch& how);
    bool shell_running() const;
    // Hangs the shell up and waits for it (the program is about to end).
    void stop_shell();
    pid_t shell_pid() const;
    const std::string& shell_path() const { return shell_; }

    // The pty's line modes and whether the shell's own process group reads
    // it now: how typed bytes will be taken. False without a shell.
    bool line_state(termios& modes, bool& shell_in_front) const;

    // Bytes to the shell as if typed (the shell echoes them).
    void ttysw_input(const char* bytes, size_t len);
    void ttysw_input(std::string_view s) { ttysw_input(s.data(), s.size()); }
    // The pane gained or lost the keyboard focus: an application that asked
    // (mode 1004) hears of it.
    void focus_changed(bool in);
    // The column mode (DECCOLM) may make the window 80 or 132 columns wide:
    // true only in a window of the pane's own, whose size the user did not
    // set by hand as the base window's pane.
    bool columns_resize_window = false;
    // Bytes written to the shell that the pty has not taken yet.
    size_t input_waiting() const;
    // Bytes to the emulator only: shown, never seen by the shell.
    void ttysw_output(const char* bytes, size_t len);
    void ttysw_output(std::string_view s) { ttysw_output(s.data(), s.size()); }

    // Parse what the shell wrote, as the pane's reader thread took it from
    // the pty (called when some waits; tests may call it). Returns the
    // number of bytes parsed. Called again while it parses (from a mark's
    // callback), it parses nothing.
    size_t pump();

    // --- events ------------------------------------------------------------
    // The chain: deliver() gives the event to the interposed handler, or
    // with none set to next_event(); next_event() gives it to the pane's own
    // event procedure, or with none set to default_event(). Neither handler
    // is followed by anything automatically: the interposed one calls
    // next_event() to pass an event on, and the own procedure calls
    // default_event() when it wants the pane's default handling.
    // After the shell ended, the first key press starts it again (same path)
    // and goes no further.
    using EventProc = std::function<void(TermPane&, const TermEvent&)>;
    void set_event_proc(EventProc p);   // the pane's own event procedure
    void interpose(EventProc p);        // sees every event first
    void deliver(const TermEvent& ev);  // entry point for views and tests
    // From the interposed handler: hand the event on down the chain.
    void next_event(const TermEvent& ev);
    // What the pane does by itself: keys become bytes for the shell, the left
    // button selects (the selection becomes the primary selection), the middle
    // button pastes the primary selection, the wheel scrolls back (over the
    // alternate screen it sends arrow keys). Mouse events the application
    // asked for go to it as reports instead (mouse_reported).
    void default_event(const TermEvent& ev);

    // --- screen ------------------------------------------------------------
    int rows() const;
    int cols() const;
    void resize(int rows, int cols);      // also tells the pty (TIOCSWINSZ)
    std::string row_text(int row) const;  // visible row, trailing blanks cut
    std::string screen_text() const;      // visible rows joined by '\n'
    int cursor_row() const;
    int cursor_col() const;
    // The logical line (wrapped rows joined) from its start up to the cursor,
    // as UTF-8; the insertion point is the cursor.
    std::string line_to_cursor() const;
    void clear_display();  // the visible screen (the shell is not told)
    void clear_scrollback();
    int scrollback_lines() const;

    // Selection on the pane (cell coordinates, rows relative to the visible top;
    // negative rows reach into the scrollback).
    std::string selected_text() const;
    bool cell_selected(int row, int col) const;  // for drawing (visible row)
    void clear_selection();
    // Reduce the selection to an empty one at the end of its text.
    void collapse_selection();

    // --- prompt marks ---------------------------------------------------------
    // The shell marks its prompts (OSC 133): true once it marked the end of
    // a prompt since it started.
    bool shell_marks() const;
    // The shell waits on its input line: a prompt ended and neither Return
    // nor a command typed by the program went since.
    bool at_input_line() const;
    // At the input line: the text typed after the prompt, up to the cursor;
    // empty when nothing was typed or pasted since the last line end (what
    // a background job prints after the prompt is no input).
    std::string input_to_cursor() const;
    // At the input line: the whole text typed after the prompt, wherever the
    // cursor stands (a right prompt at the row's end is not part of it).
    std::string input_line() const;
    // The shell marked a command's output start and no prompt since: another
    // program (or a shell of its own, unmarked) has the terminal.
    bool command_running() const;
    // The shell marked a command's end or its prompt's start, and not yet
    // where the input starts: it draws its prompt, and a program in front
    // meanwhile is one its prompt hook runs.
    bool prompt_coming() const;
    // The shell marks where a command's output starts (dash marks only its
    // prompts).
    bool output_marked() const;
    // The last command line given to the shell was not one the user ended
    // with Return at the marked input line (take_input_line).
    bool tool_command_first() const;
    // A prompt was marked; the shell reported its directory (OSC 7).
    std::function<void()> on_prompt;
    std::function<void(const std::string& directory)> on_directory;
    // Return at the input line: the line's text (as input_line) becomes
    // part of the command the shell is about to run, and is returned.
    std::string take_input_line();
    // The program typed text holding a newline (a command to run): the
    // input line is the shell's again until its next prompt, and the text
    // is the command that next ends.
    void input_sent(std::string_view text);
    // Commands finished (the newest last, at most kKeptCommands); on_command
    // hears of each as it ends.
    static constexpr size_t kKeptCommands = 1000;
    const std::deque<ShellCommand>& commands() const;
    std::function<void(const ShellCommand&)> on_command;
    // The command being typed: the lines Return took so far.
    std::string pending_command() const;
    // The command the shell runs now (its output started and it has not
    // ended): the shell is not at its prompt, and what is typed goes to that
    // command. Null when none runs or the shell does not mark its commands.
    const ShellCommand* running_command() const;
    // Each exit status the shell reports, as it comes.
    std::function<void(int)> on_exit_status;
    // The exit status of the last command the shell ended (0 before any),
    // and its directory and host as it last reported them.
    int last_exit_status() const;
    const std::string& shell_directory() const;
    const std::string& shell_host() const;

    // A full-screen application has the keyboard: it switched to the
    // alternate screen or asked for application cursor keys. Its keys must
    // reach it as typed, not remapped for the shell's input line.
    bool application_keys() const;

    // The application asked for the mouse and this button, motion or wheel
    // event goes to it as a report: not with Shift held (that selects and
    // pastes as ever), not while the view is scrolled back; the drag and
    // release of a reported press follow it. The tool's own mouse bindings
    // leave such an event alone.
    bool mouse_reported(const TermEvent& ev) const;
    // A drag that left the pane above or below: one step scrolls the view
    // on that way (more rows the farther the pointer is) and extends the
    // selection to the edge row. The view repeats it while the button is
    // held out there; false when there is no such drag (stop repeating).
    bool drag_step();

    // Text given to the shell as pasted: line ends as Return, inside the
    // brackets of a bracketed paste when the application asked for them.
    void paste(std::string_view text);
    // The terminal's own copy and paste keys, as on every terminal: they act
    // before any binding, also for a full-screen application, and never
    // reach the shell. Ctrl-Shift-C copies the selection to the clipboard,
    // Ctrl-Shift-V pastes the clipboard, Shift-Insert pastes the primary
    // selection. Plain Ctrl-C stays the shell's interrupt.
    enum class PaneKey { None, Copy, Paste, PastePrimary };
    static PaneKey pane_key(const TermEvent& ev);
    void copy_selection();   // to the clipboard; nothing when none is selected
    void paste_clipboard();  // the clipboard, as paste()
    void paste_primary();    // the primary selection, as paste()

    // Grid line number (term::Grid::line()) of the top visible row.
    long top_line() const;
    // Scrolls the view, if need be, so that the line shows.
    void show_line(long line);

    // The URI of the hyperlink under a visible cell (row 0 = top visible
    // row, as in events); empty for none.
    std::string link_at(int row, int col) const;
    // Ctrl and the left button on a hyperlink: the pane hands its URI here
    // and the click goes no further (no selection starts). The pane opens
    // nothing itself; unset, the click selects as usual.
    std::function<void(const std::string& uri)> on_hyperlink;

    // A synchronized update the application leaves open this long (it died
    // or hung mid-frame) ends by itself, and the screen shows as it is.
    static constexpr int kUpdateLimitMs = 200;

    int scroll_offset() const;  // rows scrolled back, 0 = live screen
    // A key went to the shell a moment ago: its echo should be painted as
    // soon as it is parsed, not at the next frame.
    bool awaiting_echo() const;
    void scroll_view(int delta_rows);

    // The title the application set (OSC 0 and 2, xterm's title stack),
    // control characters left out; on_title hears of each change. The
    // view shows it as the pane's tooltip when title_tip is on (a window
    // of the pane's own shows it as its title instead).
    const std::string& title() const;
    std::function<void(const std::string&)> on_title;
    bool title_tip = true;
    // The application wrote the clipboard (to_clipboard) or the primary
    // selection (OSC 52; its decoded text is bounded). Unset, the primary
    // selection is set through the backend and clipboard writes are lost;
    // the view sets it.
    std::function<void(bool to_clipboard, const std::string& text)> on_clipboard_write;

    Font font;
    term::Emulator& emulator();
    const term::Emulator& emulator() const;

    // Shown in the pane when the shell ends; the next key starts a new shell.
    static constexpr const char* exited_message =
        "\r\n[Shell exited. Press a key to start a new shell.]\r\n";

private:
    bool started(bool ok, const std::string& what, std::string err);
    bool adopt(term::Pty&& pty, const std::string& name);
    struct Impl;
    std::unique_ptr<Impl> d_;
    std::string shell_;
    EventProc own_proc_, interposed_;
};

}  // namespace ui
