#include "ui/windows/execute_unix_command.h"

#include "filetree/tree_tools.h"

ExecuteUnixCommand::ExecuteUnixCommand(ui::Window* owner)
    : ui::Window("Execute Unix Command", 544, 144, owner) {
    resizable = false;
    add(execute_bg, nullptr, 10, 10);
    add(execute_fg, nullptr, 110, 10);
    add(command, nullptr, 10, 50);
    add(prefix, nullptr, 10, 90);
    execute_bg.notify = [this](ui::Button&) { plexa::UnixCommandExecuteBG(*this); };
    execute_fg.notify = [this](ui::Button&) { plexa::Execute_unix_command(*this); };
}
