// How the commands of the history ended and where they ran, for those the
// shell's prompt marks told: a side file beside the history file (the
// history file itself keeps its format). Its first line is
// "PLEXA_HISTORY_STATUS"; each further line is the exit status, a tab, the
// directory, a tab and the command, the newest last. Several instances
// append to it; it is kept to its newest kKeptLines lines.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace plexa {

// "<history file>.status".
std::string history_status_path(const std::string& history_path);

// Appends one line (a command or directory holding a tab or a line break
// is not recorded). False when the file cannot be written.
bool append_history_status(const std::string& path, int exit_status, const std::string& directory,
                           const std::string& command);

struct CommandStatus {
    int last_exit = 0;                     // of the newest run
    std::vector<std::string> directories;  // every directory it ran in, oldest first
};
// Command text to what the side file says of it; empty when it cannot be read.
std::unordered_map<std::string, CommandStatus> read_history_status(const std::string& path);

inline constexpr size_t kKeptLines = 2000;

}  // namespace plexa
