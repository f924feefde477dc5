// libFuzzer target for the menu definition file: any bytes as a .plexa-menu
// read into a fresh User menu. The items, the heading and the button label
// must be what the file's lines say, a line that was cut (over 1023 bytes or
// a NUL in it) must stop the reading as a format error with nothing of it in
// the menu, and no label or command may hold a line break.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "menus/user_menu.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/windows.h"

namespace {

struct Expected {
    int result = 1;
    std::vector<std::pair<std::string, std::string>> items;
    std::string heading, button = "User";
};

// The text after a keyword line's first comma; false when there is none.
bool after_comma(std::string_view line, std::string& out) {
    size_t comma = line.find(',');
    if (comma == line.npos || comma + 1 == line.size()) return false;
    out = line.substr(comma + 1);
    return true;
}

Expected expected(std::string_view text) {
    Expected e;
    const auto lines = fuzz::lines_of(text);
    if (lines.empty() || fuzz::as_read(lines[0]).find("_MENU") == std::string::npos) {
        e.result = -1;
        return e;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        const bool cut = lines[i].find('\0') != lines[i].npos || lines[i].size() > 1023;
        const std::string line = fuzz::as_read(lines[i]);
        if (line.starts_with('#')) continue;
        bool bad = cut;
        if (bad) {
        } else if (line.find("$BUTTON_NAME") != line.npos) {
            bad = !after_comma(line, e.button);
        } else if (line.find("$MENU_TITLE") != line.npos) {
            bad = !after_comma(line, e.heading);
        } else if (line.find(',') == line.npos) {
            e.items.emplace_back(line, "");
        } else {
            std::string_view rest = line;
            rest.remove_prefix(std::min(rest.find_first_not_of(','), rest.size()));
            size_t comma = rest.find(',');
            e.items.emplace_back(rest.substr(0, comma),
                                 comma == rest.npos ? "" : rest.substr(comma + 1));
        }
        if (bad) {
            e.result = 2;
            break;
        }
    }
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Windows& w = fuzz::windows();
    w.base.user.set_label("User");
    std::shared_ptr<ui::Menu> menu = plexa::make_user_menu(&w.base);

    const int result = plexa::menu_setup(*menu, fuzz::input_file(data, size));
    const Expected e = expected(fuzz::text_of(data, size));
    fuzz::check(result == e.result, "menu_setup gave another result");
    fuzz::check(menu->items.size() == plexa::kUserMenuFixedItems + e.items.size(),
                "not one item a line");
    for (size_t i = 0; i < e.items.size(); ++i) {
        const ui::MenuItem& item = menu->items[plexa::kUserMenuFixedItems + i];
        fuzz::check(item.label == e.items[i].first, "an item's label is not its line's");
        fuzz::check(item.data == e.items[i].second, "an item's command is not its line's");
        fuzz::check(
            item.label.find('\n') == item.label.npos && item.data.find('\n') == item.data.npos,
            "a line break in an item");
    }
    fuzz::check(menu->items[0].label == e.heading, "the heading is not the last title's");
    fuzz::check(menu->items[0].heading == !e.heading.empty(), "a title without a heading");
    fuzz::check(menu->items[1].label == "Edit" && menu->items[2].label == "Update",
                "the fixed items moved");
    fuzz::check(w.base.user.label() == e.button, "the button label is not the file's");
    return 0;
}
