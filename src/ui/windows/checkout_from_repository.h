// The Checkout from Repository window: three repository URLs, the one to use,
// and where and at what revision to check it out.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CheckoutFromRepository : ui::Window {
    explicit CheckoutFromRepository(ui::Window* owner);
    ui::Choice repository{"Repository", {"1", "2", "3"}};
    ui::Button checkout{"Checkout"}, list{"List"};
    ui::Text urls[3] = {ui::Text("Repository 1 URL:", 70, 1024),
                        ui::Text("Repository 2 URL:", 70, 1024),
                        ui::Text("Repository 3 URL:", 70, 1024)};
    ui::Text destination{"Destination Directory:", 65, 1024};
    ui::Text revision{"Revision:", 45, 80};
};
