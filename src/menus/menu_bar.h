// The base window's menus and the handlers that open windows from them.
// Openers place a window relative to the base window's current position
// (core/openers.h), so a shown window is moved back beside it.
#pragma once

namespace plexa {

// Gives the base window's "Help", "Setup", "Browse", "Edit" and "User"
// buttons their menus and its two bookmark icons their handlers. Called once,
// right after the windows exist.
void install_menu_bar();

// Help > "To Get Started", "User Guide" (the guide's address is a build
// setting) and "About".
void Help_menu_get_started();
void Help_menu_user_guide();
void Help_menu_about();

// Browse > "File Tree" (1000 by 650, beside the base window) and "File Tree
// Full Size" (1267 by 986, over it).
void Browse_menu_file_tree();
void Browse_menu_file_tree_full();

}  // namespace plexa
