/*
 * Appends one line per finished command to a tab-separated side file and later folds those lines
 * into a map keyed by command text. Both directions go through read_lines, which accepts a file
 * only if its first line holds the keyword. Appending also trims, so the file's size stays bounded
 * without a separate cleanup.
 */
#include "command/history_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "files/file_lock.h"
#include "files/line_file.h"
#include "files/safe_file.h"

namespace plexa {

namespace {

constexpr const char* kKeyword = "PLEXA_HISTORY_STATUS";

bool plain(const std::string& s) {
    return s.find_first_of("\t\n\r") == std::string::npos;
}

std::vector<std::string> read_lines(const std::string& path, bool& valid) {
    std::vector<std::string> lines;
    valid = false;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return lines;
    std::string line;
    if (read_line(f, line) && line.find(kKeyword) != std::string::npos) {
        valid = true;
        while (read_line(f, line)) lines.push_back(line);
    }
    std::fclose(f);
    return lines;
}

}  // namespace

std::string history_status_path(const std::string& history_path) {
    return history_path + ".status";
}

bool append_history_status(const std::string& path, int exit_status, const std::string& directory,
                           const std::string& command) {
    // Tabs and line breaks delimit the format, so such a command is skipped and still counts as
    // success.
    if (!plain(directory) || !plain(command) || command.empty()) return true;
    // Instances append under a lock, so lines never mix and a trim never
    // drops a line another instance is adding.
    FileLock lock(path);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    off_t size = lseek(fd, 0, SEEK_END);
    std::string text;
    // Only an empty or new file gets the keyword line; without it readers would ignore every
    // entry.
    if (size == 0) text = std::string(kKeyword) + "\n";
    text += std::to_string(exit_status) + "\t" + directory + "\t" + command + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (ok) {
        bool valid = false;
        std::vector<std::string> lines = read_lines(path, valid);
        // Trimming waits for twice the limit: at 4001 entries the newest 2000 stay, so most
        // appends rewrite nothing.
        if (valid && lines.size() > 2 * kKeptLines) {
            std::string kept = std::string(kKeyword) + "\n";
            for (size_t i = lines.size() - kKeptLines; i < lines.size(); ++i)
                kept += lines[i] + "\n";
            ok = write_file_safely(path, kept, 0600, true);
        }
    }
    close(fd);
    return ok;
}

std::unordered_map<std::string, CommandStatus> read_history_status(const std::string& path) {
    std::unordered_map<std::string, CommandStatus> out;
    bool valid = false;
    for (const std::string& line : read_lines(path, valid)) {
        size_t a = line.find('\t');
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        // An empty status field must go here: strtol would convert nothing, stop at offset 0 and
        // pass the check below as status 0.
        if (b == std::string::npos || a == 0) continue;
        char* end = nullptr;
        long status = std::strtol(line.c_str(), &end, 10);
        if (end != line.c_str() + a) continue;
        // For "0\t/tmp\tls", a is 1 and b is 6, giving "/tmp" and "ls". Later lines overwrite
        // last_exit, so the newest run wins.
        CommandStatus& s = out[line.substr(b + 1)];
        s.last_exit = static_cast<int>(status);
        std::string dir = line.substr(a + 1, b - a - 1);
        if (std::find(s.directories.begin(), s.directories.end(), dir) == s.directories.end())
            s.directories.push_back(dir);
    }
    return out;
}

}  // namespace plexa
