/*
 * Moves through directories in two windows: a handler works out the next directory, writes it to
 * its field and lets list_it read it into the list and pick the footer. The LookupDirectories
 * handlers keep the directory in their window's own field, while the LookupTree ones read and
 * write the file tree's root_dir, so walking there changes the tree's root text at once. Handlers
 * clear the footer themselves, because list_it may have nothing to say.
 */
#include "filelist/lookup.h"

#include "core/openers.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filelist/listing.h"
#include "filelist/shell_words.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/lookup_directories.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

enum Report {
    Hint,        // success shows how to go on
    Quiet,       // after a double click: success shows nothing
    ErrorsOnly,  // opening the tree's window: only 1, 3 and 4 are reported
};

void list_it(ui::Window& w, ui::List& list, const std::string& dir, Report report) {
    int r = add_dir_to_list(list, dir);
    const char* msg = nullptr;
    switch (r) {
        case kCantOpen:
            msg = "Directory could not be read";
            break;
        case kTooMany:
            msg = "Too many files";
            break;
        case kCloseFailed:
            msg = "Directory close error";
            break;
        case kNothing:
            // A directory without subdirectories is no failure, so it stays silent when the tree's
            // window opens; otherwise the message tells the user that the walk has reached the
            // bottom.
            if (report != ErrorsOnly) msg = "No more directories";
            break;
        default:
            if (report == Hint) msg = "Double click in the list to go down";
            break;
    }
    if (msg) w.set_left_footer(msg);
    list.select(0, false);
}

// A listing that ends in kCantOpen or kTooMany keeps the old rows, so a row left chosen would
// belong to the directory the user has gone up from.
void unchoose(ui::List& list) {
    for (int r : list.selected_rows()) list.select(r, false);
}

// Up: the parent of the expanded text ("/" above the top); a text without a
// slash stays as it is.
std::string parent_of(const std::string& text) {
    std::string up = getdirname(expand_path(text));
    return up.empty() ? "/" : up;
}

std::string child_of(const std::string& text, const std::string& name) {
    std::string dir = expand_path(text);
    remove_trailing_slashes(dir);
    return join_path(dir, name);
}

// ls and cd: the field's text for the user's shell.
void type_for_dir(LookupDirectories& w, const char* command) {
    w.clear_footer();
    unchoose(w.list);
    if (w.dir.empty()) {
        w.set_left_footer("Lookup directory not specified");
        return;
    }
    // The text goes out unexpanded: shell_word leaves a leading ~ for the shell and quotes the
    // rest, and the newline makes the shell run the line.
    type_into_shell(command + shell_word(w.dir.value()) + "\n");
    SetupTimer(500);
}

}  // namespace

void OpenLookupWindow() {
    LookupDirectories& w = W().lookup;
    w.clear_footer();
    show_popup(w);
}

void BaseWindowLookupDirDisplay(LookupDirectories& w) {
    w.clear_footer();
    // An empty field means "/" here, while Up refuses it. The expanded text goes back into the
    // field, so the next step starts from the full path.
    std::string dir = expand_path(w.dir.empty() ? std::string("/") : w.dir.value());
    w.dir.set(dir);
    list_it(w, w.list, dir, Hint);
}

void BaseWindowLookupDirCurrent(LookupDirectories& w) {
    w.clear_footer();
    const ui::Text& cwd = W().base.cwd;
    if (cwd.empty()) {
        w.set_left_footer("Current directory not set");
        return;
    }
    std::string dir = expand_path(cwd.value());
    w.dir.set(dir);
    list_it(w, w.list, dir, Hint);
}

void BaseWindowLookupDirUp(LookupDirectories& w) {
    w.clear_footer();
    if (w.dir.empty()) {
        w.set_left_footer("Lookup directory not specified");
        return;
    }
    unchoose(w.list);
    std::string dir = parent_of(w.dir.value());
    w.dir.set(dir);
    list_it(w, w.list, dir, Hint);
}

void BaseWindowLookupDirLs(LookupDirectories& w) {
    type_for_dir(w, "ls -al ");
}

void BaseWindowLookupDirCd(LookupDirectories& w) {
    type_for_dir(w, "cd ");
}

void BaseWindowLookupDirList(LookupDirectories& w, int row, const ClickEvent& ev) {
    // The row range is tested first, so doubleclick and text(row) only see rows that exist. A
    // single click returns before the footer is cleared and leaves its message standing.
    if (row < 0 || row >= w.list.size() || !doubleclick(ev, row)) return;
    w.clear_footer();
    ui::BusyWhile busy(w);
    // The name must be read before list_it, which replaces the rows.
    std::string dir = child_of(w.dir.value(), w.list.text(row));
    w.dir.set(dir);
    list_it(w, w.list, dir, Quiet);
}

void open_tree_lookup_window() {
    Windows& all = W();
    LookupTree& w = all.lookup_tree;
    ui::Text& root = all.file_tree.root_dir;
    w.clear_footer();
    // Shown before the root is checked, so the message about an empty root has a visible window to
    // appear in.
    show_popup(w);
    if (root.empty()) {
        w.set_left_footer("Root directory not specified");
        return;
    }
    root.set(expand_path(root.value()));
    list_it(w, w.list, root.value(), ErrorsOnly);
}

void LockupWindowDisplay(LookupTree& w) {
    ui::Text& root = W().file_tree.root_dir;
    w.clear_footer();
    if (root.empty()) {
        w.set_left_footer("Root directory not specified");
        return;
    }
    root.set(expand_path(root.value()));
    list_it(w, w.list, root.value(), Hint);
}

void LockupDirectoriesUp(LookupTree& w) {
    ui::Text& root = W().file_tree.root_dir;
    w.clear_footer();
    if (root.empty()) {
        w.set_left_footer("Root directory not specified");
        return;
    }
    unchoose(w.list);
    root.set(parent_of(root.value()));
    list_it(w, w.list, root.value(), Hint);
}

void LookupDirectoriesList(LookupTree& w, int row, const ClickEvent& ev) {
    if (row < 0 || row >= w.list.size() || !doubleclick(ev, row)) return;
    ui::Text& root = W().file_tree.root_dir;
    w.clear_footer();
    ui::BusyWhile busy(w);
    root.set(child_of(root.value(), w.list.text(row)));
    list_it(w, w.list, root.value(), Quiet);
}

}  // namespace plexa
