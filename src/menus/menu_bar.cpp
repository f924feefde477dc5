#include "menus/menu_bar.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/globals.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "desktop/desktop.h"
#include "filetree/construction.h"
#include "text/quote.h"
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
namespace {

// The help files installed with the program, in its data directory.
std::string help_file(const char* name) {
    return plexa_home + "/help/" + name;
}

}  // namespace

// The getting-started text: the one in $MANUALS when the user keeps one
// there, else the one installed with the program.
void Help_menu_get_started() {
    const char* manuals = std::getenv("MANUALS");
    struct stat st;
    std::string file =
        manuals && *manuals && stat((std::string(manuals) + "/Plexa.intro").c_str(), &st) == 0
            ? "$MANUALS/Plexa.intro"
            : quote_word(help_file("Plexa.intro"), false);
    run_system(desktop::open_with_variable_command("DEFAULT_EDITOR", file) + "\n");
}

// The guide's address is a setting of the build; without one it is the guide
// installed with the program.
void Help_menu_user_guide() {
    const std::string address =
        *PLEXA_GUIDE_URL ? std::string(PLEXA_GUIDE_URL) : help_file("guide/index.html");
    run_system(desktop::open_with_variable_command("OPENHTML", quote_word(address, false)) + "\n");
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

namespace {

// The tree window's first open draws the shell's directory, so that it
// does not open empty.
void open_tree_window(FileTreeBrowser& t, int x, int y) {
    const bool first = !t.ever_shown();
    show_popup(t, x, y);
    if (!first || !t.canvas.roots().empty()) return;
    std::string dir = W().base.cwd.value();
    if (dir.empty()) dir = W().base.term.shell_directory();
    if (dir.empty()) dir = startup_dir;
    SetRootDisplay(dir);
}

}  // namespace

void Browse_menu_file_tree() {
    FileTreeBrowser& t = W().file_tree;
    t.resize(1000, 650);
    open_tree_window(t, 740, 0);
}

void Browse_menu_file_tree_full() {
    FileTreeBrowser& t = W().file_tree;
    t.resize(1267, 986);
    open_tree_window(t, 0, 0);
}

}  // namespace plexa
