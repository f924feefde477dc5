// Menus: items with a label, a data string and a handler; pull-right submenus;
// pinnable menus (shown as tear-off menus by the toolkit view).
//
// Every button that carries a menu (ui::MenuButton, or a ui::Button given a
// menu or a before_menu) behaves alike:
// - it is drawn with a menu arrow, and the arrow, the right button, or Down
//   (Alt+Down) with the keyboard focus on it open its menu;
// - a button whose job is only its menu opens it on a plain click too;
// - a button with a job of its own (a handler, or a default item of its menu)
//   is split: a plain click on its face does that job, the arrow opens the
//   menu; the default item is marked in the menu and the tooltip says what
//   the face does;
// - just before the menu shows, the button's before_menu rebuilds it from its
//   data (bookmark file, history list, directory, menu file); a menu with
//   nothing to choose does not open, and the rebuild has said why in a footer.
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
    int default_item = -1;  // chosen by a plain click on the face of its button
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
