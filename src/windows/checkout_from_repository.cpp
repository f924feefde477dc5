#include "ui/windows/checkout_from_repository.h"

#include "subversion/subversion_windows.h"

CheckoutFromRepository::CheckoutFromRepository(ui::Window* owner)
    : ui::Window("Checkout from Repository", 800, 260, owner) {
    resizable = false;
    add(repository, nullptr, 10, 10);
    add(checkout, nullptr, 250, 10);
    add(list, nullptr, 350, 10);
    add(urls[0], nullptr, 10, 50);
    add(destination, nullptr, 10, 85);
    add(revision, nullptr, 10, 120);
    add(urls[1], nullptr, 10, 155);
    add(urls[2], nullptr, 10, 190);
    checkout.notify = [](ui::Button&) { plexa::SubversionCheckoutButton(); };
    list.notify = [](ui::Button&) { plexa::SubversionListButton(); };
}
