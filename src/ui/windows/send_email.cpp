/*
 * Starts the message pane 100 pixels down and gives it no fixed size.
 */
#include "ui/windows/send_email.h"

SendEmail::SendEmail(ui::Window* owner) : ui::Window("Send Email", 600, 500, owner) {
    add(pane, nullptr, 0, 100, -1, -1);
}
