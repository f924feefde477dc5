/*
 * Shows a file's stat data in the File Status window and writes the permission grid back to the
 * file. Each grid row holds one class (owner, group or world) as three bits in the reverse of
 * chmod's order, so row_value converts on the way in and digit on the way out. A change goes
 * through chmod or, when file_system is 1, as a cleartool command typed into the shell. The two
 * Get functions fill W().file_status but report failure in whichever window the caller passes as
 * footer.
 */
#include "filelist/file_status.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "core/shell_run.h"
#include "filelist/shell_words.h"
#include "ui/window.h"
#include "ui/windows/file_status.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// GetFileStatus puts values after these prefixes and ClearFileStatus sets them bare, so filled and
// cleared labels line up alike.
constexpr const char* kName = "File name       : ";
constexpr const char* kType = "File type         : ";
constexpr const char* kOwner = "File owner      : ";
constexpr const char* kGroup = "File group      : ";
constexpr const char* kSize = "File size         : ";
constexpr const char* kAccessed = "Last accessed  : ";
constexpr const char* kModified = "Last modified  : ";
constexpr const char* kChanged = "Status changed : ";

// A grid row from the three bits of one class (read, write, execute as
// given by the mode bits).
unsigned row_value(mode_t mode, mode_t r, mode_t w, mode_t x) {
    return ((mode & r) ? 1u : 0u) | ((mode & w) ? 2u : 0u) | ((mode & x) ? 4u : 0u);
}

// Turns a grid row back into an octal digit by reversing its three bits: row 3 (read, write)
// becomes 6, and row 4 (execute alone) becomes 1.
unsigned digit(unsigned row) {
    return ((row & 1u) ? 4u : 0u) | ((row & 2u) ? 2u : 0u) | ((row & 4u) ? 1u : 0u);
}

// GetFileStatus passes a mode from stat, which follows links, so a link is described by the type
// of its target. A type not listed here gives an empty text and leaves the bare prefix.
const char* type_text(mode_t m) {
    if (S_ISDIR(m)) return "Directory\n";
    if (S_ISCHR(m)) return "Character special\n";
    if (S_ISBLK(m)) return "Block special\n";
    if (S_ISREG(m)) return "Regular\n";
    if (S_ISLNK(m)) return "Symbolic link\n";
    if (S_ISSOCK(m)) return "Socket\n";
    if (S_ISFIFO(m)) return "FIFO\n";
    return "";
}

// The result is in the local time zone. A time that can't be converted gives an empty string, so
// its label shows the prefix alone.
std::string local_time(time_t t) {
    struct tm tm;
    char buf[32];
    if (!localtime_r(&t, &tm) || !std::strftime(buf, sizeof buf, "%Y-%m-%d  %H:%M:%S", &tm))
        return {};
    return buf;
}

// %o writes the mode in octal, as chmod users type it: 420 becomes "644". The closing newline
// makes the shell run the line.
std::string mode_command(unsigned mode, const std::string& path) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%o ", mode);
    return "cleartool protect -chmod " + std::string(buf) + shell_word(path) + "\n";
}

}  // namespace

bool GetFilePermissions(ui::Window& footer, const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        footer.set_left_footer("Illegal file");
        return false;
    }
    FileStatus& w = W().file_status;
    // Only the nine permission bits reach the grid. Set-user-ID, set-group-ID and sticky bits have
    // no cell, so a mode read here and written back with chmod doesn't carry them.
    w.owner_row.set(row_value(st.st_mode, S_IRUSR, S_IWUSR, S_IXUSR));
    w.group_row.set(row_value(st.st_mode, S_IRGRP, S_IWGRP, S_IXGRP));
    w.world_row.set(row_value(st.st_mode, S_IROTH, S_IWOTH, S_IXOTH));
    return true;
}

