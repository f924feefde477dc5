// "plexa -e COMMAND": a window of this program running one command in its own
// terminal pane, with the place, size and font its options give. It needs
// none of the tool's environment, setup or windows.
#pragma once

#include "desktop/desktop.h"

namespace plexa {

// Shows the window, runs the command and the event loop. The window closes
// when the command ends well; after a failure it says so and closes at the
// next key. Returns the exit status: the command's own, or 127 when it could
// not be started.
int run_terminal_window(const desktop::TerminalOptions& options);

// "--help" and "--version" among the arguments: prints the text to standard
// output and returns true (the caller exits with status 0).
bool print_info_option(int argc, const char* const* argv);

}  // namespace plexa
