// The handlers of the base window's menus that are more than opening a
// window (the base window's file builds the menus). Openers place a window
// relative to the base window's current position (core/openers.h), so a
// shown window is moved back beside it.
#pragma once

namespace plexa {

// Help > "To Get Started", "User Guide" (the guide's address is a build
// setting), "About", and "Buttons" (the Help Text Buttons window at 46, 80).
void Help_menu_get_started();
void Help_menu_user_guide();
void Help_menu_about();
void Help_menu_buttons();

// Browse > "File Tree" (1000 by 650, beside the base window), "File Tree
// Full Size" (1267 by 986, over it) and "File List" (the footer cleared).
void Browse_menu_file_tree();
void Browse_menu_file_tree_full();
void Browse_menu_file_list();

}  // namespace plexa
