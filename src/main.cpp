// The Plexa Command Tool: start-up checks the environment before any window
// exists, then Qt takes its own options from the command line and the rest of
// start-up runs with the windows.
#include <csignal>

#include "app/startup.h"
#include "ui/qt/qt_backend.h"

int main(int argc, char** argv) {
    if (!plexa::read_environment()) return 1;
    std::signal(SIGPIPE, SIG_IGN);
    ui::qt::QtBackend backend(argc, argv);
    ui::set_backend(&backend);
    plexa::start(argc, argv);
    int status = plexa::run();
    plexa::destroy_windows();
    ui::set_backend(nullptr);
    return status;
}
