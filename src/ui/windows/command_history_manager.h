// The Command History Manager window: the history list itself (oldest row
// first), the "Position" the history keys and buttons step from, and the
// buttons that save, edit, reload, sort and search it.
#pragma once

#include <climits>

#include "ui/control.h"
#include "ui/list.h"
#include "ui/window.h"

struct CommandHistoryManager : ui::Window {
    explicit CommandHistoryManager(ui::Window* owner);
    // One past the last row after a new command. The list itself has no
    // limit, so neither has the index into it.
    ui::Number position{"Position", 0, INT_MAX, 0, 8};
    ui::Button begin{"Begin"}, end{"End"};
    ui::List list{"history list", 24, 350};
    ui::Button save{"Save"}, edit{"Edit"}, update{"Update"}, sort{"Sort"};
    ui::Button find_first{"F"}, find_next{"N"};
    ui::Text find_text{"F:", 8, 80};
    // Which rows "F" and "N" stop at, from how the commands ended and where
    // they ran (the history's side file).
    ui::Choice find_in{"Find In:", {"All Commands", "Failed Commands", "This Directory"}};
};
