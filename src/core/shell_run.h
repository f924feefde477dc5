// The two roads a composed command takes out of the program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ui {
class Window;
class TermPane;
}  // namespace ui

namespace plexa {

// Typed into the terminal pane as if the user had typed it; the user's shell
// runs it in view. The control bytes of names, and the bytes line editors
// change (text/quote.h typed_keys), are made to land in the command line as
// they are (text/line_keys.h); when the terminal or the shell cannot take one
// now, nothing is typed, the base window's left footer says why, the bell
// rings and the answer is false.
// A command (text holding a newline) is never typed onto text the user has
// on the shell's input line (known when the shell marks its prompts): a
// notice asks to replace that text, run it first, or cancel (false). Nor is
// it typed, unasked, while the marks say a command of the shell runs (it
// would read the text as its input): a notice asks once for each such
// command to type it all the same or cancel (false). Where no marks tell,
// when another process group reads the pane's terminal (a program, su,
// ssh, a shell of its own) that the user started, nothing is assumed about
// the line (behind a command the program typed, it is typed ahead): a
// notice asks whether to type the command there anyway. The footer says
// "Not at the tool's prompt" when the answer is no.
bool type_into_shell(std::string_view text);

// Another program than the shell's line editor reads the pane's terminal.
bool pane_program_in_front(const ui::TermPane& pane);

// The keys that empty the shell's whole input line in the user's shell and
// editing mode.
std::string clear_line_keys(const ui::TermPane& pane);

// Told of the user's half-typed line that runs before a command of the
// program's ("Run After It"), so the history keeps the order they ran in.
std::function<void(const std::string&)>& on_half_line_run();

// Run by the system shell (/bin/sh -c) without waiting; the child is reaped
// from the event loop when it ends. With log set the text is also appended
// to the Message Board. A command that ends badly (an exit status not 0, 127
// for not found, 126 for not runnable, or a signal) is told, with its status
// and its text, in the left footer of report_to (the window whose action ran
// it; the base window when null) and on the Message Board. A trailing "&" is
// not needed (the command always runs beside the program) and is dropped, so
// the status is the command's own; on_end, when set, hears that wait status
// after the report. Returns false when the shell could not be started.
bool run_system(const std::string& command, bool log = true, ui::Window* report_to = nullptr,
                std::function<void(int status)> on_end = {});

// The windows go: commands still running are no longer watched or told.
void forget_background_commands();

// "Last Command:" of the Default Settings window, which the base window recalls.
void set_last_command(std::string_view command);

}  // namespace plexa
