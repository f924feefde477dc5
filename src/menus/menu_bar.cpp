#include "menus/menu_bar.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/globals.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "menus/bookmarks.h"
#include "menus/directory_menu.h"
#include "menus/user_menu.h"
#include "settings/setup_file.h"
#include "ui/menu.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/help_text_buttons.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/process_information.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/user_buttons.h"
#include "ui/windows/windows.h"

#ifndef PLEXA_GUIDE_URL
#error "PLEXA_GUIDE_URL is set by the build"
#endif

namespace plexa {
namespace {

using Fn = void (*)();

struct Item {
    const char* label;
    Fn action;
};

std::shared_ptr<ui::Menu> pinnable_menu(const char* title, std::initializer_list<Item> items) {
    auto menu = std::make_shared<ui::Menu>(title, true, title);
    menu->owner = &W().base;
    for (const Item& i : items)
        menu->add(i.label, [fn = i.action](ui::Menu&, ui::MenuItem&) { fn(); });
    return menu;
}

// Shown 740 right of and 100 below the base window.
#define WINDOW(member) [] { show_popup(W().member); }

void open_file_list() {
    W().base.clear_footer();
    show_popup(W().file_list);
}

}  // namespace

void Help_menu_get_started() {
    run_system("open -a $DEFAULT_EDITOR $MANUALS/Plexa.intro\n");
}

void Help_menu_user_guide() {
    run_system(std::string("open -a $OPENHTML ") + PLEXA_GUIDE_URL + "\n");
}

void Help_menu_about() {
    char version[64];
    std::snprintf(version, sizeof version, "Plexa Command Tool (Mac OS X) v%.2f", kVersion);
    ui::notice(&W().base,
               {version, "Updated: 21 June 2009",
                "A graphical front end to the Unix shell: menus, buttons and bookmarks",
                "that compose shell commands and type them into your own shell."},
               "Close", "");
}

void Browse_menu_file_tree() {
    FileTreeBrowser& t = W().file_tree;
    t.resize(1000, 650);
    show_popup(t, 740, 0);
}

void Browse_menu_file_tree_full() {
    FileTreeBrowser& t = W().file_tree;
    t.resize(1267, 986);
    show_popup(t, 0, 0);
}

void install_menu_bar() {
    BaseWindow& base = W().base;
    base.help.set_menu(
        pinnable_menu("Help", {{"To Get Started", Help_menu_get_started},
                               {"About", Help_menu_about},
                               {"User Guide", Help_menu_user_guide},
                               {"Buttons", [] { show_popup(W().help_buttons, 46, 80); }}}));
    base.setup.set_menu(pinnable_menu("Setup", {{"Save Setup", Setup_menu_save},
                                                {"Bookmarks", WINDOW(bookmarks)},
                                                {"ClearCase", WINDOW(clearcase_setup)},
                                                {"Command List", WINDOW(command_list_setup)},
                                                {"Command History", WINDOW(history_setup)},
                                                {"Default Settings", WINDOW(defaults)},
                                                {"Environment", WINDOW(environment)},
                                                {"Label", WINDOW(define_label)},
                                                {"Process", WINDOW(process_info)},
                                                {"Remote Hosts", WINDOW(remote_hosts)},
                                                {"Status Display", WINDOW(status_display)},
                                                {"Text Editor", WINDOW(text_editor)},
                                                {"User Buttons", WINDOW(user_buttons)}}));
    base.browse.set_menu(
        pinnable_menu("Browse", {{"File Tree", Browse_menu_file_tree},
                                 {"File Tree Full Size", Browse_menu_file_tree_full},
                                 {"File List", open_file_list},
                                 {"Command History", WINDOW(history)},
                                 {"Message Board", WINDOW(message_board)},
                                 {"Notebook", WINDOW(notebook)}}));
    base.edit.set_menu(make_edit_menu());
    base.user.set_menu(make_user_menu());
    base.add_bookmark.notify = [](ui::Button&) { BaseWindowAddBookmark(); };
    base.bookmark.notify = [](ui::Button&) { BaseWindowBookmark(); };
}

}  // namespace plexa
