/*
 * Turns the name in the USB window into a mount or umount line for the shell, or into a new root
 * of the file tree, and builds the system report from uname, sysinfo and /proc. Mount, unmount and
 * display all fetch the name through usb_name, which clears the footer first, so a message left
 * there belongs to the current click. The mount table is read afresh for each question. The
 * mounting runs in the shell, so success here means only that the line was typed.
 */
#include "tools/usb_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/openers.h"
#include "core/shell_run.h"
#include "desktop/desktop.h"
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
    // Text in the field can still expand to nothing, hence the second test: callers get at least
    // one character.
    name = expand_path(w.name.value());
    if (name.empty()) {
        w.set_left_footer("Directory name not specified");
        return false;
    }
    return true;
}

// A field of /proc/self/mounts: blanks, tabs, newlines and backslashes are
// written there as \ooo.
std::string unescaped_mount_field(std::string_view field) {
    // The bounds test lets a backslash near the end of the field be copied as it stands.
    auto octal = [&](size_t j) { return j < field.size() && field[j] >= '0' && field[j] <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// A name realpath can't resolve, such as LABEL=..., comes back unchanged.
std::string real_path(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

}  // namespace

// The target is compared with the resolved path only, as the kernel lists mount points resolved. A
// source may be listed under a symbolic link's name, so it is tried both ways. An unreadable table
// counts as not mounted.
bool is_mounted(const std::string& name) {
    const std::string real = real_path(name);
    std::FILE* f = std::fopen("/proc/self/mounts", "r");
    if (!f) return false;
    bool found = false;
    char* line = nullptr;
    size_t size = 0;
    while (!found && getline(&line, &size, f) > 0) {
        const std::string_view l = line;
        const size_t a = l.find(' ');
        // A missing first blank passes npos on to b, so one test covers both.
        const size_t b = a == std::string_view::npos ? a : l.find(' ', a + 1);
        if (b == std::string_view::npos) continue;
        const std::string source = unescaped_mount_field(l.substr(0, a));
        // Fields are cut before they are decoded, since a decoded blank would look like a
        // separator. In "/dev/sdb1 /mnt/a\040b vfat", a is 9 and b is 21, so the target is the 11
        // characters from 10, decoded to "/mnt/a b".
        const std::string target = unescaped_mount_field(l.substr(a + 1, b - a - 1));
        found = target == real || source == name || source == real;
    }
    std::free(line);
    std::fclose(f);
    return found;
}

namespace {

// The name is the user's own text: it goes in as typed (expanded), once the
// checks the window can make found nothing against it; mount's own errors
// show in the terminal.
void usb_command(UsbMemory& w, bool mount) {
    std::string name;
    if (!usb_name(w, name)) return;
    if (w.sudo.value() && !desktop::on_path("sudo")) {
        w.set_left_footer("sudo: command not found");
        return;
    }
    // A path names a mount point or a device; anything else (LABEL=...,
    // UUID=...) is mount's to read.
    if (name[0] == '/') {
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0) {
            w.set_left_footer("No such mount point or device: " + name);
            return;
        }
        // A device matches wherever it is mounted, so Mount also refuses one in use at another
        // mount point.
        const bool now = is_mounted(name);
        if (mount && now) {
            w.set_left_footer(name + " is already mounted");
            return;
        }
        if (!mount && !now) {
            w.set_left_footer("Nothing is mounted on " + name);
            return;
        }
    }
    std::string line = w.sudo.value() ? "sudo " : "";
    line += mount ? "mount" : "umount";
    line += " " + name;
    // The newline makes the shell run the line; the remembered command goes without it, and only
    // once typing succeeded.
    if (!type_into_shell(line + "\n")) {
        w.set_left_footer("Not typed into the shell");
        return;
    }
    set_last_command(line);
    if (w.sudo.value()) w.set_left_footer("sudo may ask for your password in the terminal");
}

// Counts entries named wholly in digits: "1234" counts, "self" doesn't. -1 makes the caller drop
// its line.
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

// Widened before multiplying, so a 32-bit long can't overflow. Rounds down: 2097151 units of 1
// byte give "1 MB".
std::string megabytes(unsigned long amount, unsigned int unit) {
    const unsigned long long bytes = static_cast<unsigned long long>(amount) * unit;
    return std::to_string(bytes / (1024ULL * 1024ULL)) + " MB";
}

}  // namespace

void USBmemoryMount(UsbMemory& w) {
    usb_command(w, true);
}

void USBmemoryUnmount(UsbMemory& w) {
    usb_command(w, false);
}

void USBmemoryDisplay(UsbMemory& w) {
    std::string name;
    if (!usb_name(w, name)) return;
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        w.set_left_footer("Illegal directory");
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        w.set_left_footer("Not a directory");
        return;
    }
    FileTreeBrowser& tree = W().file_tree;
    // The number of roots before and after the call tells whether the tree took the name.
    const size_t roots = tree.canvas.roots().size();
    SetRootDisplay(name);
    if (tree.canvas.roots().size() == roots) {
        // The tree said why in its own footer: the same here.
        w.set_left_footer(tree.left_footer());
        return;
    }
    if (!is_mounted(name)) w.set_left_footer("Nothing is mounted on " + name);
    show_popup(tree);
}

// A source that fails just leaves its lines out, so the text may be shorter or empty.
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
        // 93784 seconds print as "1 days, 02:03".
        std::snprintf(buf, sizeof buf, "Uptime: %ld days, %02ld:%02ld\n", up / 86400,
                      up % 86400 / 3600, up % 3600 / 60);
        out += buf;
        // Loads are fixed-point numbers with SI_LOAD_SHIFT fraction bits: at 16 bits, 98304 is
        // 1.50.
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
