/*
 * Builds menus as a list of items and runs an item's handler when it is chosen. The add_ variants
 * all append through add and then adjust the new item.
 */
#include "ui/menu.h"

namespace ui {

Menu::Menu(std::string t, bool pin, std::string pin_t)
    : title(std::move(t)), pinnable(pin), pin_title(std::move(pin_t)) {
    // The parameter t has been moved from by now, so the fallback reads the member.
    if (pinnable && pin_title.empty()) pin_title = title;
}

MenuItem& Menu::add(std::string label, MenuItem::Handler h, std::string data) {
    MenuItem it;
    it.label = std::move(label);
    it.notify = std::move(h);
    it.data = std::move(data);
    items.push_back(std::move(it));
    // The reference points into the items vector: adding another item or clearing the menu can
    // invalidate it.
    return items.back();
}

MenuItem& Menu::add_pullright(std::string label, std::shared_ptr<Menu> sub) {
    MenuItem& it = add(std::move(label));
    it.pullright = std::move(sub);
    return it;
}

MenuItem& Menu::add_separator() {
    MenuItem& it = add({});
    it.separator = true;
    it.inactive = true;
    return it;
}

MenuItem& Menu::add_heading(std::string label) {
    MenuItem& it = add(std::move(label));
    it.heading = true;
    it.inactive = true;
    return it;
}

int Menu::find(std::string_view label) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].label == label) return static_cast<int>(i);
    return -1;
}

void Menu::choose(int i) {
    if (i < 0 || static_cast<size_t>(i) >= items.size()) return;
    // The handler may rebuild this menu: keep the item alive for the call.
    MenuItem copy = items[static_cast<size_t>(i)];
    if (copy.inactive || !copy.notify) return;
    // The handler is given the copy, so its changes to the item don't reach items.
    copy.notify(*this, copy);
}

}  // namespace ui
