/*
 * Puts the branch button above a column with name and message. The button passes no window, so its
 * function reaches both texts through shared state.
 */
#include "ui/windows/subversion_branch_tag.h"

#include "subversion/subversion_windows.h"
#include "ui/windows/layout.h"

SubversionBranchTag::SubversionBranchTag(ui::Window* owner)
    : ui::Window("Subversion Branch/Tag", 750, 140, owner) {
    add(branch, nullptr, 10, 10);
    ui::Column c(*this, nullptr, 10, 45, 35);
    c.add(name);
    c.add(message);
    branch.notify = [](ui::Button&) { plexa::Subversion_branch_button(); };
}
