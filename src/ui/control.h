// Control records: plain objects that own their values. A window is a struct of
// these; its toolkit view (if it was ever shown) is told about every change
// through the View hook, and writes user edits back through the setters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/font.h"
#include "ui/image.h"

namespace ui {

class Window;
class Panel;
class Menu;

// A bound toolkit view. refresh() is called after the record changed from code.
struct View {
    virtual ~View() = default;
    virtual void refresh() = 0;
    virtual void focus() {}  // give this control the keyboard focus
};

// Position within the holding panel; a width or height of -1 extends the
// control to the parent's edge.
struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

// How a control follows a panel that is given more room than its controls
// need (the user made the window bigger). The panel decides by default: its
// main area (a list, text pane, terminal or tree, or the panel holding one)
// takes the new room, and the controls right of it and below it move with
// the right and bottom edges. A window's file may choose otherwise per control.
enum Follow : unsigned {
    kFollowPanel = 0x80,
    kStay = 0,
    kGrowWidth = 1,
    kGrowHeight = 2,
    kGrow = kGrowWidth | kGrowHeight,
    kMoveRight = 4,
    kMoveDown = 8,
};

enum class Kind {
    Panel,
    Label,
    Text,
    Number,
    Choice,
    Toggles,
    Check,
    Button,
    MenuButton,
    List,
    TextPane,
    TermPane,
    Canvas
};

class Control {
public:
    explicit Control(std::string label = {});
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual Kind kind() const = 0;

    const std::string& label() const { return label_; }
    void set_label(std::string_view l);

    Window* window() const { return window_; }  // the window of a control
    Panel* parent() const { return parent_; }

    Geometry geom;
    unsigned follow = kFollowPanel;  // a Follow mask
    bool border = false;
    std::string help_key;  // spot-help lookup key, may be empty

    bool shown() const { return shown_; }
    void set_shown(bool on);
    bool active() const { return active_; }
    void set_active(bool on);

    // The view bound to this record, or null when the window was never shown.
    View* view = nullptr;
    void changed();  // tell the view
    void take_focus() {
        if (view) view->focus();
    }

private:
    friend class Window;
    friend class Panel;
    std::string label_;
    Window* window_ = nullptr;
    Panel* parent_ = nullptr;
    bool shown_ = true;
    bool active_ = true;
};

// A rectangular area holding controls (a panel, a button row, an icon column).
class Panel : public Control {
public:
    explicit Panel(std::string name = {}) : Control(std::move(name)) {}
    Kind kind() const override { return Kind::Panel; }
    const std::vector<Control*>& children() const { return children_; }

private:
    friend class Window;
    std::vector<Control*> children_;
};

// Static text.
class Label : public Control {
public:
    using Control::Control;
    Kind kind() const override { return Kind::Label; }
    // A picture shown before the text (none by default).
    const Image* image = nullptr;
    bool bold = false;
    // A column header: the label stands centred over one item of a row of
    // boxes below it (a Toggles or Choice of its panel), and that row, with
    // every row of as many items at its place, spaces its items so that
    // each column is as wide as its header.
    void head(const Control& row, int item) {
        heads = &row;
        heads_item = item;
    }
    const Control* heads = nullptr;
    int heads_item = 0;
};

// Text field: a byte string holding at most stored_length bytes.
class Text : public Control {
public:
    using Handler = std::function<void(Text&)>;
    Text(std::string label, int shown_length, int stored_length, std::string_view initial = {});
    Kind kind() const override { return Kind::Text; }

    const std::string& value() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }
    // Stores at most stored_length bytes; longer input is cut.
    void set(std::string_view v);

    int shown_length() const { return shown_length_; }
    int stored_length() const { return stored_length_; }
    bool read_only = false;
    std::string tip;  // shown when the pointer rests on the field
    Handler notify;   // Return in the field

private:
    std::string value_;
    int shown_length_;
    int stored_length_;
};

