#include "ui/windows/process_information.h"

#include "ui/windows/layout.h"

ProcessInformation::ProcessInformation(ui::Window* owner)
    : ui::Window("Process Information", 328, 95, owner) {
    ui::Column c(*this);
    c.add(process_id);
    // Set once at start-up; the base window's "PID:" footer reads it.
    process_id.read_only = true;
}
