#include "ui/windows/popups.h"

#include "ui/windows/layout.h"

CommandHistoryManager::CommandHistoryManager(ui::Window* owner)
    : ui::Window("Command History Manager", 447, 664, owner) {
    add(position, nullptr, 10, 10);
    add(list, nullptr, 10, 50);
    list.refuse_duplicates = true;
}

CommandListManager::CommandListManager(ui::Window* owner)
    : ui::Window("Command List Manager", 400, 500, owner) {
    add(list, nullptr, 10, 50);
}

ProcessInformation::ProcessInformation(ui::Window* owner)
    : ui::Window("Process Information", 400, 100, owner) {
    ui::Column c(*this);
    c.add(process_id);
}

SendEmail::SendEmail(ui::Window* owner) : ui::Window("Send Email", 600, 500, owner) {
    add(pane, nullptr, 0, 100, -1, -1);
}