// Numeric field, always held within min..max.
class Number : public Control {
public:
    using Handler = std::function<void(Number&)>;
    Number(std::string label, int min, int max, int initial, int shown_length = 5);
    Kind kind() const override { return Kind::Number; }
    int value() const { return value_; }
    void set(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    int shown_length() const { return shown_length_; }
    bool read_only = false;  // shown, never edited by the user
    Handler notify;

private:
    int min_, max_, value_, shown_length_;
};

// Exclusive choice: an index from 0, held within the list of choices.
class Choice : public Control {
public:
    using Handler = std::function<void(Choice&)>;
    Choice(std::string label, std::vector<std::string> choices, int initial = 0);
    Kind kind() const override { return Kind::Choice; }
    int value() const { return value_; }
    void set(int index);
    const std::vector<std::string>& choices() const { return choices_; }
    const std::string& current() const { return choices_[static_cast<size_t>(value_)]; }
    bool vertical = false;
    // Shown as a drop-down list of its choices rather than a row of them,
    // where a panel has no room for the row.
    bool drop_down = false;
    Handler notify;

private:
    std::vector<std::string> choices_;
    int value_;
};

// Non-exclusive set of boxes: a bit mask, bit 0 for the first box.
class Toggles : public Control {
public:
    using Handler = std::function<void(Toggles&)>;
    Toggles(std::string label, std::vector<std::string> items, unsigned initial = 0);
    Kind kind() const override { return Kind::Toggles; }
    unsigned value() const { return value_; }
    bool bit(int i) const { return (value_ >> i) & 1u; }
    void set(unsigned mask);  // bits past the last box are dropped
    const std::vector<std::string>& items() const { return items_; }
    Handler notify;

private:
    std::vector<std::string> items_;
    unsigned value_;
};

// One check box: 0 or 1.
class Check : public Control {
public:
    using Handler = std::function<void(Check&)>;
    Check(std::string label, std::string item, bool initial = false);
    Kind kind() const override { return Kind::Check; }
    int value() const { return value_ ? 1 : 0; }
    void set(int v);
    const std::string& item() const { return item_; }
    Handler notify;

private:
    std::string item_;
    bool value_;
};

// Push button, with a text label or a 16-by-16 image. A button may also carry a
// menu; it then follows the rule of every button with a menu (ui/menu.h).
class Button : public Control {
public:
    using Handler = std::function<void(Button&)>;
    explicit Button(std::string label, Handler h = {});
    Button(const Image* image, std::string tip, Handler h = {});
    Kind kind() const override { return Kind::Button; }
    const Image* image() const { return image_; }
    const std::string& tip() const { return tip_; }
    void set_tip(std::string tip) { tip_ = std::move(tip); }
    Menu* menu() const { return menu_.get(); }
    std::shared_ptr<Menu> menu_ptr() const { return menu_; }
    void set_menu(std::shared_ptr<Menu> m);
    // Rebuilds the menu from its data (or says in a footer why there is
    // none) just before it shows; a button with it offers a menu even while
    // it carries none.
    std::function<void()> before_menu;
    bool offers_menu() const { return menu_ || before_menu; }
    // What opening the menu does: rebuilt, then the menu to show, or null
    // when there is nothing to choose.
    Menu* open_menu();
    Handler notify;
    void press();  // what a click does

private:
    const Image* image_ = nullptr;
    std::string tip_;
    std::shared_ptr<Menu> menu_;
};

// Menu button: its job is its menu. With a default item a plain click on
// its face chooses that item instead (ui/menu.h has the rule).
class MenuButton : public Control {
public:
    explicit MenuButton(std::string label, std::shared_ptr<Menu> m = {});
    Kind kind() const override { return Kind::MenuButton; }
    Menu* menu() const { return menu_.get(); }
    std::shared_ptr<Menu> menu_ptr() const { return menu_; }
    void set_menu(std::shared_ptr<Menu> m);
    std::function<void()> before_menu;  // as Button's
    Menu* open_menu();
    // The label of the item a plain click chooses, or "" when a click opens
    // the menu.
    std::string default_label() const;
    void press();  // a plain click on the face: the default item, if any

private:
    std::shared_ptr<Menu> menu_;
};

}  // namespace ui
