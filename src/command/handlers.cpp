/*
 * Fills the notify callbacks of the base window's command controls, using a table for the buttons
 * whose handlers take no argument and a loop for the user buttons, which pass on their number.
 */
#include "command/handlers.h"

#include "command/base_tools.h"
#include "command/command_line.h"
#include "command/command_window.h"
#include "command/notebook.h"
#include "command/user_commands.h"
#include "ui/windows/base_window.h"
#include "ui/windows/windows.h"

namespace plexa {

// The base window must exist before this runs. A second call merely replaces the callbacks with
// equal ones.
void install_command_handlers() {
    BaseWindow& b = W().base;
    b.command_line.notify = [](ui::Text&) { Command_text_line(); };
    struct Wire {
        ui::Button* button;
        void (*handler)();
    };
    const Wire wires[] = {
        {&b.command, Command_popup_window},
        {&b.clear_command, BaseWindowClearCommand},
        {&b.last_command, BaseWindowLastCommand},
        {&b.move_button, BaseWindowMoveButton},
        {&b.history, Bottom_buttons_menu},
        {&b.history_up, BaseWindowScrollUp},
        {&b.history_down, BaseWindowScrollDown},
        {&b.large_font, Set_large_font},
        {&b.dir_up, Directory_up_button},
        {&b.dir_down, Directory_down_button},
        {&b.edit_file, Start_edit_file},
        {&b.execute_fg, Execute_FG_button},
        {&b.execute_bg, Execute_BG_button},
        {&b.copy, PlexaWindowCopyButton},
        {&b.floating_command, FloatingCommandLine},
        {&b.set_alias, BaseWindowSetAlias},
        {&b.copy_to_board, CopyToMessageBoard},
        {&b.wide_screen, Set_wide_screen},
        {&b.normal_width, Set_normal_width},
        {&b.small_font, Set_small_font},
    };
    // The handler pointer is copied into the callback, because the table is gone once this
    // function returns.
    for (const Wire& w : wires) w.button->notify = [h = w.handler](ui::Button&) { h(); };
    // n is captured by value, so each button keeps its own number from 0 to 5 after the loop has
    // ended.
    for (int n = 0; n < 6; ++n) b.user_buttons[n].notify = [n](ui::Button&) { UserButton(n); };
}

}  // namespace plexa
