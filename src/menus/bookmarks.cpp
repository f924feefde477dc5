#include "menus/bookmarks.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "core/editor.h"
#include "core/openers.h"
#include "core/pane_text.h"
#include "core/place_holders.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "desktop/desktop.h"
#include "filelist/browser.h"
#include "filelist/listing.h"
#include "filelist/operations.h"
#include "filelist/shell_words.h"
#include "files/safe_read.h"
#include "filetree/construction.h"
#include "menus/bookmark_file.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/menu.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmark_definition.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

using Action = void (*)(const std::string& target);

// The newline makes the shell run the line at once. shell_word quotes for the user's shell, while
// the actions that go through run_system use sh_word, which quotes for /bin/sh.
void change_directory(const std::string& t) {
    type_into_shell("cd " + shell_word(t) + "\n");
    SetupTimer(500);
}

void edit_source(const std::string& t) {
    if (user_editor_missing()) return;
    run_system(editor_command(sh_word(t)), false);
}

// Runs at once because of the newline; start_script types the same word without it.
void execute(const std::string& t) {
    type_into_shell(shell_word(t) + "\n");
    SetupTimer(500);
}

// Left on the input line for the user to complete.
void start_script(const std::string& t) {
    type_into_shell(shell_word(t));
    SetupTimer(500);
}

// The " &" puts the opener in the background, so the shell that starts it does not wait for the
// document to be closed.
void open_html(const std::string& t) {
    run_system(desktop::open_with_variable_command("OPENHTML", sh_word(t)) + " &", false);
}
void open_pdf(const std::string& t) {
    run_system(desktop::open_with_variable_command("OPENPDF", sh_word(t)) + " &", false);
}
void to_command_line(const std::string& t) {
    W().base.command_line.set(shell_word(t));
}

// Indexed by BookmarkKind, so the order must match that enum: kind 0 changes directory, kind 4
// opens HTML, kind 6 only fills the command line. Reordering one without the other would, for
// instance, run a document as a command.
constexpr Action kActions[kBookmarkKinds] = {
    change_directory, edit_source, execute, start_script, open_html, open_pdf, to_command_line};

void set_directory(const std::string& t) {
    FileListBrowser& w = W().file_list;
    w.clear_footer();
    int count = 0;
    int r = relist(w, t, count);
    // kCloseFailed goes on like a full success. On other results the directory and file name
    // fields keep their old values, since they are set only below this check.
    if (r != kListed && r != kCloseFailed) {
        w.set_left_footer("Can't set directory");
        return;
    }
    w.directory.set(t);
    w.file_name.set("");
    show_count(w, count);
}

void set_root(const std::string& t) {
    SetRootDisplay(t);
}

// The action is captured by value and the target comes from the item, so one wrapper serves all
// the menus. An entry line without a comma, such as "notes", is read with an empty target;
// choosing it does nothing.
ui::MenuItem::Handler handler(Action a) {
    return [a](ui::Menu&, ui::MenuItem& item) {
        if (!item.data.empty()) a(item.data);
    };
}

// No entry at all (a link to nothing is an entry), or an empty file: a new
// bookmark file is made there.
bool missing_or_empty(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return true;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

}  // namespace

int SetupBookmarksMenu(const std::string& path, std::string* why) {
    std::vector<Bookmark> entries;
    int r = read_bookmarks(path, entries, why);
    if (r != 1) return r;
    Windows& w = W();
    std::shared_ptr<ui::Menu> kinds[kBookmarkKinds];
    for (int k = 0; k < kBookmarkKinds; ++k) {
        kinds[k] = std::make_shared<ui::Menu>(bookmark_kind(k).submenu);
        kinds[k]->owner = &w.base;
    }
    auto set_dir = std::make_shared<ui::Menu>("Set Dir");
    set_dir->owner = &w.file_list;
    auto set_root_menu = std::make_shared<ui::Menu>("Set Root");
    set_root_menu->owner = &w.file_tree;
    for (const Bookmark& b : entries) {
        int k = b.kind < 0 ? kDirectoryBookmark : b.kind;
        kinds[k]->add(b.name, handler(kActions[k]), b.target);
        if (k == kDirectoryBookmark) {
            set_dir->add(b.name, handler(set_directory), b.target);
            set_root_menu->add(b.name, handler(set_root), b.target);
        }
    }
    auto menu = std::make_shared<ui::Menu>("Bookmarks");
    menu->owner = &w.base;
    for (int k = 0; k < kBookmarkKinds; ++k)
        menu->add_pullright(bookmark_kind(k).submenu, kinds[k]);
    w.base.bm.set_menu(std::move(menu));
    w.file_tree.bm.set_menu(std::move(set_root_menu));
    w.file_list.bm.set_menu(std::move(set_dir));
    return 1;
}

// The type becomes the section the entry is added to, so it must be a BookmarkKind value. When
// fresh is false, a name already typed and the footer message stay as they are.
void open_bookmark_definition(const std::string& target, int type, bool fresh) {
    BookmarkDefinition& d = W().bookmark_definition;
    d.bookmarked_file.set(target);
    d.file_type.set(type);
    if (fresh) {
        d.bookmark_name.set("");
        d.clear_footer();
    }
    show_popup(d);
}

void FileListManagerBookmark(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w);
    if (path.empty()) return;
    int type = GetFileType(path);
    if (type < 0) {
        w.set_left_footer("Illegal file");
        return;
    }
    open_bookmark_definition(path, type, false);
}

void BaseWindowAddBookmark() {
    BaseWindow& base = W().base;
    base.clear_footer();
    if (base.cwd.empty()) {
        base.set_left_footer("Current directory not set");
        return;
    }
    open_bookmark_definition(base.cwd.value(), kDirectoryBookmark, true);
}

