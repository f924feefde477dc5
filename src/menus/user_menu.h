// The base window's "User" menu, defined by the user in "$HOME/.plexa-menu":
// a title item, "Edit", "Update" (the default item), then one item per entry
// of the file, each typing its command into the shell.
//
// The file: a first line holding "_MENU"; then per line, "#" first: comment;
// holding "$BUTTON_NAME": the text after its first comma renames the "User"
// button; holding "$MENU_TITLE": that text becomes the heading in place of
// the title item (the last such line wins); no comma: an item without
// command labelled with the whole line (an empty line is a spacer); else the
// label is the text before the first comma (leading commas skipped) and the
// command everything after it. Lines are read as in files/line_file.h.
#pragma once

#include <memory>
#include <string>

namespace ui {
class Menu;
struct MenuItem;
class Window;
}  // namespace ui

namespace plexa {

// Items made by the file come after these three.
inline constexpr int kUserMenuFixedItems = 3;

// The menu with its three fixed items, for owner's footer; "Update" is its
// default item.
std::shared_ptr<ui::Menu> make_user_menu(ui::Window* owner);

// Appends the file's items and applies its keyword lines. 1 when the whole
// file was read; 0 when it cannot be opened; -1 when the first line lacks
// "_MENU"; 2 when a "$BUTTON_NAME" or "$MENU_TITLE" line has nothing after a
// first comma, or a line that is no comment has more than 1023 bytes or a NUL
// byte: the items of the lines before it stay, the rest is not read. A file
// that is not regular, not the user's own (or root's), or writable by others
// is refused unread: -1, and why (naming it) in *why.
int menu_setup(ui::Menu& menu, const std::string& path, std::string* why = nullptr);

// An item's action: its command and a newline typed into the shell, unchanged,
// then the status timer at 500 ms. An empty command does nothing.
void notify_user_defined(ui::Menu& menu, ui::MenuItem& item);

// "Update": the file's items replaced by a new reading; the result goes to
// the base window's footer. "Edit": the file in the user's editor.
void UserMenuUpdate();
void UserMenuEdit();

// Start-up: reads "%s/.plexa-menu" of the home directory into the "User"
// button's menu and writes any failure to the Message Board.
void load_user_menu_at_startup();

}  // namespace plexa
