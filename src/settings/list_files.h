// Lists filled from and saved to files: the commands files of the Command
// List Manager and the e-mail address book. Lines are read as in
// files/line_file.h.
#pragma once

#include <string>

namespace ui {
class List;
}

namespace plexa {

// Makes the list hold exactly the rows of a commands file: a first line
// holding "_COMMANDS" anywhere, then one row per line, unchanged (empty lines
// give empty rows). Returns 1 when loaded, 0 when the file cannot be opened,
// -1 when the first line lacks "_COMMANDS" (list unchanged) or the path is
// no regular file (why, naming it, in *why).
int load_list(ui::List& list, const std::string& path, std::string* why = nullptr);

// Appends the addresses of an address file (first line holding "EMAIL",
// then one address per line; empty lines skipped) in the fixed-width font.
// A missing file or another first line leaves the list as it is, and so
// does a path that is no regular file (why, naming it, in *why).
void LoadEmailAddresses(ui::List& list, const std::string& path, std::string* why = nullptr);

// Writes "$$EMAIL_ADDRESSES" and every non-empty row, one per line. An empty
// list writes nothing, so the old file stays; a file that cannot be written
// is skipped silently and the old one kept, but a path that is no file to
// save into (a FIFO, a directory, a link to nothing) says so in *why.
void SaveEmailAddresses(const ui::List& list, const std::string& path, std::string* why = nullptr);

}  // namespace plexa
