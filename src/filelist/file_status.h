// Filling the File Status window from a file's status, and changing the
// file's permission bits from its grid.
#pragma once

#include <string>
#include <vector>

struct FileStatus;
namespace ui {
class Window;
}

namespace plexa {

// The grid from the file's permission bits (status following links). On
// failure "Illegal file" goes to footer's left footer and the grid stays.
bool GetFilePermissions(ui::Window& footer, const std::string& path);
// The eight labels; name is the row text or node name shown after
// "File name       : ". Failure as above.
bool GetFileStatus(ui::Window& footer, const std::string& path, const std::string& name);
// Bare label prefixes and an empty grid.
void ClearFileStatus();

// owner digit * 64 + group digit * 8 + world digit; never a special bit.
unsigned permission_mode(const FileStatus& w);

// Set Current: the grid's mode onto "File Name:", directly or, for a ClearCase
// VOB, by typing cleartool protect into the shell.
void Set_permissions(FileStatus& w);

// A node selected in the file tree, as the tree hands it over.
struct TreePick {
    bool has_record = true;
    std::string path, name;
};
// Set Selected in File Tree, on the tree's selection.
void FilePermissionsSetAll(FileStatus& w, const std::vector<TreePick>& selected);

}  // namespace plexa
