/*
 * Keeps the values of the controls within their limits and tells a bound view when they change.
 * Setters first bring the input into range, then store it and call changed(), which does nothing
 * until a view is bound, so a record works the same before its window is shown. Clicks go through
 * press() and open_menu(), which do nothing for an inactive control.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/menu.h"
#include "ui/window.h"

namespace ui {

Control::Control(std::string label) : label_(std::move(label)) {}
Control::~Control() = default;

void Control::set_label(std::string_view l) {
    label_ = l;
    changed();
}

void Control::set_shown(bool on) {
    shown_ = on;
    changed();
}

void Control::set_active(bool on) {
    active_ = on;
    changed();
}

void Control::changed() {
    if (view) view->refresh();
}

Text::Text(std::string label, int shown_length, int stored_length, std::string_view initial)
    : Control(std::move(label)), shown_length_(shown_length), stored_length_(stored_length) {
    set(initial);
}

void Text::set(std::string_view v) {
    // Cut before the comparison: with a stored length of 4, "abcdef" becomes "abcd" and causes no
    // refresh if that is already the value.
    if (v.size() > static_cast<size_t>(stored_length_))
        v = v.substr(0, static_cast<size_t>(stored_length_));
    if (v == value_) return;
    value_ = v;
    changed();
}

Number::Number(std::string label, int min, int max, int initial, int shown_length)
    : Control(std::move(label)), min_(min), max_(max), value_(min), shown_length_(shown_length) {
    set(initial);
}

void Number::set(int v) {
    // std::clamp needs min_ to be no greater than max_.
    v = std::clamp(v, min_, max_);
    if (v == value_) {
        changed();  // the view may show a typed value outside the range
        return;
    }
    value_ = v;
    changed();
}

Choice::Choice(std::string label, std::vector<std::string> choices, int initial)
    : Control(std::move(label)), choices_(std::move(choices)), value_(0) {
    // One empty choice keeps current() valid and the upper bound in set() at 0 or more.
    if (choices_.empty()) choices_.emplace_back();
    set(initial);
}

void Choice::set(int index) {
    value_ = std::clamp(index, 0, static_cast<int>(choices_.size()) - 1);
    changed();
}

Toggles::Toggles(std::string label, std::vector<std::string> items, unsigned initial)
    : Control(std::move(label)), items_(std::move(items)), value_(0) {
    set(initial);
}

void Toggles::set(unsigned mask) {
    // Shifting a 32-bit value by 32 is undefined, so a full set gets its mask directly. Three
    // boxes give the mask 7, and an input of 12 is stored as 4.
    unsigned all = items_.size() >= 32 ? ~0u : ((1u << items_.size()) - 1u);
    value_ = mask & all;
    changed();
}

Check::Check(std::string label, std::string item, bool initial)
    : Control(std::move(label)), item_(std::move(item)), value_(initial) {}

void Check::set(int v) {
    value_ = v != 0;
    changed();
}

Button::Button(std::string label, Handler h) : Control(std::move(label)), notify(std::move(h)) {}

Button::Button(const Image* image, std::string tip, Handler h)
    : Control({}), notify(std::move(h)), image_(image), tip_(std::move(tip)) {}

void Button::set_menu(std::shared_ptr<Menu> m) {
    menu_ = std::move(m);
    changed();
}

void Button::press() {
    // Calling an empty std::function would throw, so a button without a handler is tested for
    // here.
    if (active() && notify) notify(*this);
}

namespace {

// A menu opens only when it holds something to choose.
Menu* showable(Menu* m) {
    if (!m) return nullptr;
    // A menu of separators alone counts as empty.
    for (const MenuItem& it : m->items)
        if (!it.separator) return m;
    return nullptr;
}

}  // namespace

Menu* Button::open_menu() {
    if (!active()) return nullptr;
    // Runs before menu_ is read, because the hook may put a new menu in place with set_menu.
    if (before_menu) before_menu();
    return showable(menu_.get());
}

MenuButton::MenuButton(std::string label, std::shared_ptr<Menu> m)
    : Control(std::move(label)), menu_(std::move(m)) {}

void MenuButton::set_menu(std::shared_ptr<Menu> m) {
    menu_ = std::move(m);
    changed();
}

Menu* MenuButton::open_menu() {
    if (!active()) return nullptr;
    if (before_menu) before_menu();
    return showable(menu_.get());
}

std::string MenuButton::default_label() const {
    // An index outside the items, as after the menu was rebuilt shorter, counts as no default.
    if (!menu_ || menu_->default_item < 0 ||
        static_cast<size_t>(menu_->default_item) >= menu_->items.size())
        return {};
    return menu_->items[static_cast<size_t>(menu_->default_item)].label;
}

void MenuButton::press() {
    if (active() && menu_ && menu_->default_item >= 0) menu_->choose(menu_->default_item);
}

int font_scale_points(int scale) {
    switch (scale) {
        case 0:
            return 10;
        case 1:
            return 12;
        case 2:
            return 14;
        case 3:
            return 19;
        // Any other scale, including the -1 of a Font without one, gets the medium size.
        default:
            return 12;
    }
}

}  // namespace ui
