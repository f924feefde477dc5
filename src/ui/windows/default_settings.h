// The Default Settings window: print and listing commands, command-line
// editing, the prompt's ending delimiter, and the two fields the program
// writes itself ("Prompt:" from the status file, "Last Command:" from the
// commands it types).
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct DefaultSettings : ui::Window {
    explicit DefaultSettings(ui::Window* owner);
    ui::Text print_command{"Print Command:", 50, 150};
    ui::Text list_directory_command{"List Directory Command:", 50, 80};
    // Start-up turns editing on before the setup file is read.
    ui::Choice command_line_editing{"Command Line Editing", {"Disabled", "Enabled"}, 1};
    ui::Check look_for_delimiter{"", "Look For Ending Delimiter"};
    ui::Check open_long_command_window{"", "Open Long Command Window"};
    ui::Text prompt_delimiter{"Prompt Ending Delimiter:", 20, 80};
    ui::Check clear_command_line{"", "Clear Command Line"};
    ui::Text prompt{"Prompt:", 50, 80};
    ui::Text last_command{"Last Command:", 50, 1024};
};
