#include "command/quit.h"

#include <cstdio>

#include "command/history.h"
#include "core/globals.h"
#include "core/shell_hook.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/send_email.h"
#include "ui/windows/status_display.h"
#include "ui/windows/windows.h"

namespace plexa {

void quit_cleanup() {
    Windows& w = W();
    // The shell goes first: at a prompt it would write its status file again.
    w.base.term.stop_shell();
    if (!w.status_display.status_file.empty())
        std::remove(w.status_display.status_file.value().c_str());
    w.base.status_timer.cancel();
    w.file_tree.scroll_timer.cancel();
    save_history_at_quit();
    w.message_board.pane.reset();
    w.notebook.pane.reset();
    w.send_email.pane.reset();
    // Only this instance's status file goes (above): the others belong to
    // instances still running, whose shells go on writing them.
    remove_shell_files();
    char name[1100];
    std::snprintf(name, sizeof name, "%s/.plexa-message", home_dir.c_str());
    std::remove(name);
}

void Quit_button() {
    if (ui::notice(&W().base, {"Do you really want to quit ?"}, "Yes", "Cancel") != 1) return;
    quit_cleanup();
    ui::backend().quit(0);
}

}  // namespace plexa
