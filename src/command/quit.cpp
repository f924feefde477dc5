#include "command/quit.h"

#include <cstdio>

#include "command/history.h"
#include "core/globals.h"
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
    if (!w.status_display.status_file.empty())
        std::remove(w.status_display.status_file.value().c_str());
    w.base.status_timer.cancel();
    w.file_tree.scroll_timer.cancel();
    save_history_at_quit();
    w.message_board.pane.reset();
    w.notebook.pane.reset();
    w.send_email.pane.reset();
    char name[1100];
    for (int i = 0; i <= 20; ++i) {
        std::snprintf(name, sizeof name, "%s/.plexa-status%d", home_dir.c_str(), i);
        std::remove(name);
    }
    std::snprintf(name, sizeof name, "%s/.plexa-message", home_dir.c_str());
    std::remove(name);
}

void Quit_button() {
    if (ui::notice(&W().base, {"Do you really want to quit ?"}, "Yes", "Cancel") != 1) return;
    quit_cleanup();
    ui::backend().quit(0);
}

}  // namespace plexa
