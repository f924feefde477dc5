/*
 * Records how commands ended and where they ran, and folds those records into a map keyed by
 * command text. Appending and reading both go through read_lines, which yields nothing unless the
 * first line holds the keyword. File order carries meaning: new records go at the end, so the last
 * one read for a command is its newest run.
 */
#include "command/history_status.h"

#include <unistd.h>

#include <algorithm>
#include <deque>

#include "files/file_lock.h"
#include "files/line_file.h"
#include "files/safe_file.h"
#include "files/safe_read.h"

namespace plexa {

namespace {

constexpr const char* kKeyword = "PLEXA_HISTORY_STATUS";

bool plain(const std::string& s) {
    return s.find_first_of("\t\n\r") == std::string::npos;
}

std::vector<std::string> read_lines(const std::string& path, bool& valid) {
    std::vector<std::string> lines;
    valid = false;
    SafeRead f(path);
    if (!f) return lines;
    std::string line;
    if (read_line(f.get(), line) && line.find(kKeyword) != std::string::npos) {
        valid = true;
        while (read_line(f.get(), line)) lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string history_status_path(const std::string& history_path) {
    return history_path + ".status";
}

bool append_history_status(const std::string& path, int exit_status, const std::string& directory,
                           const std::string& command) {
    // True, because a command that has no place in the format is skipped, not a failed write.
    if (!plain(directory) || !plain(command) || command.empty()) return true;
    // Instances append under a lock on the file, so lines never mix and a
    // trim never drops a line another instance is adding. Only a regular
    // file of the user's own is written to (the lock refuses anything else).
    FileLock lock(path, FileTrust::Own);
    if (!lock.locked()) return false;
    const int fd = lock.fd();
    off_t size = lseek(fd, 0, SEEK_END);
    if (size < 0) return false;
    std::string text;
    // An empty file gets its keyword line in the same write as its first record.
    if (size == 0) text = std::string(kKeyword) + "\n";
    text += std::to_string(exit_status) + "\t" + directory + "\t" + command + "\n";
    bool ok = pwrite(fd, text.data(), text.size(), size) == static_cast<ssize_t>(text.size());
    if (ok) {
        bool valid = false;
        std::vector<std::string> lines = read_lines(path, valid);
        // Trimming waits for twice the kept number, so the file is not rewritten at each append:
        // at 4001 lines it drops to 2000, and the next trim comes 2001 appends later.
        if (valid && lines.size() > 2 * kKeptLines) {
            std::string kept = std::string(kKeyword) + "\n";
            for (size_t i = lines.size() - kKeptLines; i < lines.size(); ++i)
                kept += lines[i] + "\n";
            ok = write_file_safely(path, kept, 0600, true);
        }
    }
    return ok;
}

std::unordered_map<std::string, CommandStatus> read_history_status(const std::string& path) {
    std::unordered_map<std::string, CommandStatus> out;
    bool valid = false;
    for (const std::string& line : read_lines(path, valid)) {
        size_t a = line.find('\t');
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos || a == 0) continue;
        char* end = nullptr;
        long status = std::strtol(line.c_str(), &end, 10);
        // The number must end exactly at the first tab, so a line starting "12x" is skipped.
        if (end != line.c_str() + a) continue;
        // A repeated command reuses its entry: status 0 in /a, then 2 in /b, leaves last_exit 2
        // and the directories /a, /b.
        CommandStatus& s = out[line.substr(b + 1)];
        s.last_exit = static_cast<int>(status);
        std::string dir = line.substr(a + 1, b - a - 1);
        if (std::find(s.directories.begin(), s.directories.end(), dir) == s.directories.end())
            s.directories.push_back(dir);
    }
    return out;
}

}  // namespace plexa
