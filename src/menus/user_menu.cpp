/*
 * Fills the "User" menu from a definition file in the home directory and runs the commands it
 * defines. menu_setup parses the file and appends to the menu behind its fixed items; start-up and
 * "Update" both go through it and differ in where they report its result code, the Message Board
 * or the footer. An entry's command travels in the item's data, from which notify_user_defined
 * types it into the shell.
 */
#include "menus/user_menu.h"

#include <cstdio>

#include "core/editor.h"
#include "core/globals.h"
#include "core/pane_text.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "files/line_file.h"
#include "files/safe_read.h"
#include "text/strutil.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

std::string menu_file() {
    return home_dir + "/.plexa-menu";
}

// The text after the first comma of a keyword line; false when there is none.
bool keyword_text(const std::string& line, std::string& out) {
    size_t comma = line.find(',');
    // A comma that ends the line counts as none: "$BUTTON_NAME," fails, while "$BUTTON_NAME,Tools"
    // gives "Tools". On failure out is left alone.
    if (comma == line.npos || comma + 1 == line.size()) return false;
    out = line.substr(comma + 1);
    return true;
}

}  // namespace

std::shared_ptr<ui::Menu> make_user_menu(ui::Window* owner) {
    auto menu = std::make_shared<ui::Menu>();
    menu->owner = owner;
    // The title item stays empty until a "$MENU_TITLE" line names it.
    menu->add({}).inactive = true;
    menu->add("Edit", [](ui::Menu&, ui::MenuItem&) { UserMenuEdit(); });
    menu->add("Update", [](ui::Menu&, ui::MenuItem&) { UserMenuUpdate(); });
    // Counted from 0: the title is item 0, "Edit" 1 and "Update" 2.
    menu->default_item = 2;
    return menu;
}

int menu_setup(ui::Menu& menu, const std::string& path, std::string* why) {
    // Its items are commands the program types.
    SafeRead in(path, FileTrust::Own);
    // Asked before the test for a file that did not open, so that a refusal comes back as -1 with
    // its reason and not as 0.
    if (in.refused()) {
        if (why) *why = in.refusal();
        return -1;
    }
    if (!in) return 0;
    std::FILE* f = in.get();
    std::string line;
    // An empty file fails here too. *why is not set, which is how a caller tells a missing keyword
    // from a refusal.
    if (!read_line(f, line) || line.find("_MENU") == line.npos) return -1;
    int result = 1;
    LineCut cut;
    while (read_line(f, line, cut)) {
        // Comments are skipped ahead of the cut test, so an overlong one does no harm.
        if (!line.empty() && line[0] == '#') continue;
        // Part of a line would make a cut command, run as if it were all of
        // it: the line is refused as a format error.
        if (cut.any()) {
            result = 2;
            break;
        }
        std::string text;
        // Keywords are looked for anywhere in the line, ahead of the item syntax: "Show,echo
        // $MENU_TITLE" adds no item but makes "echo $MENU_TITLE" the heading.
        if (line.find("$BUTTON_NAME") != line.npos) {
            if (!keyword_text(line, text)) {
                result = 2;
                break;
            }
            // Takes effect at once; a format error further down does not undo it.
            W().base.user.set_label(text);
        } else if (line.find("$MENU_TITLE") != line.npos) {
            if (!keyword_text(line, text)) {
                result = 2;
                break;
            }
            ui::MenuItem heading;
            heading.label = text;
            heading.heading = heading.inactive = true;
            // Replaces item 0 instead of inserting, so that the fixed items keep their number and
            // "Update" cuts at the right place.
            if (menu.items.empty())
                menu.items.push_back(std::move(heading));
            else
                menu.items[0] = std::move(heading);
        } else if (line.find(',') == line.npos) {
            menu.add(line, notify_user_defined);
        } else {
            // For ",,List,ls -l,a" rest is "List,ls -l,a", the label "List" and the command "ls
            // -l,a". A line of commas alone gives an empty label and no command.
            size_t start = line.find_first_not_of(',');
            std::string rest = start == line.npos ? std::string() : line.substr(start);
            size_t comma = rest.find(',');
            menu.add(rest.substr(0, comma), notify_user_defined,
                     comma == rest.npos ? std::string() : rest.substr(comma + 1));
        }
    }
    return result;
}

void notify_user_defined(ui::Menu&, ui::MenuItem& item) {
    if (item.data.empty()) return;
    type_into_shell(item.data + "\n");
    SetupTimer(500);
}

void UserMenuUpdate() {
    BaseWindow& base = W().base;
    base.clear_footer();
    ui::Menu* menu = base.user.menu();
    if (!menu) return;
    // Shrinks only; on a shorter menu resize would append blank items.
    if (menu->items.size() > kUserMenuFixedItems) menu->items.resize(kUserMenuFixedItems);
    std::string why;
    switch (menu_setup(*menu, menu_file(), &why)) {
        case 0:
            base.set_left_footer(".plexa-menu not found");
            break;
        case 2:
            base.set_left_footer("Illegal file format");
            break;
        case -1:
            base.set_left_footer(with_reason("Not a valid menu definition file", why));
            break;
        default:
            break;
    }
}

void UserMenuEdit() {
    BaseWindow& base = W().base;
    base.clear_footer();
    if (user_editor_missing()) {
        base.set_left_footer("User editor not specified");
        return;
    }
    // The program's own file, named from the home directory: as it stands.
    run_system(editor_command(menu_file()), false);
}

void load_user_menu_at_startup() {
    ui::Menu* menu = W().base.user.menu();
    if (!menu) return;
    auto board = [](std::string_view text) { display_message(W().message_board.pane, text); };
    std::string why;
    switch (menu_setup(*menu, menu_file(), &why)) {
        case -1:
            // A reason means the file was refused unread, so the hint about its first line would
            // mislead.
            if (!why.empty()) {
                board(with_reason("Not a valid menu definition file", why) + "\n");
                break;
            }
            board("Not a valid menu definition file\n");
            board("First line of text must be _MENU\n");
            break;
        case 0:
            board(".plexa-menu not found\n");
            break;
        case 2:
            board("Illegal file format\n");
            break;
        default:
            break;
    }
}

}  // namespace plexa
