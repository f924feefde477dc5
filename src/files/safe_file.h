// Writing data files without ever leaving a truncated one: the new content
// goes to a temporary file in the same directory, is flushed, and is renamed
// over the old file, which keeps its mode. Either the old or the new content
// survives a crash.
//
// The temporary file is named ".plexa-save.<pid>.XXXXXX". A save that was
// killed leaves one behind; the next save into that directory removes such
// files when they are the user's own, their process is gone and they are
// older than a few minutes, so another instance's save in progress and other
// people's files are never touched.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace plexa {

// A link is written through to the file it names, when the link is the
// user's own or root's. Refused (false, nothing changed): a path that names
// something other than a regular file (a FIFO, a directory, a device), a link
// to nothing, a link of another user's.
//
// mode_for_new is used when the file does not exist yet (subject to the umask
// unless force_mode is set, as for files that must be private).
//
// A directory that takes no new entry while the file itself is writable gets
// the file rewritten in place: the room for the new length is claimed before
// any old byte is overwritten, and a failed write puts the old content back,
// so a full disk or quota costs nothing. Only a crash in the middle of that
// overwrite can leave a mix; with no second entry nothing can hold both.
bool write_file_safely(const std::string& path, std::string_view content,
                       mode_t mode_for_new = 0666, bool force_mode = false);

// Creates path anew for writing: an old entry of that name (a file or a
// symbolic link) is removed first, and the open never follows a link.
// Returns the descriptor or -1.
int create_fresh_file(const std::string& path, mode_t mode = 0600);

// create_fresh_file with the whole content written and flushed to the disk
// (unless `to_disk` is false: files that live only as long as this program,
// which a crash makes useless anyway). False when any step failed; a file that
// was begun is removed again, so nothing reads half of it.
bool write_fresh_file(const std::string& path, std::string_view content, mode_t mode = 0600,
                      bool to_disk = true);

// Why write_file_safely would refuse path, naming it ("PATH is not a regular
// file", "PATH is a link to a missing file", "PATH is a link owned by another
// user"), or "".
std::string save_refusal(const std::string& path);

// For tests: called with the temporary file's path once it holds the new
// content, just before it replaces the old file.
void set_save_hook(void (*hook)(const std::string& temporary));

}  // namespace plexa
