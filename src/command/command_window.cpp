/*
 * Handles the Command Window, which composes a command in "C:" and types it into the shell. Return
 * goes through send_command_field, so it reaches the history and the last command; the buttons
 * type straight into the shell and record nothing. Text enters "C:" from the last command, the
 * selection or the terminal's prompt line.
 */
#include "command/command_window.h"

#include "command/command_capture.h"
#include "command/command_line.h"
#include "core/openers.h"
#include "core/place_holders.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

CommandWindow& cw() {
    return W().command_window;
}

void say(const char* message) {
    cw().set_left_footer(message);
}

// Reports an empty selection itself, so callers only return or skip their work.
std::string selected_line() {
    std::string s = get_seln();
    remove_nl(s);
    if (s.empty()) say("No selection made or selection too long");
    return s;
}

}  // namespace

void show_command_window() {
    show_popup(cw(), 0, 600);
}

void FloatingCommandLine() {
    W().base.clear_footer();
    show_command_window();
}

void CommandWindowCommandLine() {
    send_command_field(cw().command);
}

void CommandWindowRun() {
    cw().clear_footer();
    if (cw().command.empty()) return say("No command");
    // The field is left as it is, so the same command can be run again.
    type_into_shell(cw().command.value() + "\n");
    SetupTimer(500);
}

void CommandWindowPush() {
    cw().clear_footer();
    std::string s = selected_line();
    if (s.empty()) return;
    type_into_shell("pushd " + s + "\n");
    SetupTimer(500);
}

void CommandWindowPop() {
    cw().clear_footer();
    type_into_shell("popd\n");
    SetupTimer(500);
}

void CommandWindowRemove() {
    if (cw().command.empty()) return say("No file");
    type_into_shell("rm " + cw().command.value() + "\n");
    SetupTimer(500);
}

void CommandWindowLast() {
    cw().clear_footer();
    const std::string& last = W().defaults.last_command.value();
    if (last.empty()) return say("No command stored");
    cw().command.set(last);
}

void CommandWindowGet() {
    cw().clear_footer();
    std::string s = selected_line();
    // Without a selection "C:" keeps its old text.
    if (!s.empty()) cw().command.set(s);
}

void CommandWindowClearButton() {
    cw().command.set("");
}

void CommandWindowCopy() {
    cw().clear_footer();
    // Passing this window sends the search's failures to its footer instead of the base window's.
    std::optional<std::string> command = find_command_line(kCopyCapture, cw());
    if (!command) return;
    if (command->empty()) return say("No command specified");
    cw().command.set(*command);
    // Comes after "C:" has the text, since the shell's line is dropped here.
    type_into_shell(clear_line_keys(W().base.term));
}

}  // namespace plexa
