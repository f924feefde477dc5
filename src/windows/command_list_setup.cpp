#include "ui/windows/command_list_setup.h"

#include "command/user_commands.h"
#include "ui/windows/layout.h"

CommandListSetup::CommandListSetup(ui::Window* owner)
    : ui::Window("Command List Setup", 678, 152, owner) {
    ui::Column c(*this);
    c.add(commands_dir);
    c.add(commands_file_loaded);
    c.add(follow_window_size);
    c.add(window_width);
    commands_file_loaded.read_only = true;
    follow_window_size.notify = [](ui::Choice&) { plexa::CommandListFollowWindow(); };
    window_width.notify = [](ui::Number&) { plexa::CommandListSetupWindowWidth(); };
}
