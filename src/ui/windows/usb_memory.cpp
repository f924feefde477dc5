/*
 * Places the sudo check box and three buttons in one row, with the name field below.
 */
#include "ui/windows/usb_memory.h"

UsbMemory::UsbMemory(ui::Window* owner) : ui::Window("USB Memory", 451, 92, owner) {
    add(sudo, nullptr, 10, 10);
    add(mount, nullptr, 90, 10);
    add(unmount, nullptr, 170, 10);
    add(display, nullptr, 260, 10);
    add(name, nullptr, 10, 50);
}
