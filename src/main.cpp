// The Plexa Command Tool: start-up checks the environment before any window
// exists and starts the user's shell, then Qt takes its own options from the
// command line and the rest of start-up runs with the windows. "-e COMMAND"
// is a terminal window of its own instead, which needs none of that
// environment.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include "app/startup.h"
#include "app/terminal.h"
#include "desktop/desktop.h"
#include "ui/qt/qt_backend.h"

namespace {

// One heap for every thread: Qt's threads (the X event queue, the paint
// engine's pool, D-Bus) and the pty reader each took an arena of their own,
// most of it idle, for allocations that are few and small.
void tune_malloc() {
    mallopt(M_ARENA_MAX, 1);
}

int terminal_window(int argc, char** argv) {
    // Started first: the command runs while the toolkit sets itself up.
    plexa::EarlyCommand early(argc, argv);
    ui::qt::QtBackend backend(argc, argv);
    ui::set_backend(&backend);
    desktop::TerminalOptions options;
    std::string error;
    int status = 2;
    if (desktop::parse_terminal_options(argc, argv, options, &error))
        status = plexa::run_terminal_window(options, &early);
    else
        std::fprintf(stderr, "plexa: %s (plexa --help says more)\n", error.c_str());
    ui::set_backend(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (plexa::print_info_option(argc, argv)) return 0;
    tune_malloc();
    std::signal(SIGPIPE, SIG_IGN);
    if (desktop::wants_terminal(argc, argv)) return terminal_window(argc, argv);
    if (!plexa::read_environment()) return 1;
    // Started first: the shell reads its start-up files while the toolkit
    // sets itself up.
    std::unique_ptr<plexa::EarlyShell> early;
    if (plexa::display_named()) early = std::make_unique<plexa::EarlyShell>();
    ui::qt::QtBackend backend(argc, argv);
    ui::set_backend(&backend);
    plexa::start(argc, argv, early.get());
    early.reset();
    int status = plexa::run();
    plexa::destroy_windows();
    ui::set_backend(nullptr);
    if (int sig = plexa::ending_signal()) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return status;
}
