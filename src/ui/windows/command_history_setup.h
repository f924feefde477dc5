// The Command History Setup window: how commands enter the history list,
// where the history file lives and when it is written, and what the history
// menu does.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CommandHistorySetup : ui::Window {
    explicit CommandHistorySetup(ui::Window* owner);
    ui::Label heading{"Command History List"};
    ui::Text file_loaded{"History File Loaded:", 55, 512};
    ui::Choice history_list{"History List", {"On", "Off"}};
    ui::Choice stored{"History File Stored", {"Home Directory", "Start-up Directory"}};
    ui::Choice save_to_file{"Save To History File",
                            {"After Every New Command", "When Quitting Plexa", "Never"}};
    ui::Choice insert_duplicates{"Insert Duplicates", {"No", "Yes"}};
    ui::Number store_longer_than{"Store commands longer than", 0, 200, 3};
    ui::Label characters{"characters"};
    ui::Label menu_heading{"Command History Menu"};
    ui::Choice menu_action{"Menu Action", {"Execute", "Move to command line", "Both"}};
    ui::Number entries{"Number of entries", 1, 200, 25};
};
