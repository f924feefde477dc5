/*
 * Builds six rows of label and command. A changed label is reported by its row number alone and
 * the other handlers pass nothing, so the functions reach the texts through shared state.
 */
#include "ui/windows/user_buttons.h"

#include "command/user_commands.h"

UserButtons::UserButtons(ui::Window* owner) : ui::Window("User Buttons", 789, 315, owner) {
    add(button_window, nullptr, 20, 20);
    add(update, nullptr, 400, 20);
    for (int i = 0; i < 6; ++i) {
        add(labels[i], nullptr, 20, 70 + 40 * i);
        add(commands[i], nullptr, 210, 70 + 40 * i);
        // The row is captured by value: each handler keeps its own number, 0 to 5, after the loop
        // variable is gone.
        labels[i].notify = [i](ui::Text&) { plexa::UserButtonsLabel(i); };
    }
    button_window.notify = [](ui::Choice&) { plexa::SetupUserButtons(); };
    update.notify = [](ui::Button&) { plexa::UserButtonsUpdate(); };
}
