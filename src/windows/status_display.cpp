/*
 * Stacks the status controls in a column. A change of display or enable calls a function without
 * the new value, which it has to look up itself.
 */
#include "ui/windows/status_display.h"

#include "core/status.h"
#include "ui/windows/layout.h"

StatusDisplay::StatusDisplay(ui::Window* owner) : ui::Window("Status Display", 551, 137, owner) {
    ui::Column c(*this);
    c.add(display);
    c.add(enable);
    c.add(status_file);
    display.notify = [](ui::Choice&) { plexa::StatusDisplayOnOff(); };
    enable.notify = [](ui::Toggles&) { plexa::StatusDisplayEnable(); };
}
