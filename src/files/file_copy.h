// Copying one file's contents within the program (the copy operations of the
// file list, the file tree and the tools).
#pragma once

#include <string>

namespace plexa {

// Copies source to dest, creating dest with the source's permission bits
// (less the umask) or truncating an existing dest. Returns 0 when the whole
// source was copied; 1 when dest cannot be created, is the source itself, or
// is something other than a regular file (a FIFO, a device: never waited on);
// 2 when the source is missing, cannot be opened or is not a regular file
// (a directory, a FIFO, a device), or on a read, write or close error (dest
// may then be partly written). dest is not touched unless the source could
// be opened.
int file_copy(const std::string& dest, const std::string& source);

}  // namespace plexa