void BaseWindowBookmark() {
    BaseWindow& base = W().base;
    base.clear_footer();
    if (base.cwd.empty()) {
        base.set_left_footer("Current directory not set");
        return;
    }
    struct stat st;
    // The selected name is joined to this directory below, so a directory that has since been
    // removed is reported as such and not as an illegal file.
    if (stat(base.cwd.c_str(), &st) != 0) {
        base.set_left_footer("Current directory not found");
        return;
    }
    std::string name = get_seln();
    remove_nl(name);
    // The length is checked before blanks are trimmed, so surrounding blanks count towards the
    // 1000.
    if (name.size() > 1000) {
        base.set_left_footer("Selection too long");
        return;
    }
    remove_trailing_spaces(name);
    name = remove_leading_blanks(name);
    // A selection of blanks only ends up here as well. With "/tmp" as current directory, "
    // notes.txt " is trimmed first and becomes "/tmp/notes.txt".
    if (name.empty()) {
        base.set_left_footer("No selection made or selection too long");
        return;
    }
    std::string path = join_path(base.cwd.value(), name);
    int type = GetFileType(path);
    if (type < 0) {
        base.set_left_footer("Illegal file");
        return;
    }
    open_bookmark_definition(path, type, true);
}

namespace {

// The menus read again from path; the footer of w says what stopped it, or
// done (when given) once they are read.
void read_menus(ui::Window& w, const std::string& path, const char* done) {
    std::string why;
    switch (SetupBookmarksMenu(path, &why)) {
        case 1:
            if (done) w.set_left_footer(done);
            break;
        case -1:
            w.set_left_footer(with_reason("Not a valid bookmarks file", why));
            break;
        default:
            w.set_left_footer("Bookmark file not found");
            break;
    }
}

}  // namespace

void BookmarkDefinitionAdd() {
    Windows& w = W();
    BookmarkDefinition& d = w.bookmark_definition;
    d.clear_footer();
    const std::string& name = d.bookmark_name.value();
    if (name.empty()) return d.set_left_footer("Bookmark name not specified");
    if (d.bookmarked_file.empty()) return d.set_left_footer("Bookmark not specified");
    if (w.bookmarks.bookmark_file.empty()) return d.set_left_footer("Bookmark file not specified");
    if (name.find(',') != name.npos)
        return d.set_left_footer("Illegal bookmark name. Remove comma.");

    const std::string path = expand_path(w.bookmarks.bookmark_file.value());
    if (missing_or_empty(path) && GenerateNewBookmarkFile(path) != 1)
        return d.set_left_footer("Couldn't open bookmarks file");
    std::string why;
    switch (AddNewBookmark(path, name, d.bookmarked_file.value(), d.file_type.value(), &why)) {
        case 1:
            break;
        case 0:
            return d.set_left_footer("Bookmark file not found");
        case -1:
            return d.set_left_footer(with_reason("Not a valid bookmarks file", why));
        case 2:
            return d.set_left_footer("Can't store more bookmarks");
        case 3:
            return d.set_left_footer("Bookmark already exists");
        default:
            return d.set_left_footer("Bookmark can't be stored in the bookmark file");
    }
    read_menus(d, path, "Bookmark added to bookmark menu");
}

void BookmarksWindowUpdate() {
    Bookmarks& b = W().bookmarks;
    b.clear_footer();
    const std::string path = expand_path(b.bookmark_file.value());
    // A missing file is created here, not reported, and the menus then come up without entries.
    if (missing_or_empty(path) && GenerateNewBookmarkFile(path) != 1)
        return b.set_left_footer("Couldn't open bookmarks file");
    read_menus(b, path, "Bookmark menu updated");
}

void BookmarksWindowEdit() {
    Bookmarks& b = W().bookmarks;
    b.clear_footer();
    if (user_editor_missing()) return b.set_left_footer("User editor not specified");
    const std::string path = expand_path(b.bookmark_file.value());
    struct stat st;
    // Unlike an update, editing does not create the file. Nothing here reads the menus again, so
    // edits show up only after a later read.
    if (stat(path.c_str(), &st) != 0) return b.set_left_footer("Bookmarks file doesn't exists");
    // A path the user typed: as it stands.
    run_system(editor_command(path), true, &b);
}

void refresh_bookmark_menus(ui::Window& w) {
    w.clear_footer();
    Bookmarks& b = W().bookmarks;
    const std::string& file = b.bookmark_file.value();
    if (file.empty()) {
        // The Bookmarks window offers the usual name: Update makes the file
        // and reads it, Save Setup keeps the name.
        w.set_left_footer("Bookmark file not specified: the Bookmarks window offers " +
                          std::string(kDefaultBookmarkFile));
        b.bookmark_file.set(kDefaultBookmarkFile);
        b.set_left_footer("Press Update to make and use " + std::string(kDefaultBookmarkFile));
        show_popup(b);
        return;
    }
    read_menus(w, expand_path(file), nullptr);
}

void load_bookmarks_at_startup() {
    Windows& w = W();
    auto board = [&w](std::string_view text) { display_message(w.message_board.pane, text); };
    if (w.bookmarks.bookmark_file.empty()) return board("Bookmarks file not specified\n");
    std::string why;
    switch (SetupBookmarksMenu(expand_path(w.bookmarks.bookmark_file.value()), &why)) {
        case -1:
            if (!why.empty()) {
                board(with_reason("Not a valid bookmarks file", why) + "\n");
                break;
            }
            board("Not a valid bookmarks file\n");
            board("First line of text must be _BOOKMARK\n");
            break;
        case 0:
            board("Bookmark file not found\n");
            break;
        default:
            break;
    }
}

}  // namespace plexa
