/*
 * Sets up two directory windows that share a title but call different functions. In both, a button
 * press or a choice in the list goes to a handler that passes the whole window on, so the function
 * learns from the call which window it acts for.
 */
#include "ui/windows/lookup_directories.h"

#include "core/click.h"
#include "filelist/lookup.h"
#include "filetree/file_tree.h"

LookupDirectories::LookupDirectories(ui::Window* owner)
    : ui::Window("Lookup Directories", 407, 500, owner) {
    using namespace plexa;
    add(display, nullptr, 10, 10);
    add(current, nullptr, 90, 10);
    add(up, nullptr, 170, 10);
    add(ls, nullptr, 230, 10);
    add(cd, nullptr, 280, 10);
    add(list, nullptr, 10, 45);
    add(dir, nullptr, 10, 440);
    list.choose_one = true;
    display.notify = [this](ui::Button&) { BaseWindowLookupDirDisplay(*this); };
    current.notify = [this](ui::Button&) { BaseWindowLookupDirCurrent(*this); };
    up.notify = [this](ui::Button&) { BaseWindowLookupDirUp(*this); };
    ls.notify = [this](ui::Button&) { BaseWindowLookupDirLs(*this); };
    cd.notify = [this](ui::Button&) { BaseWindowLookupDirCd(*this); };
    // The click event is made inside the handler, so each choice gets a fresh one and not one from
    // the time the window was built. The list's flag is ignored: the function runs for either
    // value.
    list.notify = [this](ui::List&, int row, bool) {
        BaseWindowLookupDirList(*this, row, ClickEvent::press_now());
    };
}

LookupTree::LookupTree(ui::Window* owner) : ui::Window("Lookup Directories", 269, 527, owner) {
    using namespace plexa;
    add(display, nullptr, 10, 10);
    add(up, nullptr, 90, 10);
    add(set_root, nullptr, 150, 10);
    add(list, nullptr, 10, 45);
    list.choose_one = true;
    // The function names do not follow the class names: those starting with LookupDirectories are
    // called with this LookupTree, while the LookupDirectories window uses those starting with
    // BaseWindowLookupDir.
    display.notify = [this](ui::Button&) { LockupWindowDisplay(*this); };
    up.notify = [this](ui::Button&) { LockupDirectoriesUp(*this); };
    set_root.notify = [this](ui::Button&) { LookupDirectoriesSetRoot(*this); };
    list.notify = [this](ui::List&, int row, bool) {
        LookupDirectoriesList(*this, row, ClickEvent::press_now());
    };
}
