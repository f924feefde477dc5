/*
 * Reads the command half-typed at the shell's prompt and can move it into a command field.
 * find_command_line takes the text from the shell's prompt marks when the pane has them, and
 * otherwise cuts it out of the cursor line by the saved prompt or delimiter. A failed search puts
 * its message into the footer the caller passed and gives nullopt, so the caller only has to
 * return.
 */
#include "command/command_capture.h"

#include "command/command_window.h"
#include "core/shell_run.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

// The pane's line is read into a buffer of 1024 bytes.
constexpr size_t kLineBuffer = 1023;

}  // namespace

const CaptureMessages kKeyCapture{true, "No prompt saved", "No command found"};
const CaptureMessages kMoveCapture{true, "No prompter saved", "No command"};
const CaptureMessages kCopyCapture{false, "No prompt saved", "No command found"};

std::optional<std::string> marked_command(const std::string& input, const CaptureMessages& m,
                                          ui::Window& footer) {
    if (input.size() > kLineBuffer) {
        footer.set_left_footer("Couldn't get full line");
        return std::nullopt;
    }
    if (input.empty()) {
        footer.set_left_footer(m.no_command);
        return std::nullopt;
    }
    return input;
}

std::optional<std::string> find_command_in_line(const std::string& line, const CaptureMessages& m,
                                                ui::Window& footer) {
    const DefaultSettings& d = W().defaults;
    bool delimited = d.look_for_delimiter.value() == 1;
    const std::string& marker = delimited ? d.prompt_delimiter.value() : d.prompt.value();
    auto fail = [&](const char* message) -> std::optional<std::string> {
        footer.set_left_footer(message);
        return std::nullopt;
    };
    // kCopyCapture skips this test; an empty marker then matches at byte 0 and start becomes 1.
    if (m.check_empty_marker && marker.empty())
        return fail(delimited ? "No delimiter specified" : m.no_prompt_saved);
    // The limit covers the prompt too, while marked_command counts the command alone; 1023 bytes
    // still pass, 1024 are refused.
    if (line.size() > kLineBuffer) return fail("Couldn't get full line");
    if (line.empty()) return fail("Command not saved");
    size_t start;
    if (!delimited) {
        if (line.compare(0, marker.size(), marker) != 0) return fail("No prompt found");
        start = marker.size() + 1;
    } else {
        size_t at = line.find(marker);
        if (at == std::string::npos) return fail("No delimiter found");
        start = at + marker.size() + 1;
    }
    // With the prompt "host%" start is 6: "host% ls" gives "ls", while "host% " is 6 bytes long
    // and holds no command. The test also keeps substr from throwing when start lies past the end.
    if (start >= line.size()) return fail(m.no_command);
    return line.substr(start);
}

std::optional<std::string> find_command_line(const CaptureMessages& m, ui::Window& footer) {
    // Where the shell marks its prompts, the command is what follows the
    // prompt's end, whatever the prompt looks like.
    const ui::TermPane& pane = W().base.term;
    if (pane.at_input_line()) return marked_command(pane.input_line(), m, footer);
    return find_command_in_line(pane.line_to_cursor(), m, footer);
}

void move_command_line(const CaptureMessages& m) {
    Windows& w = W();
    std::optional<std::string> command = find_command_line(m, w.base);
    if (!command) return;
    if (command->empty()) {
        w.base.command_line.set("");
        w.base.term.take_focus();
        return;
    }
    if (w.defaults.open_long_command_window.value() == 1) {
        w.command_window.command.set(*command);
        if (!w.command_window.shown()) show_command_window();
    } else {
        w.base.command_line.set(*command);
    }
    // Sent only after a field holds the text; when the search fails, the shell's line stays as the
    // user typed it.
    type_into_shell(clear_line_keys(w.base.term));
}

}  // namespace plexa
