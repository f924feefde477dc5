// Following the shell through its status file: the hook the shell runs at
// every prompt rewrites the file, and the status timer reads it back once
// after each command the program sends.
#pragma once

#include <string>

namespace plexa {

struct ShellStatus {
    std::string prompt;  // at most 79 bytes
    std::string cwd;     // at most 1023
    std::string host;    // at most 79
    std::string user;    // at most 79
    std::string view;    // at most 99
};

// Reads the five tagged lines. Returns false when the file cannot be opened.
bool read_status_file(const std::string& path, ShellStatus& out);

// The right-footer summary for the "Enable" mask (bit 0 view, 1 host,
// 2 process id, 3 user).
std::string status_summary(const ShellStatus& s, unsigned enable_mask, long process_id);

// The hook text for a shell, or "" when the shell gets none. csh selects the
// csh family's form; clearcase adds the view variable. The status file's
// name is quoted, so a blank or a quote in the home directory cannot break
// the redirection.
std::string shell_hook_text(bool csh, bool clearcase, const std::string& status_file);
// The command inside the hook: the printf with its redirection, as the
// shell runs it at a prompt. zsh takes the bash form with $HOST.
std::string status_command(bool csh, bool clearcase, const std::string& status_file,
                           bool zsh = false);

// ksh93 has no PROMPT_COMMAND: the line that makes a get discipline on PS1
// run it each time the prompt is shown, so ksh follows the hook as bash does.
// Empty for every other shell.
std::string ksh_prompt_discipline();

// The right footer after a command the shell marked: the last summary and,
// when the last command's exit status is not 0, "Exit: N" after it.
void show_exit_status();

// The shell reported its directory (OSC 7): the "Cwd:" field shows it at
// once (nothing when the status display is off).
void follow_directory(const std::string& directory);
// The "Cwd:" field is greyed, with a tip saying why, while another program
// or shell has the pane, and comes back at the tool's next prompt.
void directory_followed(bool followed);
inline constexpr const char* kNotFollowed =
    "Not followed: another program or shell has the terminal; the directory shows again at "
    "the next prompt of the tool's shell";

// Arms the status timer (nothing when the status display is off).
void SetupTimer(int ms);
// The status timer's callback.
void DisplayStatusTimer();
// "Display" and "Enable" handlers of the Status Display window.
void StatusDisplayOnOff();
void StatusDisplayEnable();

}  // namespace plexa
