// Menus: items with a label, a data string and a handler; pull-right submenus;
// pinnable menus (shown as tear-off menus by the toolkit view).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Menu;
class Window;

struct MenuItem {
    using Handler = std::function<void(Menu&, MenuItem&)>;
    std::string label;
    std::string data;
    Handler notify;
    std::shared_ptr<Menu> pullright;
    bool separator = false;  // a dashed line
    bool heading = false;    // an inactive title row
    bool inactive = false;
};

class Menu {
public:
    explicit Menu(std::string title = {}, bool pinnable = false, std::string pin_title = {});

    std::string title;
    bool pinnable;
    std::string pin_title;
    std::vector<MenuItem> items;
    int default_item = -1;  // chosen by a plain click on the menu button
    // Called just before the menu is shown, so it can rebuild itself.
    std::function<void(Menu&)> before_show;
    Window* owner = nullptr;  // the window whose footer its handlers use

    MenuItem& add(std::string label, MenuItem::Handler h = {}, std::string data = {});
    MenuItem& add_pullright(std::string label, std::shared_ptr<Menu> sub);
    MenuItem& add_separator();
    MenuItem& add_heading(std::string label);
    int find(std::string_view label) const;  // index or -1
    void clear() { items.clear(); }

    // Choose item i as the user would (runs its handler).
    void choose(int i);
    void prepare() {
        if (before_show) before_show(*this);
    }
};

}  // namespace ui
