/*
 * Puts the process id field at the default start of a Column, x 10 and y 10.
 */
#include "ui/windows/process_information.h"

#include "ui/windows/layout.h"

ProcessInformation::ProcessInformation(ui::Window* owner)
    : ui::Window("Process Information", 400, 100, owner) {
    ui::Column c(*this);
    c.add(process_id);
}
