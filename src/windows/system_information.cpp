/*
 * Gives the window a single text pane that the user can read but not edit.
 */
#include "ui/windows/system_information.h"

SystemInformation::SystemInformation(ui::Window* owner)
    : ui::Window("System Information", 573, 145, owner) {
    add(pane, nullptr, 0, 0, -1, -1);
    pane.read_only = true;
}
