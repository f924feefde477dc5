// The Email Addresses window: the address book, from which a picked address
// goes to the Send Email window's "To:" or "Cc:" field.
#pragma once

#include "ui/control.h"
#include "ui/list.h"
#include "ui/window.h"

struct EmailAddresses : ui::Window {
    explicit EmailAddresses(ui::Window* owner);
    ui::Button edit{"Edit"}, load{"Load"}, save{"Save"}, sort{"Sort"};
    ui::Choice to_cc{"", {"To", "Cc"}};
    ui::List list{"addresses", 10, 300};
};
