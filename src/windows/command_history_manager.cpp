#include "ui/windows/command_history_manager.h"

#include "command/history_manager.h"
#include "core/click.h"

CommandHistoryManager::CommandHistoryManager(ui::Window* owner)
    : ui::Window("Command History Manager", 447, 664, owner) {
    add(position, nullptr, 10, 10);
    add(begin, nullptr, 200, 10);
    add(end, nullptr, 270, 10);
    add(list, nullptr, 10, 45);
    add(save, nullptr, 10, 600);
    add(edit, nullptr, 70, 600);
    add(update, nullptr, 125, 600);
    add(sort, nullptr, 195, 600);
    add(find_first, nullptr, 255, 600);
    add(find_next, nullptr, 285, 600);
    add(find_text, nullptr, 315, 600);
    add(find_in, nullptr, 10, 630);
    // "Insert Duplicates" starts at "No".
    list.refuse_duplicates = true;
    list.choose_one = true;

    using namespace plexa;
    position.notify = [](ui::Number&) { CommandHistoryPosition(); };
    begin.notify = [](ui::Button&) { CommandHistoryBegin(); };
    end.notify = [](ui::Button&) { CommandHistoryEnd(); };
    list.notify = [](ui::List&, int row, bool on) {
        if (on) CommandHistoryList(row, ClickEvent::press_now());
    };
    save.notify = [](ui::Button&) { CommandHistorySave(); };
    edit.notify = [](ui::Button&) { CommandHistoryEdit(); };
    update.notify = [](ui::Button&) { CommandHistoryUpdate(); };
    sort.notify = [](ui::Button&) { CommandHistorySort(); };
    find_first.notify = [](ui::Button&) { CommandHistoryFindFirst(); };
    find_next.notify = [](ui::Button&) { CommandHistoryFindNext(); };
}
