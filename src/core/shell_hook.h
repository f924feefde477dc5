// Putting the status hook into the user's shell without typing it: the
// shell is started so that it first reads the start-up files a login shell
// reads, then start-up files of ours that install the hook beside whatever
// prompt hooks the user's files set (they keep running). The hook writes
// the status file and marks each prompt, command and exit status and the
// current directory for the terminal pane (OSC 133 and OSC 7).
//
// bash and ksh start as login shells with HOME at our directory for the
// moment they look for their profile, which puts HOME back: bash's reads
// the first of ~/.bash_profile, ~/.bash_login, ~/.profile; ksh's reads
// ~/.profile and makes ours the ENV file, which reads the user's ENV file
// (~/.kshrc by default). zsh: ZDOTDIR, each of ours reading the user's file
// of that name. tcsh and csh: HOME at ours for the moment the shell looks
// for its rc file, which puts HOME back and reads the user's. dash (and sh
// when it is dash) as ksh, its ENV file wrapping the user's PS1 in the marks
// (dash has no pre-command hook: its output start is not marked).
#pragma once

#include <string>

#include "term/pty.h"

namespace plexa {

enum class ShellKind { Bash, Zsh, Ksh, Csh, Dash, Other };
ShellKind shell_kind(const std::string& shell_name);

// Writes this instance's start-up files into a new private directory and
// returns how to start the shell so that it reads them. With status set the
// hook also writes status_file at every prompt (bash, ksh and csh by the
// hook text "Precmd:" holds); without, it only marks. False for a shell we
// have no files for, or when the files cannot be written: the shell then
// starts plainly.
bool prepare_shell_start(const std::string& shell_name, bool status, bool clearcase,
                         const std::string& status_file, term::ShellLaunch& out);

// For csh and tcsh started with those files: the file that installs the
// hook, which the "Hook" button has the shell read again (typing the hook
// text would replace the precmd alias that runs the user's). "" otherwise.
const std::string& csh_hook_file();

// The "Hook" button: the hook (status_command, "" for marks only) and the
// user's own pre command ("" for none; it replaces the one given before and
// runs beside the prompt hooks of the user's files) written to a file of
// ours, and the short command that has the shell read it, so that the
// hook's text never shows in the pane. "" when the shell was not started
// with our files or the file cannot be written.
std::string hook_reread_command(const std::string& shell_name, const std::string& status_command,
                                const std::string& user_precmd);

// The directory of those files ("" before prepare_shell_start); removed at
// the end of the run.
const std::string& shell_files_dir();
void remove_shell_files();

}  // namespace plexa
