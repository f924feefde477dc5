// The ClearCase commands: typed into the user's shell with the command name
// of "ClearTool Alias:" (or "cleartool") first, every path and every label,
// version or pattern quoted as one literal word for the user's shell family.
// The tree's "ClearCase" menu works on the tree's selection, the File List
// Browser's on its "Directory:" and "File Name:".
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Menu;
class Window;
}  // namespace ui

namespace plexa {

// "ClearTool Alias:", or "cleartool" when it is empty.
std::string clearcase_command_name();

// A command line in the two forms it has: the keys typed into the shell
// (control bytes of names behind the line editor's literal-next key) and
// the text recorded as the last command.
struct ClearCaseLine {
    std::string keys, text;
    // Text the user typed as a command, inserted unchanged.
    ClearCaseLine& raw(std::string_view s);
    // A name, label or version as one literal word of the user's shell.
    ClearCaseLine& word(std::string_view s);
    // The same for a place between double quotes.
    ClearCaseLine& in_double(std::string_view s);
};
// The command name as the start of a line.
ClearCaseLine clearcase_line();
// Types keys and a newline; text becomes the last command. False when the
// terminal refused the keys.
bool type_into_shell_recorded(const std::string& keys, const std::string& text);

// Type rules and results of the two runners below.
enum ClearCaseType { kRegularOnly = 0, kDirectoryOnly = 1, kAnyType = 2 };
// Types "\n<prefix> <path>\n" for each selected node in selection order,
// after checking the whole selection: 0 done, 1 nothing selected, 2 a node
// without a path or with a missing file, 3 a node of the wrong type, 4
// count is 1 and not exactly one node is selected. Nothing is typed unless
// the answer is 0. Each line is recorded as the last command.
// With ask set, a notice asks it after the checks and a "Cancel" types
// nothing (result 0).
int ExecuteClearCaseCommand(const std::string& prefix, int type_rule, int count);
int ExecuteClearCaseCommand(const ClearCaseLine& prefix, int type_rule, int count,
                            const char* ask = nullptr);
// The same with " | grep <pattern>" after each path and no count rule; each
// node is checked just before its line is typed, so the lines of earlier
// nodes stay typed when a later node fails.
int ExecuteClearCaseCommandUser(const std::string& prefix, int type_rule,
                                const std::string& pattern);
int ExecuteClearCaseCommandUser(const ClearCaseLine& prefix, int type_rule,
                                const std::string& pattern);
// The footer text of a runner's result ("" for 0).
const char* clearcase_result_message(int result);

// The File Tree Browser's "ClearCase" menu.
std::shared_ptr<ui::Menu> make_clearcase_menu(ui::Window* owner);
// The File List Browser's "ClearCase" menu.
std::shared_ptr<ui::Menu> make_file_list_clearcase_menu(ui::Window* owner);

// Items of the tree's menu that are more than one typed line.
void ClearCaseMenuMoveFile();
void ClearCaseMenuRenameFile();
void ClearCaseMenuCopyToVob();
void ClearCaseMenuSetLabel();

// The Create and Attach Label window's buttons.
void ClearCaseLabelDisplay();
void ClearCaseLabelFind();
void ClearCaseLabelCreate();
void ClearCaseLabelAttach();
void ClearCaseLabelRemove();

// The Copy Files to Clearcase Vob window's buttons.
void CopyToVobGetDestDir();
void CopyToVobEditScript();
void CopyToVobRun();

// The Copy to Public window: shown from the tree's "ClearCase" menu, its
// "Copy" button.
void open_copy_to_public();
void CopyToPublicCopy();

}  // namespace plexa
