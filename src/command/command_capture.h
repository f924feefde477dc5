// Finding the command the user is typing in the terminal pane: the logical
// line up to the cursor, after the shell's prompt ("Prompt:") or after the
// first "Prompt Ending Delimiter:" when "Look For Ending Delimiter" is set.
// The byte right after the prompt or delimiter is skipped (the prompt's
// closing blank, which the status reader removed).
#pragma once

#include <optional>
#include <string>

namespace ui {
class Window;
}

namespace plexa {

// The three callers (Return and Ctrl-X, the move button, the Command
// Window's "Copy") report the same failures with slightly different words.
struct CaptureMessages {
    bool check_empty_marker;  // report an empty prompt or delimiter first
    const char* no_prompt_saved;
    const char* no_command;  // the command would start at or after the cursor
};
extern const CaptureMessages kKeyCapture, kMoveCapture, kCopyCapture;

// The command from line (the text from the line start to the cursor), or
// nothing after putting the failure into footer's left footer.
std::optional<std::string> find_command_in_line(const std::string& line, const CaptureMessages& m,
                                                ui::Window& footer);
// The command the shell's prompt marks give (input: what follows the
// prompt), with the same failures for an empty or over-long one.
std::optional<std::string> marked_command(const std::string& input, const CaptureMessages& m,
                                          ui::Window& footer);
// The same on the base window's terminal pane, from the prompt marks when
// the shell gives them.
std::optional<std::string> find_command_line(const CaptureMessages& m, ui::Window& footer);

// Ctrl-X and the move button: the command goes into "Command:" (or the
// Command Window's "C:", showing that window, with "Open Long Command
// Window"), and the shell is sent Ctrl-U to drop its half-typed line.
void move_command_line(const CaptureMessages& m);

}  // namespace plexa
