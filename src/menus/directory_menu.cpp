/*
 * Turns the entries of one directory into a menu and acts on the entry chosen. add_path_to_menu
 * reads, filters, sorts and labels the names; its totals argument also decides the action,
 * my_action_proc for the Edit submenus and my_action_proc2 for the "Command" button. Both callers
 * drop the old menu before they build, and keep a global flag telling whether a new one was
 * attached. Failures come back as a PathMenu result, which the callers turn into a footer text or
 * a Message Board line.
 */
#include "menus/directory_menu.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "core/editor.h"
#include "core/globals.h"
#include "core/openers.h"
#include "core/pane_text.h"
#include "core/quicksort.h"
#include "core/shell_run.h"
#include "filelist/shell_words.h"
#include "files/safe_read.h"
#include "settings/list_files.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/edit_menu_setup.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// Follows links, unlike type_mark below: a link to a directory is marked "@" yet counts as a
// directory here, so choosing it does nothing.
bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The mark of the entry itself, a link not followed.
const char* type_mark(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "";
    if (S_ISDIR(st.st_mode)) return "/";
    if (S_ISLNK(st.st_mode)) return "@";
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) return "*";
    return "";
}

}  // namespace

PathMenu add_path_to_menu(const std::string& path, unsigned hide, bool totals) {
    PathMenu out;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !(st.st_mode & S_IRUSR) || !S_ISDIR(st.st_mode)) return out;
    DIR* dir = opendir(path.c_str());
    if (!dir) return out;

    std::vector<std::string> names;
    int total = 0;
    // Runs until 200 names are held, one over the limit, so that a directory of exactly 199 passes
    // and a larger one is told apart without being read to its end. total is then incomplete, but
    // TooMany returns before it is used.
    while (names.size() <= static_cast<size_t>(kMaxDirectoryMenuEntries)) {
        struct dirent* e = readdir(dir);
        if (!e) break;
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Counted ahead of the hide tests: 10 entries of which 3 are hidden give a total of 10 and
        // 7 displayed.
        ++total;
        if ((hide & kHideDotFiles) && name[0] == '.') continue;
        if (hide & kHideDirectories) {
            struct stat es;
            // An entry whose status cannot be read stays in the menu.
            if (lstat(join_path(path, name).c_str(), &es) == 0 && S_ISDIR(es.st_mode)) continue;
        }
        names.push_back(std::move(name));
    }
    closedir(dir);
    if (names.size() > static_cast<size_t>(kMaxDirectoryMenuEntries)) {
        out.result = PathMenu::TooMany;
        return out;
    }
    // An empty directory gives the bounds 0 and -1, nothing to sort, and still ends as a Built
    // menu.
    quicksort(names, 0, static_cast<int>(names.size()) - 1);

    auto menu = std::make_shared<ui::Menu>();
    menu->owner = &W().base;
    const ui::MenuItem::Handler action = totals ? my_action_proc : my_action_proc2;
    for (const std::string& name : names) {
        // The mark goes into the label alone; the data keeps the bare path that the action opens.
        std::string full = join_path(path, name);
        menu->add(name + type_mark(full), action, full);
    }
    if (totals) {
        char line[64];
        menu->add({}, action);
        std::snprintf(line, sizeof line, "Total number of files  %d", total);
        menu->add(line, action);
        std::snprintf(line, sizeof line, "Files displayed            %d",
                      static_cast<int>(names.size()));
        menu->add(line, action);
    }
    out.result = PathMenu::Built;
    out.menu = std::move(menu);
    return out;
}

void my_action_proc(ui::Menu&, ui::MenuItem& item) {
    const std::string& path = item.data;
    // Tested against the disk as it is at the choice, which may differ from what it was when the
    // menu was built.
    if (path.empty() || is_directory(path) || user_editor_missing()) return;
    // A name found on disk: one literal word for /bin/sh, whatever it holds.
    run_system(editor_command(sh_word(path)), false);
}

void my_action_proc2(ui::Menu&, ui::MenuItem& item) {
    const std::string& path = item.data;
    if (path.empty() || is_directory(path)) return;
    Windows& w = W();
    w.base.clear_footer();
    // Stays empty when the file merely lacks its keyword, and holds the reason when the file was
    // refused.
    std::string why;
    switch (load_list(w.command_list.list, path, &why)) {
        case 1:
            // Set after a successful load alone, so a failed choice leaves the field as it was.
            w.command_list_setup.commands_file_loaded.set(path);
            break;
        case -1:
            w.base.set_left_footer(with_reason("Illegal format of commands file", why));
            break;
        default:
            w.base.set_left_footer("Couldn't open commands file for reading");
            break;
    }
}

std::shared_ptr<ui::Menu> make_edit_menu(ui::Window* owner) {
    auto menu = std::make_shared<ui::Menu>("Edit", true, "Edit");
    menu->owner = owner;
    menu->add("Setup", [](ui::Menu&, ui::MenuItem&) { Edit_menu_setup(); });
    // The three labels are the keys by which rebuild_edit_submenus finds its items; one changed
    // here alone would leave that submenu unbuilt.
    menu->add("Current");
    menu->add("Home");
    menu->add("Startup");
    menu->before_show = rebuild_edit_submenus;
    return menu;
}

void rebuild_edit_submenus(ui::Menu& edit) {
    Windows& w = W();
    BaseWindow& base = w.base;
    const bool all = w.edit_menu_setup.update_directory.value() == 0;
    struct Source {
        const char* label;
        std::string dir;
        bool rebuild;
        const char* undefined;
        const char* illegal;
        // A reference, so that the loop below sets the global flag itself and not a copy.
        int& flag;
    };
    Source sources[] = {
        {"Current", expand_path(base.cwd.value()), true, "Current directory not defined",
         "Illegal current directory", current_menu_set},
        {"Home", home_dir, all, "Home directory not defined", "Illegal home directory",
         home_menu_set},
        {"Startup", startup_dir, all, "Startup directory not defined", "Illegal startup directory",
         startup_menu_set},
    };
    // Cleared once for the three, so a failure of one is not wiped out by the
    // next one's success.
    base.clear_footer();
    for (Source& s : sources) {
        int i = edit.find(s.label);
        if (i < 0 || !s.rebuild) continue;
        if (s.dir.empty()) {
            base.set_left_footer(s.undefined);
            continue;
        }
        ui::MenuItem& item = edit.items[static_cast<size_t>(i)];
        // Dropped before the build, so that a failure leaves neither an outdated submenu nor a
        // flag claiming one.
        item.pullright.reset();
        s.flag = 0;
        PathMenu m = add_path_to_menu(s.dir, w.edit_menu_setup.hide.value(), true);
        if (m.result == PathMenu::Built) {
            item.pullright = std::move(m.menu);
            s.flag = 1;
        } else {
            base.set_left_footer(m.result == PathMenu::TooMany ? "Too many files" : s.illegal);
        }
    }
}

void Edit_menu_setup() {
    W().base.clear_footer();
    show_popup(W().edit_menu_setup);
}

bool attach_command_menu() {
    Windows& w = W();
    w.base.command.set_menu(nullptr);
    // With hide at 0, dot files and subdirectories are listed too.
    PathMenu m = add_path_to_menu(expand_path(w.command_list_setup.commands_dir.value()), 0, false);
    command_menu_set = m.result == PathMenu::Built ? 1 : 0;
    if (command_menu_set) w.base.command.set_menu(std::move(m.menu));
    return command_menu_set == 1;
}

void build_command_menu_at_startup() {
    if (!attach_command_menu())
        display_message(W().message_board.pane, "Illegal commands directory\n");
}

}  // namespace plexa
