/*
 * Places the mount controls and passes this window to the USB functions, which can then read sudo
 * and name as they stand at the press.
 */
#include "ui/windows/usb_memory.h"

#include "tools/usb_system.h"

UsbMemory::UsbMemory(ui::Window* owner) : ui::Window("USB Memory", 451, 92, owner) {
    add(sudo, nullptr, 10, 10);
    add(mount, nullptr, 90, 10);
    add(unmount, nullptr, 170, 10);
    add(display, nullptr, 260, 10);
    add(name, nullptr, 10, 50);
    mount.notify = [this](ui::Button&) { plexa::USBmemoryMount(*this); };
    unmount.notify = [this](ui::Button&) { plexa::USBmemoryUnmount(*this); };
    display.notify = [this](ui::Button&) { plexa::USBmemoryDisplay(*this); };
}
