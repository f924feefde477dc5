// "plexa -e COMMAND": a window of this program running one command in its own
// terminal pane, with the place, size and font its options give. It needs
// none of the tool's environment, setup or windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop.h"

namespace term {
class Pty;
}

namespace plexa {

// The command of "-e", started in its pty before the toolkit connects to the
// display and builds the window: it reaches its first output while that
// goes on, and the pane shows it with its first frame. Nothing is started
// without a display named in the environment (the toolkit would stop the
// program before the command could start), when the options do not parse, or when an argument of
// the command is one the toolkit takes out of the command line for itself (the command would then
// be run without it, as it always was). The pty is made at the size the pane had at the last start
// like this one, and resized to the pane's own when the pane takes it.
class EarlyCommand {
public:
    EarlyCommand(int argc, const char* const* argv);
    ~EarlyCommand();
    EarlyCommand(const EarlyCommand&) = delete;
    EarlyCommand& operator=(const EarlyCommand&) = delete;

    bool started() const { return pty_ != nullptr; }
    const std::vector<std::string>& argv() const { return argv_; }
    // The pty with the command in it, once; null when none was started.
    std::unique_ptr<term::Pty> take();

private:
    std::vector<std::string> argv_;
    std::unique_ptr<term::Pty> pty_;
};

// Shows the window, runs the command and the event loop. The window closes
// when the command ends well; after a failure it says so and closes at the
// next key. Returns the exit status: the command's own, or 127 when it could
// not be started.
// A command `early` started takes the place of starting one.
int run_terminal_window(const desktop::TerminalOptions& options, EarlyCommand* early = nullptr);

// "--help" and "--version" among the arguments: prints the text to standard
// output and returns true (the caller exits with status 0).
bool print_info_option(int argc, const char* const* argv);

}  // namespace plexa
