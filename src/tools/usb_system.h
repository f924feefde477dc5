// The USB Memory window's mount, unmount and display, and the system details
// the Message Board's "System Info" button shows.
#pragma once

#include <string>

struct UsbMemory;

namespace plexa {

// "mount NAME" or "sudo mount NAME" typed into the shell, NAME being
// "Name:" expanded (a leading "~", variables) and otherwise as typed.
void USBmemoryMount(UsbMemory& w);
void USBmemoryUnmount(UsbMemory& w);
// The expanded name becomes a root of the File Tree Browser, which is shown.
void USBmemoryDisplay(UsbMemory& w);

// Kernel, host, uptime, load, memory and the number of processes (of
// /proc), one "Label: value" line each.
std::string system_info_text();
// Fills the System Information window with system_info_text and shows it.
void DisplaySystemInfo();

}  // namespace plexa
