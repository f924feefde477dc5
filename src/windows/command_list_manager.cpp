#include "ui/windows/command_list_manager.h"

#include "command/user_commands.h"
#include "core/click.h"

CommandListManager::CommandListManager(ui::Window* owner)
    : ui::Window("Command List Manager", 423, 550, owner) {
    add(edit, nullptr, 20, 20);
    add(update, nullptr, 80, 20);
    add(text, nullptr, 160, 20);
    add(list, nullptr, 20, 55);
    list.choose_one = true;

    using namespace plexa;
    edit.notify = [](ui::Button&) { Edit_commands_file(); };
    update.notify = [](ui::Button&) { Update_commands_list(); };
    list.notify = [](ui::List&, int row, bool on) {
        if (on) Command_scrolling_list(row, ClickEvent::press_now());
    };
}
