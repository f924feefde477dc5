#include "ui/windows/command_history_setup.h"

#include "command/history_manager.h"
#include "ui/windows/layout.h"

CommandHistorySetup::CommandHistorySetup(ui::Window* owner)
    : ui::Window("Command History Setup", 661, 326, owner) {
    ui::Column c(*this);
    c.add(heading);
    c.add(file_loaded);
    c.add(history_list);
    c.add(stored);
    c.add(save_to_file);
    c.add(insert_duplicates);
    // The unit follows its spin box, a gap after it, whatever the label's width.
    add(characters, nullptr, 200, c.y());
    c.add(store_longer_than);
    c.add(menu_heading);
    c.add(menu_action);
    c.add(entries);
    insert_duplicates.notify = [](ui::Choice&) { plexa::CommandHistorySetupDuplicates(); };
}
