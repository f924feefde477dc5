// Window records. A window is created once (hidden) and lives until exit;
// closing only hides it. Its controls are members of the concrete record type
// and are registered with add() so the view can build itself from them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

struct WindowView {
    virtual ~WindowView() = default;
    virtual void refresh() = 0;  // title, footers, busy, iconic, geometry
    virtual void show(bool on) = 0;
    virtual void release() = 0;  // the record goes: the view goes first
};

class Window {
public:
    Window(std::string title, int width, int height, Window* owner = nullptr);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& title() const { return title_; }
    void set_title(std::string_view t);

    const std::string& left_footer() const { return left_footer_; }
    const std::string& right_footer() const { return right_footer_; }
    void set_left_footer(std::string_view t);
    void set_right_footer(std::string_view t);
    void clear_footer() { set_left_footer({}); }

    bool shown() const { return shown_; }
    // Shown at least once since the window was made.
    bool ever_shown() const { return ever_shown_; }
    void show(bool on = true);
    void hide() { show(false); }
    bool iconic() const { return iconic_; }
    void set_iconic(bool on);
    bool busy() const { return busy_; }
    void set_busy(bool on);
    void bell();

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void move(int x, int y);
    void resize(int w, int h);
    // The view reports the frame's real position and size here.
    void geometry_from_view(int x, int y, int w, int h);

    bool has_footer = true;
    bool resizable = true;
    Window* owner() const { return owner_; }

    // Register a control, placed in parent (or directly in the window).
    template <class C>
    C& add(C& c, Panel* parent, int x, int y, int w = 0, int h = 0) {
        attach(c, parent);
        c.geom = {x, y, w, h};
        return c;
    }
    const std::vector<Control*>& controls() const { return controls_; }
    const std::vector<Control*>& top_level() const { return top_; }
    Control* find(std::string_view label) const;

    WindowView* view = nullptr;
    // Destroys the view while the record and its controls still exist. Every
    // concrete window type's owner calls it before the record goes away.
    void release_view();
    // The window system's close: by default the window is only hidden; a
    // handler set here decides instead (the base window asks to quit).
    std::function<void()> on_close;
    void closed_by_user();

private:
    void attach(Control& c, Panel* parent);
    void refresh();
    std::string title_, left_footer_, right_footer_;
    bool shown_ = false, iconic_ = false, busy_ = false, ever_shown_ = false;
    int x_ = 0, y_ = 0, width_, height_;
    Window* owner_;
    std::vector<Control*> controls_;
    std::vector<Control*> top_;
};

// The window shows busy for as long as this lives (a handler's work).
class BusyWhile {
public:
    explicit BusyWhile(Window& w) : w_(w) { w_.set_busy(true); }
    ~BusyWhile() { w_.set_busy(false); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    Window& w_;
};

}  // namespace ui
