// Menus built from the entries of one directory: an item per entry in byte
// order of the names, labelled with the name and a type mark ("/" directory,
// "@" symbolic link, "*" regular file with an execute bit), holding the full
// path "%s/%s" as its data. The base window's Edit menu shows three of them
// as pull-rights, opening a chosen file in the editor; the "Command" button
// carries the one of the commands directory, loading a chosen commands file.
#pragma once

#include <memory>
#include <string>

namespace ui {
class Menu;
struct MenuItem;
class Window;
}  // namespace ui

namespace plexa {

// A directory menu holds at most this many entries.
inline constexpr int kMaxDirectoryMenuEntries = 199;

enum HideFlags : unsigned { kHideDotFiles = 1u, kHideDirectories = 2u };

struct PathMenu {
    enum Result { Built, None, TooMany } result = None;
    std::shared_ptr<ui::Menu> menu;  // set when Built
};

// None when the path has no status (links followed), its owner-read bit is
// clear, it is no directory or it cannot be opened; TooMany when 200 or more
// entries are left to show. With totals the menu ends with a spacer, "Total
// number of files  %d" (entries but "." and "..", hidden ones included) and
// "Files displayed            %d", all three with empty data, and its items
// open files (my_action_proc); without, they load commands files
// (my_action_proc2). A link to a directory is never hidden as a directory.
PathMenu add_path_to_menu(const std::string& path, unsigned hide, bool totals);

// The chosen file in the user's editor; total items, directories and a
// missing "user def" editor do nothing.
void my_action_proc(ui::Menu& menu, ui::MenuItem& item);
// The chosen commands file into the Command List Manager; its path into
// "Commands File Loaded:", or a failure in the base window's footer.
void my_action_proc2(ui::Menu& menu, ui::MenuItem& item);

// The Edit menu: "Setup", then "Current", "Home" and "Startup", whose
// submenus are rebuilt each time the menu is about to show (Home and Startup
// only while "Update Directory" is "All").
std::shared_ptr<ui::Menu> make_edit_menu(ui::Window* owner);
void rebuild_edit_submenus(ui::Menu& edit);
// Edit > "Setup": the Edit Menu Setup window.
void Edit_menu_setup();

// Replaces the "Command" button's menu by one of the expanded "Commands
// Directory:" and sets command_menu_set; false (no menu, flag 0) when none
// results, too many entries included.
bool attach_command_menu();
// Start-up: the same, writing "Illegal commands directory\n" to the Message
// Board when no menu results.
void build_command_menu_at_startup();

}  // namespace plexa
