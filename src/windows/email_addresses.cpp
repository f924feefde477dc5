#include "ui/windows/email_addresses.h"

#include "tools/send_email.h"

EmailAddresses::EmailAddresses(ui::Window* owner) : ui::Window("Email Addresses", 400, 300, owner) {
    add(edit, nullptr, 10, 10);
    add(load, nullptr, 70, 10);
    add(save, nullptr, 130, 10);
    add(sort, nullptr, 190, 10);
    add(to_cc, nullptr, 260, 10);
    add(list, nullptr, 10, 50);
    list.refuse_duplicates = true;
    edit.notify = [this](ui::Button&) { plexa::EmailAddressesEdit(*this); };
    load.notify = [this](ui::Button&) { plexa::EmailAddressesLoad(*this); };
    save.notify = [this](ui::Button&) { plexa::EmailAddressesSave(*this); };
    sort.notify = [this](ui::Button&) { plexa::EmailAddressesSort(*this); };
    list.notify = [this](ui::List&, int row, bool selected) {
        if (selected) plexa::EmailAddressesPick(*this, row);
    };
}