bool GetFileStatus(ui::Window& footer, const std::string& path, const std::string& name) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        footer.set_left_footer("Illegal file");
        return false;
    }
    FileStatus& w = W().file_status;
    w.name_label.set_label(kName + name);
    w.type_label.set_label(std::string(kType) + type_text(st.st_mode));

    char buf[64];
    // The record belongs to the C library and a later lookup may overwrite it, so it is used at
    // once. A null pw_gecos is replaced by "", because adding a null pointer to a string is
    // undefined.
    if (const struct passwd* pw = getpwuid(st.st_uid)) {
        w.owner_label.set_label(std::string(kOwner) + (pw->pw_gecos ? pw->pw_gecos : "") + " (" +
                                pw->pw_name + ")");
    } else {
        // An id with no entry in the user database is shown as its number.
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(st.st_uid));
        w.owner_label.set_label(kOwner + std::string(buf));
    }
    if (const struct group* gr = getgrgid(st.st_gid)) {
        w.group_label.set_label(kGroup + std::string(gr->gr_name));
    } else {
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(st.st_gid));
        w.group_label.set_label(kGroup + std::string(buf));
    }
    // The cast makes the argument match %lld whatever the width of off_t.
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(st.st_size));
    w.size_label.set_label(kSize + std::string(buf));
    w.accessed_label.set_label(kAccessed + local_time(st.st_atime));
    w.modified_label.set_label(kModified + local_time(st.st_mtime));
    w.changed_label.set_label(kChanged + local_time(st.st_ctime));
    return true;
}

void ClearFileStatus() {
    FileStatus& w = W().file_status;
    w.name_label.set_label(kName);
    w.type_label.set_label(kType);
    w.owner_label.set_label(kOwner);
    w.group_label.set_label(kGroup);
    w.size_label.set_label(kSize);
    w.accessed_label.set_label(kAccessed);
    w.modified_label.set_label(kModified);
    w.changed_label.set_label(kChanged);
    w.owner_row.set(0);
    w.group_row.set(0);
    w.world_row.set(0);
}

// Rows 3, 1, 1 give the digits 6, 4, 4, so the result is 6 * 64 + 4 * 8 + 4 = 420, which is octal
// 644.
unsigned permission_mode(const FileStatus& w) {
    return digit(w.owner_row.value()) * 64 + digit(w.group_row.value()) * 8 +
           digit(w.world_row.value());
}

void Set_permissions(FileStatus& w) {
    w.clear_footer();
    if (w.file_name.empty()) {
        w.set_left_footer("No file selected");
        return;
    }
    const std::string path = w.file_name.value();
    const unsigned mode = permission_mode(w);
    // The shell runs the command later and its outcome isn't known here, so no success message is
    // set.
    if (w.file_system.value() == 1) {
        type_into_shell(mode_command(mode, path));
        return;
    }
    if (chmod(path.c_str(), mode) == 0) {
        w.set_left_footer("Permissions changed");
    } else {
        // Puts the grid back to the bits the file really has. The message must follow, since
        // GetFilePermissions may write "Illegal file" to the same footer.
        GetFilePermissions(w, path);
        w.set_left_footer("Couldn't change permissions");
    }
}

void FilePermissionsSetAll(FileStatus& w, const std::vector<TreePick>& selected) {
    w.clear_footer();
    const bool vob = w.file_system.value() == 1;
    const unsigned mode = permission_mode(w);
    if (selected.empty()) {
        w.set_left_footer("No files selected");
        return;
    }
    // The first failure ends the loop and nothing is rolled back: nodes before it keep their new
    // mode, or have had their command typed, and nodes after it are untouched.
    for (const TreePick& node : selected) {
        struct stat st;
        if (!node.has_record || stat(node.path.c_str(), &st) != 0) {
            w.set_left_footer("Illegal file");
            return;
        }
        if (vob) {
            type_into_shell(mode_command(mode, node.path));
        } else if (chmod(node.path.c_str(), mode) != 0) {
            // The grid now shows the bits of the node that failed, not those of the file named in
            // the window.
            GetFilePermissions(w, node.path);
            w.set_left_footer("Can't change permissions on file : " + node.name);
            return;
        }
    }
    if (!vob) w.set_left_footer("Permissions changed");
}

}  // namespace plexa
