/*
 * Builds two small popups, one with a single number field, the other with a message pane starting
 * at y = 100.
 */
#include "ui/windows/popups.h"

#include "ui/windows/layout.h"

ProcessInformation::ProcessInformation(ui::Window* owner)
    : ui::Window("Process Information", 400, 100, owner) {
    ui::Column c(*this);
    c.add(process_id);
}

SendEmail::SendEmail(ui::Window* owner) : ui::Window("Send Email", 600, 500, owner) {
    add(pane, nullptr, 0, 100, -1, -1);
}
