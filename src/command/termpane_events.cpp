#include "command/termpane_events.h"

#include <algorithm>
#include <vector>

#include "command/base_tools.h"
#include "command/command_capture.h"
#include "command/command_line.h"
#include "command/history.h"
#include "command/history_status.h"
#include "command/user_commands.h"
#include "core/place_holders.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

using ui::Key;
using ui::TermEvent;

BaseWindow& base() {
    return W().base;
}

bool editing_enabled() {
    return W().defaults.command_line_editing.value() == 1;
}

// The selection's first line, or "" after "No selection made".
std::string selected_line() {
    std::string s = get_seln();
    remove_nl(s);
    if (s.empty()) base().set_left_footer("No selection made");
    return s;
}

void type_and_arm(const std::string& text) {
    type_into_shell(text);
    SetupTimer(500);
}

void type_selection(const char* after) {
    base().clear_footer();
    std::string s = selected_line();
    if (!s.empty()) type_and_arm(s + after);
}

void ctrl_x() {
    base().clear_footer();
    if (W().history_setup.history_list.value() != 0) return;
    move_command_line(kKeyCapture);
}

void ctrl_l() {
    base().clear_footer();
    const std::string& last = W().defaults.last_command.value();
    if (last.empty())
        base().set_left_footer("No command saved");
    else
        base().command_line.set(last);
}

void ctrl_o() {
    base().clear_footer();
    std::string s = get_seln();
    if (s.empty())
        base().set_left_footer("No selection");
    else
        type_and_arm("!" + s + "\n");
}

void f3() {
    base().clear_footer();
    edit_selected_file(false, "No selection made");
}

void f4() {
    base().clear_footer();
    type_into_shell("cd ..\n");
    type_and_arm("ls -aF\n");
}

void f5() {
    base().clear_footer();
    std::string s = selected_line();
    if (s.empty()) return;
    type_into_shell("cd " + s + "\n");
    type_and_arm("ls -aF\n");
}

void middle_button(ui::TermPane& pane) {
    base().clear_footer();
    std::string s = selected_line();
    if (s.empty()) return;
    type_into_shell(s);
    pane.collapse_selection();
}

// What a press does. Pass: the pane gets it, then the action runs.
// Swallow: only the action runs. Typed: the shell gets `typed` instead of
// the key, bypassing the terminal's own translation. History: the event
// goes on to termpane_event_proc2, which walks the history.
enum class Way { Pass, Swallow, Typed, History };
enum class Mode { Any, Enabled, Disabled };

struct Binding {
    bool (*matches)(const TermEvent&);
    Mode mode;
    Way way;
    void (*action)(ui::TermPane&);
    char typed;
};

template <Key K>
bool key(const TermEvent& e) {
    return e.type == TermEvent::KeyDown && e.key == K;
}
template <char C>
bool ctrl(const TermEvent& e) {
    return e.key == Key::None && e.ctrl_key(C);
}
bool middle(const TermEvent& e) {
    return e.type == TermEvent::ButtonDown && e.button == 2;
}

void none(ui::TermPane&) {}
template <void (*F)()>
void act(ui::TermPane&) {
    F();
}

