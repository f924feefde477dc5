// The USB Memory window's mount, unmount and display, and the system details
// the Message Board's "System Info" button shows.
#pragma once

#include <string>

struct UsbMemory;

namespace plexa {

// "mount NAME" or "sudo mount NAME" typed into the shell, NAME being
// "Name:" expanded (a leading "~", variables) and otherwise as typed. The
// window's footer says what keeps it from being typed: no sudo on PATH, a
// path that names nothing, a mount point already mounted (Mount) or not
// mounted (Unmount).
void USBmemoryMount(UsbMemory& w);
void USBmemoryUnmount(UsbMemory& w);
// The expanded name becomes a root of the File Tree Browser, which is shown;
// a name that is no directory is refused in this window's footer, and one
// with nothing mounted on it is shown with that said.
void USBmemoryDisplay(UsbMemory& w);

// Something is mounted on name (a mount point), or name (a device) is
// mounted, as /proc/self/mounts has it.
bool is_mounted(const std::string& name);

// Kernel, host, uptime, load, memory and the number of processes (of
// /proc), one "Label: value" line each.
std::string system_info_text();
// Fills the System Information window with system_info_text and shows it.
void DisplaySystemInfo();

}  // namespace plexa
