#include "tools/usb_system.h"

#include <dirent.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "core/openers.h"
#include "core/shell_run.h"
#include "filetree/construction.h"
#include "text/subst.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/system_information.h"
#include "ui/windows/usb_memory.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// The expanded "Name:", or false with the message when it is empty.
bool usb_name(UsbMemory& w, std::string& name) {
    w.clear_footer();
    if (w.name.empty()) {
        w.set_left_footer("Directory name not specified");
        return false;
    }
    name = expand_path(w.name.value());
    if (name.empty()) {
        w.set_left_footer("Directory name not specified");
        return false;
    }
    return true;
}

// The name is the user's own text: it goes in as typed (expanded).
void usb_command(UsbMemory& w, const char* command) {
    std::string name;
    if (!usb_name(w, name)) return;
    std::string line = w.sudo.value() ? "sudo " : "";
    line += command;
    line += " " + name;
    if (type_into_shell(line + "\n")) set_last_command(line);
}

int process_count() {
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    int n = 0;
    while (const dirent* e = readdir(proc)) {
        const std::string_view name = e->d_name;
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos) ++n;
    }
    closedir(proc);
    return n;
}

std::string megabytes(unsigned long amount, unsigned int unit) {
    const unsigned long long bytes = static_cast<unsigned long long>(amount) * unit;
    return std::to_string(bytes / (1024ULL * 1024ULL)) + " MB";
}

}  // namespace

void USBmemoryMount(UsbMemory& w) {
    usb_command(w, "mount");
}

void USBmemoryUnmount(UsbMemory& w) {
    usb_command(w, "umount");
}

void USBmemoryDisplay(UsbMemory& w) {
    std::string name;
    if (!usb_name(w, name)) return;
    SetRootDisplay(name);
    show_popup(W().file_tree);
}

std::string system_info_text() {
    std::string out;
    struct utsname u {};
    if (uname(&u) == 0) {
        out += std::string("Kernel: ") + u.sysname + " " + u.release + " " + u.machine + "\n";
        out += std::string("Host: ") + u.nodename + "\n";
    }
    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
        const long up = si.uptime;
        char buf[128];
        std::snprintf(buf, sizeof buf, "Uptime: %ld days, %02ld:%02ld\n", up / 86400,
                      up % 86400 / 3600, up % 3600 / 60);
        out += buf;
        const double scale = 1.0 / (1 << SI_LOAD_SHIFT);
        std::snprintf(
            buf, sizeof buf, "Load: %.2f %.2f %.2f\n", static_cast<double>(si.loads[0]) * scale,
            static_cast<double>(si.loads[1]) * scale, static_cast<double>(si.loads[2]) * scale);
        out += buf;
        out += "Memory: " + megabytes(si.freeram, si.mem_unit) + " free of " +
               megabytes(si.totalram, si.mem_unit) + "\n";
    }
    // The kernel's own count (sysinfo's procs) is of threads: a process is a
    // numbered directory of /proc.
    if (const int n = process_count(); n >= 0) out += "Processes: " + std::to_string(n) + "\n";
    return out;
}

void DisplaySystemInfo() {
    SystemInformation& w = W().system_info;
    w.clear_footer();
    w.pane.set_text(system_info_text());
    show_popup(w);
}

}  // namespace plexa