const Binding kBindings[] = {
    // Return is captured in termpane_event_proc itself: it needs the line as
    // it was before the shell got the key.
    {ctrl<'x'>, Mode::Any, Way::Swallow, act<ctrl_x>, 0},
    {ctrl<'l'>, Mode::Any, Way::Swallow, act<ctrl_l>, 0},
    {ctrl<'o'>, Mode::Any, Way::Swallow, act<ctrl_o>, 0},
    {ctrl<'s'>, Mode::Any, Way::Pass,
     [](ui::TermPane&) { base().set_right_footer("Screen is locked. Use ^Q to unlock."); }, 0},
    {ctrl<'q'>, Mode::Any, Way::Pass, [](ui::TermPane&) { base().set_right_footer(""); }, 0},
    {key<Key::F1>, Mode::Any, Way::Swallow, [](ui::TermPane&) { type_selection("\n"); }, 0},
    {key<Key::F2>, Mode::Any, Way::Swallow, [](ui::TermPane&) { type_selection(" &\n"); }, 0},
    {key<Key::F3>, Mode::Any, Way::Swallow, act<f3>, 0},
    {key<Key::F4>, Mode::Any, Way::Swallow, act<f4>, 0},
    {key<Key::F5>, Mode::Any, Way::Swallow, act<f5>, 0},
    {key<Key::F6>, Mode::Any, Way::Swallow, [](ui::TermPane&) { type_selection(""); }, 0},
    {key<Key::F7>, Mode::Any, Way::Swallow, [](ui::TermPane&) { FunctionKeyCommand(0); }, 0},
    {key<Key::F8>, Mode::Any, Way::Swallow, [](ui::TermPane&) { FunctionKeyCommand(1); }, 0},
    {key<Key::F9>, Mode::Any, Way::Swallow, [](ui::TermPane&) { FunctionKeyCommand(2); }, 0},

    {middle, Mode::Enabled, Way::Swallow, middle_button, 0},
    // The arrows go as arrow keys: every shell's line editor binds them in
    // both its editing modes, where Ctrl-P, Ctrl-N, Ctrl-B and Ctrl-F are
    // keys of the emacs mode only.
    {ctrl<'p'>, Mode::Enabled, Way::Typed, none, '\x10'},
    {ctrl<'n'>, Mode::Enabled, Way::Typed, none, '\x0e'},
    {ctrl<'d'>, Mode::Enabled, Way::Typed, none, '\x04'},
    {ctrl<'w'>, Mode::Enabled, Way::Typed, none, '\x17'},
    {ctrl<'u'>, Mode::Enabled, Way::Typed, none, '\x15'},
    {ctrl<'r'>, Mode::Enabled, Way::Typed, none, '\x05'},

    {key<Key::Up>, Mode::Disabled, Way::History, none, 0},
    {key<Key::Down>, Mode::Disabled, Way::History, none, 0},
    {ctrl<'p'>, Mode::Disabled, Way::History, none, 0},
    {ctrl<'n'>, Mode::Disabled, Way::History, none, 0},
};

// A full-screen application (vim, less, mc) gets every key and button as
// typed: the tool's bindings would remap them for the shell's input line or
// type text into the application, and F3..F6, Ctrl-L, Ctrl-O and Ctrl-X are
// keys of its own there.
const Binding* binding_for(const ui::TermPane& pane, const TermEvent& ev) {
    if (pane.application_keys()) return nullptr;
    Mode mode = editing_enabled() ? Mode::Enabled : Mode::Disabled;
    for (const Binding& b : kBindings)
        if ((b.mode == Mode::Any || b.mode == mode) && b.matches(ev)) return &b;
    return nullptr;
}

bool history_previous_key(const TermEvent& ev) {
    return key<Key::Up>(ev) || ctrl<'p'>(ev);
}

}  // namespace

void capture_command(const std::string& line) {
    Windows& w = W();
    if (w.history_setup.history_list.value() != 0) return;
    std::optional<std::string> command = find_command_in_line(line, kKeyCapture, w.base);
    if (!command) return;
    if (command->empty()) {
        w.base.set_left_footer("No command specified");
        return;
    }
    // Cleared first: the save after the command may leave its message there.
    w.base.clear_footer();
    record_command(*command);
    set_last_command(*command);
}

