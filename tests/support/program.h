// The whole program started without a display: a temporary HOME and start-up
// directory, a real shell in the terminal pane, notices answered from a queue.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/globals.h"
#include "support/fixtures.h"
#include "support/program_state.h"
#include "ui/windows/base_window.h"
#include "ui/windows/message_board.h"
#include "ui/windows/status_display.h"
#include "ui/windows/windows.h"

namespace plexa_test {

class Program {
public:
    // shell: a path such as "/bin/bash". Files named in home_files are written
    // into the temporary home first (name, content).
    // With early set, the shell is started before the windows, as the
    // program does under a display, and early() runs in between.
    explicit Program(const std::string& shell,
                     const std::vector<std::pair<std::string, std::string>>& home_files = {},
                     const std::vector<std::string>& args = {},
                     const std::function<void()>* early = nullptr)
        : home_(), startup_() {
        for (auto& [name, content] : home_files) home_.write(name, content);
        setenv("HOME", home_.path().c_str(), 1);
        setenv("LOGNAME", "tester", 1);
        setenv("SHELL", shell.c_str(), 1);
        setenv("PLEXA_HOME", startup_.path().c_str(), 1);
        if (chdir(startup_.path().c_str()) != 0) std::abort();
        if (!plexa::read_environment()) std::abort();
        std::vector<const char*> argv{"plexa"};
        for (auto& a : args) argv.push_back(a.c_str());
        std::unique_ptr<plexa::EarlyShell> shell_first;
        if (early) {
            shell_first = std::make_unique<plexa::EarlyShell>();
            early_pid_ = shell_first->pid();
            (*early)();
        }
        plexa::start(static_cast<int>(argv.size()), argv.data(), shell_first.get());
    }
    ~Program() { plexa::destroy_windows(); }
    Windows& w() { return W(); }
    const TempDir& home() const { return home_; }
    const TempDir& startup() const { return startup_; }
    // The shell started before the windows (-1 for none).
    pid_t early_pid() const { return early_pid_; }

    // Waits (with a generous limit) until the pane's screen holds text.
    bool screen_shows(const std::string& text, int wall_ms = 20000) {
        return headless().wait_for(
            [&] { return W().base.term.screen_text().find(text) != std::string::npos; }, wall_ms);
    }
    // Waits until the status file holds a line.
    bool status_file_has(const std::string& line, int wall_ms = 20000) {
        const std::string path = W().status_display.status_file.value();
        return headless().wait_for(
            [&] { return read_file(path).find(line + "\n") != std::string::npos; }, wall_ms);
    }
    const std::string& board() { return W().message_board.pane.text(); }

private:
    ProgramSnapshot snapshot_;  // first made, last gone: it outlives the windows and directories
    TempDir home_, startup_;
    pid_t early_pid_ = -1;
};

}  // namespace plexa_test
