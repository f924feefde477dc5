#include "menus/menu_bar.h"

#include <cstdio>
#include <string>

#include "core/globals.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/help_text_buttons.h"
#include "ui/windows/windows.h"

#ifndef PLEXA_GUIDE_URL
#error "PLEXA_GUIDE_URL is set by the build"
#endif

namespace plexa {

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

void Help_menu_buttons() {
    show_popup(W().help_buttons, 46, 80);
}

void Browse_menu_file_list() {
    W().base.clear_footer();
    show_popup(W().file_list);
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

}  // namespace plexa
