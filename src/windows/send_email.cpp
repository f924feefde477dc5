/*
 * Builds the mail form: buttons, three header fields 35 apart and the text pane below. Clear and
 * send pass this window to their functions, while the address function takes none.
 */
#include "ui/windows/send_email.h"

#include "tools/send_email.h"

SendEmail::SendEmail(ui::Window* owner) : ui::Window("Send Email", 600, 500, owner) {
    add(clear, nullptr, 10, 10);
    add(addresses, nullptr, 80, 10);
    add(send, nullptr, 180, 10);
    add(to, nullptr, 10, 45);
    add(cc, nullptr, 10, 80);
    add(subject, nullptr, 10, 115);
    add(pane, nullptr, 0, 150, -1, -1);
    clear.notify = [this](ui::Button&) { plexa::SendEmailClear(*this); };
    addresses.notify = [](ui::Button&) { plexa::SendEmailAddresses(); };
    send.notify = [this](ui::Button&) { plexa::SendEmailSend(*this); };
}
