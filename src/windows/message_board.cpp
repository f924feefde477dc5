/*
 * Sets up an editable text pane under a row of buttons. The handlers pass no window, so the
 * functions they call reach the board through shared state.
 */
#include "ui/windows/message_board.h"

#include "command/notebook.h"
#include "tools/usb_system.h"

MessageBoard::MessageBoard(ui::Window* owner) : ui::Window("Message Board", 600, 400, owner) {
    add(clear, nullptr, 10, 10);
    add(save, nullptr, 80, 10);
    add(file_name, nullptr, 150, 10);
    add(system_info, nullptr, 480, 10);
    add(pane, nullptr, 0, 40, -1, -1);
    // Besides what is typed here, the pane receives the failure reports of background commands.
    pane.read_only = false;
    clear.notify = [](ui::Button&) { plexa::MessageBoardClear(); };
    save.notify = [](ui::Button&) { plexa::MessageBoardSave(); };
    system_info.notify = [](ui::Button&) { plexa::DisplaySystemInfo(); };
}
