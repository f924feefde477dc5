#include "ui/windows/default_settings.h"

#include "ui/windows/layout.h"

DefaultSettings::DefaultSettings(ui::Window* owner)
    : ui::Window("Default Settings", 600, 330, owner) {
    ui::Column c(*this);
    c.add(print_command);
    c.add(list_directory_command);
    c.add(command_line_editing);
    c.add(look_for_delimiter);
    c.add(open_long_command_window);
    c.add(prompt_delimiter);
    c.add(clear_command_line);
    c.add(prompt);
    c.add(last_command);
    last_command.read_only = true;
}
