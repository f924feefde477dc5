/*
 * Builds the Subversion menu and carries out its items. Most of them ask one_node for the single
 * selected path and type an svn command on it into the user's shell; the others open a popup
 * window. Refusals are shown in a footer and nothing is typed then.
 */
#include "subversion/subversion_menu.h"

#include <string>

#include "core/openers.h"
#include "core/shell_run.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "ui/services.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/subversion_branch_tag.h"
#include "ui/windows/subversion_commit.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

// The one node an item works on: exactly one directory or regular file
// selected. The path, or "" after the footer said why not.
std::string one_node() {
    WalkRules rules;
    rules.nothing_selected = "No selection made";
    SelectionWalk walk = walk_selection(rules);
    // A walk that did not complete is refused before its counts are looked at.
    if (!walk.complete()) return {};
    if (walk.directories + walk.regulars != 1) {
        tree_say("Select one file");
        return {};
    }
    // The sum is 1 here, so exactly one of the two counts is set and the matching last_ call has a
    // node to return.
    return walk.directories ? walk.last_dir()->path : walk.last_file()->path;
}

// "svn SUBCOMMAND "PATH"" typed for the one node; the path stays inside the
// double quotes whatever it holds.
void type_svn(const char* subcommand) {
    const std::string path = one_node();
    if (path.empty()) return;
    // The newline at the end makes the shell run the command at once.
    type_into_shell(std::string("svn ") + subcommand + " \"" + typed_in_double(path) + "\"\n");
}

}  // namespace

void SubversionMenuAdd() {
    type_svn("add");
}
void SubversionMenuDelete() {
    type_svn("delete");
}
void SubversionMenuDiff() {
    type_svn("diff");
}
void SubversionMenuLog() {
    type_svn("log");
}
void SubversionMenuStatusChanges() {
    type_svn("status");
}
void SubversionMenuStatusAll() {
    // The subcommand is inserted without quotes, so the option reaches svn as a separate argument.
    type_svn("status --verbose");
}
void SubversionMenuUpdate() {
    type_svn("update");
}

// Does not go through type_svn, because the question has to come between finding the path and
// typing the command. Any answer but 1, the Revert button, types nothing.
void SubversionMenuRevert() {
    const std::string path = one_node();
    if (path.empty()) return;
    // A revert cannot be undone: the local changes are gone.
    if (ui::notice(&tree_browser(), {"Revert throws away the local changes of", path}, "Revert",
                   "Cancel") != 1)
        return;
    type_into_shell("svn revert \"" + typed_in_double(path) + "\"\n");
}

void SubversionMenuCommit() {
    // Only checks the selection; the path is dropped. Subversion_commit_button walks the selection
    // again when pressed, so what is selected at that moment gets committed.
    if (one_node().empty()) return;
    W().svn_commit.clear_footer();
    show_popup(W().svn_commit);
}

void SubversionMenuBranch() {
    show_popup(W().svn_branch);
}

void SubversionMenuCheckout() {
    show_popup(W().checkout);
}
void SubversionMenuCopy() {
    show_popup(W().checkout);
}
void SubversionMenuMove() {
    show_popup(W().checkout);
}

std::shared_ptr<ui::Menu> make_subversion_menu(ui::Window* owner) {
    auto menu = std::make_shared<ui::Menu>("", true, "Subversion");
    menu->owner = owner;
    struct Item {
        const char* label;
        void (*op)();
    };
    // The order here is the order in the menu.
    const Item items[] = {
        {"Add", SubversionMenuAdd},
        {"Branch/Tag", SubversionMenuBranch},
        {"Checkout", SubversionMenuCheckout},
        {"Commit", SubversionMenuCommit},
        {"Copy", SubversionMenuCopy},
        {"Delete", SubversionMenuDelete},
        {"Diff", SubversionMenuDiff},
        {"Log", SubversionMenuLog},
        {"Move", SubversionMenuMove},
        {"Revert", SubversionMenuRevert},
        {"Status (Changes)", SubversionMenuStatusChanges},
        {"Status (All)", SubversionMenuStatusAll},
        {"Update", SubversionMenuUpdate},
    };
    // Each callback copies the function pointer. Capturing i by reference would dangle, since
    // items is gone when this function returns and the menu lives on.
    for (const Item& i : items) menu->add(i.label, [op = i.op](ui::Menu&, ui::MenuItem&) { op(); });
    return menu;
}

}  // namespace plexa
