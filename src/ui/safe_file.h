// Writing data files without ever leaving a truncated one: the new content
// goes to a temporary file in the same directory, is flushed, and is renamed
// over the old file, which keeps its mode. Either the old or the new content
// survives a crash.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace ui {

// mode_for_new is used when the file does not exist yet (subject to the umask
// unless force_mode is set, as for files that must be private).
bool write_file_safely(const std::string& path, std::string_view content,
                       mode_t mode_for_new = 0666, bool force_mode = false);

// Creates path anew for writing: an old entry of that name (a file or a
// symbolic link) is removed first, and the open never follows a link.
// Returns the descriptor or -1.
int create_fresh_file(const std::string& path, mode_t mode = 0600);

}  // namespace ui
