// The Command Window's handlers and the floating command line. Messages go
// to the Command Window's left footer, which each button but "Remove" and
// "Clear" clears first.
#pragma once

namespace plexa {

// Places the Command Window at the base window's x and 600 pixels below its
// y, and shows it.
void show_command_window();
// The base window's icon: clears the base footer, then show_command_window.
void FloatingCommandLine();

void CommandWindowCommandLine();  // Return in "C:": as the "Command:" field
void CommandWindowRun();          // sends "C:" without recording it
void CommandWindowPush();         // "pushd " and the selection's first line
void CommandWindowPop();
void CommandWindowRemove();  // "rm " and "C:" as typed
void CommandWindowLast();
void CommandWindowGet();
void CommandWindowClearButton();
// The command being typed in the terminal into "C:"; the shell drops it.
void CommandWindowCopy();

}  // namespace plexa
