// The tool windows that act on the tree's selection: Execute Unix Command,
// Copy and Rename, Pack / Unpack Using Tar (with gzip and gunzip) and
// Concatenate Files. The generated scripts are composed by the functions at
// the end, which touch no window.
#pragma once

#include <string>
#include <vector>

#include "filetree/selection_walk.h"
#include "ui/window.h"

struct ExecuteUnixCommand;
struct CopyAndRename;
struct PackUnpackUsingTar;
struct ConcatenateFiles;

namespace plexa {

// One line per selected node: the command, the node's path in double quotes
// and the "Prefix:" text, typed into the shell.
void Execute_unix_command(ExecuteUnixCommand& w);
// One line per selected node: the command, the path and " &".
void UnixCommandExecuteBG(ExecuteUnixCommand& w);

void CopyAndRenameCopy(CopyAndRename& w);

void PackUnpackGetDestDir(PackUnpackUsingTar& w);
void MakeTarFileRun(PackUnpackUsingTar& w);
void PackUnpackUsingTarUnpack(PackUnpackUsingTar& w);
void PackUnpackGzip(PackUnpackUsingTar& w);
void PackUnpackGunzip(PackUnpackUsingTar& w);

void ConcatenateRun(ConcatenateFiles& w);

// Copies source into the directory node dest as name, unless something is
// there already ("File already exists"; nothing is ever replaced), and adds a
// leaf for the copy; messages to w's left footer.
void copy_into_tree(ui::Window& w, const WalkedNode& dest, const std::string& name,
                    const std::string& source);

// The scripts, for the shell family that runs them (csh: the csh quoting).
// Every path is one literal word; a "cd" that fails ends the script.
// destination is "Destination Dir:" (empty: no cd), tar_file "Tar File:" as
// typed.
std::string pack_script(const std::string& tar_file, const std::string& destination, bool absolute,
                        const std::vector<WalkedNode>& nodes, bool csh);
std::string unpack_script(const std::string& destination, const std::string& tar_path, bool csh);
// lines 0: cat, else head -lines.
std::string concatenate_script(int lines, const std::vector<std::string>& files,
                               const std::string& output, bool csh);

// The script file: in the home directory for tar, in the start-up directory
// for concatenate.
std::string tar_script_path();
std::string concatenate_script_path();

}  // namespace plexa
