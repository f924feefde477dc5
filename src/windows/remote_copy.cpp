/*
 * Puts the two copy buttons in a row and stacks the four fields in a column from 50 down. The
 * buttons pass no window, so their functions reach the fields through shared state.
 */
#include "ui/windows/remote_copy.h"

#include "subversion/subversion_windows.h"
#include "ui/windows/layout.h"

RemoteCopy::RemoteCopy(ui::Window* owner) : ui::Window("Remote copy", 750, 200, owner) {
    add(copy_to, nullptr, 10, 10);
    add(copy_from, nullptr, 150, 10);
    ui::Column c(*this, nullptr, 10, 50);
    c.add(source);
    c.add(destination);
    c.add(user);
    c.add(host);
    copy_to.notify = [](ui::Button&) { plexa::Copy_to_remote_button(); };
    copy_from.notify = [](ui::Button&) { plexa::Copy_from_remote_button(); };
}
