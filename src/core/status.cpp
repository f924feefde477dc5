#include "core/status.h"

#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "core/shell_run.h"
#include "files/line_file.h"
#include "files/safe_read.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/process_information.h"
#include "ui/windows/status_display.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

// Keeps at most width - 1 bytes, as the fixed buffers of the reader do.
std::string fit(std::string_view v, size_t width) {
    // A width of 80 keeps 79 bytes. It must be at least 1: for 0 the subtraction wraps to the
    // largest size_t and nothing is cut.
    if (v.size() > width - 1) v = v.substr(0, width - 1);
    return std::string(v);
}

// Shared by the timer callback, which replaces it, and show_exit_status, which reuses it; empty
// until a status file has first been read.
std::string& last_summary() {
    static std::string summary;
    return summary;
}

std::string exit_piece() {
    int status = W().base.term.last_exit_status();
    return status == 0 ? std::string() : "Exit: " + std::to_string(status) + "   ";
}

}  // namespace

bool read_status_file(const std::string& path, ShellStatus& out) {
    out = ShellStatus{};
    if (path.empty()) return false;
    // The program's own file at a fixed name, which the shell rewrites.
    SafeRead in(path, FileTrust::Any, FileLinks::Refuse);
    if (!in) return false;
    std::FILE* f = in.get();
    struct Tag {
        const char* tag;
        std::string* value;
        size_t width;
    };
    const Tag tags[] = {{"P:", &out.prompt, 80},
                        {"C:", &out.cwd, 1024},
                        {"H:", &out.host, 80},
                        {"U:", &out.user, 80},
                        {"V:", &out.view, 100}};
    // Lines as a 1024-byte buffer holds them: the rest of a longer line, or
    // what follows a NUL, is neither read as a line of its own nor allowed to
    // swallow the next one.
    std::string l;
    while (read_line(f, l)) {
        for (const auto& t : tags) {
            if (l.find(t.tag) == std::string::npos) continue;
            std::string_view value = std::string_view(l).substr(l.find(':') + 1);
            if (!value.empty()) *t.value = fit(value, t.width);
            break;
        }
    }
    return true;
}

std::string status_summary(const ShellStatus& s, unsigned mask, long process_id) {
    std::string out;
    // The pieces follow this order and not the bit order: mask 5 (4 + 1) gives the PID, then the
    // view.
    if (mask & 2u) out += "Host: " + s.host + "   ";
    if (mask & 8u) out += "User: " + s.user + "   ";
    if (mask & 4u) out += "PID: " + std::to_string(process_id) + "   ";
    if (mask & 1u) out += "View: " + getfilename(s.view) + "   ";
    return out;
}

std::string status_command(bool csh, bool clearcase, const std::string& file, bool zsh) {
    std::string format = "\"P:%s\\nC:%s\\nH:%s\\nU:%s\\n";
    format += clearcase ? "V:%s\\n\"" : "V:Not_used\\n\"";
    // An unset variable is empty, also under the user's nounset.
    std::string args = csh   ? "\"$prompt\" \"$cwd\" \"$HOST\" \"$USER\""
                       : zsh ? "\"${PS1-}\" \"$PWD\" \"${HOST-}\" \"${USER-}\""
                             : "\"${PS1-}\" \"$PWD\" \"${HOSTNAME-}\" \"${USER-}\"";
    if (clearcase) args += csh ? " \"$CLEARCASE_ROOT\"" : " \"${CLEARCASE_ROOT-}\"";
    // The csh form without the view has two blanks before the redirection.
    // Whatever the user's options and aliases: the redirection overwrites
    // with noclobber set, and printf is the shell's own (an alias of it is
    // not expanded after "command", "builtin" or a backslash).
    const char* redirect = csh ? (clearcase ? " >! " : "  >! ") : " >| ";
    // zsh's "command" runs the program of that name, not its builtin.
    return (csh   ? "\\printf "
            : zsh ? "builtin printf "
                  : "command printf ") +
           format + " " + args + redirect + "\"" + quote_in_double(file, csh) + "\"";
}

namespace {

// Inside single quotes a quote is written as '\''.
std::string in_single_quotes(const std::string& s) {
    // For example, it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string shell_hook_text(bool csh, bool clearcase, const std::string& file) {
    std::string command = status_command(csh, clearcase, file);
    // Single quotes keep $cwd or $PWD unexpanded while the hook is installed, so each prompt
    // prints the current values.
    return (csh ? "alias precmd " : "PROMPT_COMMAND=") + in_single_quotes(command);
}

std::string ksh_prompt_discipline() {
    if (shell_name.find("ksh") == std::string::npos || shell_name.find("bash") != std::string::npos)
        return {};
    return "function PS1.get { eval \"$PROMPT_COMMAND\"; }\n";
}

void SetupTimer(int ms) {
    Windows& w = W();
    if (w.status_display.display.value() == 1) return;
    w.base.status_timer.arm(ms, DisplayStatusTimer);
}

void follow_directory(const std::string& directory) {
    Windows& w = W();
    if (w.status_display.display.value() == 1) return;
    w.base.cwd.set(directory);
    directory_followed(true);
}

void directory_followed(bool followed) {
    ui::Text& cwd = W().base.cwd;
    if (cwd.active() == followed) return;
    cwd.tip = followed ? "" : kNotFollowed;
    cwd.set_active(followed);
}

void DisplayStatusTimer() {
    Windows& w = W();
    // Another program or shell has the pane: the status file and the field
    // tell of the tool's shell as it last reported, not of what runs now.
    if (pane_program_in_front(w.base.term) || w.base.term.command_running())
        directory_followed(false);
    ShellStatus s;
    if (!read_status_file(w.status_display.status_file.value(), s)) return;
    w.base.cwd.set(s.cwd);
    remove_trailing_spaces(s.prompt);
    w.defaults.prompt.set(s.prompt);
    last_summary() =
        status_summary(s, w.status_display.enable.value(), w.process_info.process_id.value());
    w.base.set_right_footer(last_summary() + exit_piece());
}

void show_exit_status() {
    W().base.set_right_footer(last_summary() + exit_piece());
}

void StatusDisplayOnOff() {
    W().status_display.clear_footer();
}

void StatusDisplayEnable() {
    // A changed mask reaches the footer when the timer callback rebuilds the summary.
    SetupTimer(100);
}

}  // namespace plexa
