// The File Tree Browser's "Subversion" menu: svn typed into the user's shell
// on the one selected file or directory, and the openers of the Subversion
// windows. Messages go to the File Tree Browser's left footer.
#pragma once

#include <memory>

#include "ui/menu.h"

namespace ui {
class Window;
}

namespace plexa {

void SubversionMenuAdd();
void SubversionMenuBranch();
void SubversionMenuCheckout();
void SubversionMenuCommit();
void SubversionMenuCopy();
void SubversionMenuDelete();
void SubversionMenuDiff();
void SubversionMenuLog();
void SubversionMenuMove();
void SubversionMenuRevert();  // asks first: a revert throws the changes away
void SubversionMenuStatusChanges();
void SubversionMenuStatusAll();
void SubversionMenuUpdate();

// The menu (no title, pinnable), its items in their order.
std::shared_ptr<ui::Menu> make_subversion_menu(ui::Window* owner);

}  // namespace plexa