namespace {

// The command as the history keeps it, on one line: a line continued with
// a backslash is joined as the shell joins it; any other line break (a
// here-document, a quote left open) has no one-line form.
std::optional<std::string> one_line(const std::string& command) {
    std::string s;
    for (size_t i = 0; i < command.size(); ++i) {
        if (command[i] == '\\' && i + 1 < command.size() && command[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (command[i] == '\n') return std::nullopt;
        s += command[i];
    }
    return s;
}

}  // namespace

void capture_marked_line(const std::string& line, const std::string& command_so_far) {
    Windows& w = W();
    if (w.history_setup.history_list.value() != 0) return;
    // A continued line may be empty (a here-document's); the first may not.
    if (command_so_far.empty()) marked_command(line, kKeyCapture, w.base);
}

namespace {

// Lines the user had typed that ran before a command of the program's and
// went into the history then, so in the order they ran.
std::vector<std::string>& recorded_early() {
    static std::vector<std::string> lines;
    return lines;
}

void half_line_runs_first(const std::string& line) {
    std::optional<std::string> text = one_line(line);
    if (!text || text->empty() || W().history_setup.history_list.value() != 0) return;
    if (record_command(*text)) recorded_early().push_back(*text);
}

}  // namespace

void shell_command_done(const ui::ShellCommand& c) {
    Windows& w = W();
    if (w.history_setup.history_list.value() != 0) return;
    std::optional<std::string> text = one_line(c.line);
    if (!text || text->empty()) return;
    const std::string side = history_status_path(history_file_path());
    // A command the program typed (the Command field, a button, a menu)
    // went into the history as it was sent, if at all; the side file hears
    // how it ended.
    if (!c.typed) {
        append_history_status(side, c.exit_status, c.directory, *text);
        return;
    }
    w.base.clear_footer();
    auto& early = recorded_early();
    auto it = std::find(early.begin(), early.end(), *text);
    bool recorded = it != early.end();
    if (recorded) early.erase(it);
    if (recorded || record_command(*text))
        append_history_status(side, c.exit_status, c.directory, *text);
    set_last_command(*text);
}

void termpane_event_proc(ui::TermPane& pane, const TermEvent& ev) {
    // A click, drag or wheel notch the application asked for is its own:
    // the middle button types nothing, a release reads no shell status.
    if (pane.mouse_reported(ev)) {
        pane.next_event(ev);
        return;
    }
    bool return_up = ev.type == TermEvent::KeyUp && ev.key == Key::Return;
    bool left_up = ev.type == TermEvent::ButtonUp && ev.button == 1;
    if (return_up || left_up) {
        pane.next_event(ev);
        // The shell may have changed directory: read its status once it has
        // printed its next prompt.
        SetupTimer(500);
        return;
    }
    if (key<Key::Return>(ev) && pane.at_input_line()) {
        // The shell marked where its prompt ends: the command is exactly
        // what follows it, whatever the prompt looks like. It is recorded
        // when the shell says it ended.
        std::string line = pane.take_input_line();
        std::string so_far = pane.pending_command();
        pane.next_event(ev);
        capture_marked_line(line, so_far.size() > line.size() ? so_far : std::string());
        return;
    }
    if (key<Key::Return>(ev) && (pane_program_in_front(pane) || pane.command_running())) {
        // Return is the program's (cat, vim, su, ssh, a shell of its own):
        // a line that matches the prompt (a shell's) is still captured, but
        // nothing is said of one that does not.
        std::string line = pane.application_keys() ? std::string() : pane.line_to_cursor();
        pane.next_event(ev);
        if (line.empty()) return;
        Windows& w = W();
        if (w.history_setup.history_list.value() != 0) return;
        const std::string footer = w.base.left_footer();
        std::optional<std::string> command = find_command_in_line(line, kKeyCapture, w.base);
        if (!command || command->empty()) {
            w.base.set_left_footer(footer);
            return;
        }
        w.base.clear_footer();
        record_command(*command);
        set_last_command(*command);
        return;
    }
    if (key<Key::Return>(ev)) {
        std::string line = pane.line_to_cursor();
        pane.next_event(ev);
        capture_command(line);
        return;
    }
    const Binding* b = binding_for(pane, ev);
    if (!b) {
        pane.next_event(ev);
        return;
    }
    switch (b->way) {
        case Way::Pass:
            pane.next_event(ev);
            b->action(pane);
            break;
        case Way::Swallow:
            b->action(pane);
            break;
        case Way::Typed:
            pane.ttysw_input(&b->typed, 1);
            break;
        case Way::History:
            pane.next_event(ev);
            break;
    }
}

void termpane_event_proc2(ui::TermPane& pane, const TermEvent& ev) {
    const Binding* b = binding_for(pane, ev);
    if (b && b->way == Way::History) {
        base().clear_footer();
        if (history_previous_key(ev))
            history_previous(false);
        else
            history_next(false);
        return;
    }
    pane.default_event(ev);
}

void install_termpane_handlers(ui::TermPane& pane) {
    pane.set_event_proc(termpane_event_proc2);
    pane.interpose(termpane_event_proc);
    pane.on_command = shell_command_done;
    pane.on_exit_status = [](int) { show_exit_status(); };
    pane.on_directory = [](const std::string& dir) { follow_directory(dir); };
    pane.on_prompt = [] { directory_followed(true); };
    on_half_line_run() = half_line_runs_first;
}

}  // namespace plexa
