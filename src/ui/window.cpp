#include "ui/window.h"

#include "ui/services.h"

namespace ui {

Window::Window(std::string title, int width, int height, Window* owner)
    : title_(std::move(title)), width_(width), height_(height), owner_(owner) {}

Window::~Window() {
    release_view();
}

void Window::release_view() {
    // view is cleared before release() runs, so a refresh() made during the release, or a later
    // call from the destructor, finds null and does nothing.
    if (WindowView* v = view) {
        view = nullptr;
        v->release();
    }
}

void Window::refresh() {
    if (view) view->refresh();
}

void Window::set_title(std::string_view t) {
    title_ = t;
    refresh();
}

void Window::set_left_footer(std::string_view t) {
    left_footer_ = t;
    refresh();
}

void Window::set_right_footer(std::string_view t) {
    right_footer_ = t;
    refresh();
}

void Window::show(bool on) {
    shown_ = on;
    if (on) iconic_ = false;
    if (on) ever_shown_ = true;
    backend().show_window(*this, on);
}

void Window::set_iconic(bool on) {
    iconic_ = on;
    refresh();
}

void Window::set_busy(bool on) {
    busy_ = on;
    refresh();
}

void Window::bell() {
    backend().bell(this);
}

void Window::move(int x, int y) {
    x_ = x;
    y_ = y;
    refresh();
}

void Window::resize(int w, int h) {
    width_ = w;
    height_ = h;
    refresh();
}

// Stores without refresh(), because these values come from the view and need not be sent back to
// it.
void Window::geometry_from_view(int x, int y, int w, int h) {
    x_ = x;
    y_ = y;
    width_ = w;
    height_ = h;
}

void Window::closed_by_user() {
    if (on_close) {
        on_close();
        return;
    }
    show(false);
}

void Window::attach(Control& c, Panel* parent) {
    c.window_ = this;
    c.parent_ = parent;
    controls_.push_back(&c);
    if (parent)
        parent->children_.push_back(&c);
    else
        top_.push_back(&c);
}

Control* Window::find(std::string_view label) const {
    for (Control* c : controls_)
        if (c->label() == label) return c;
    return nullptr;
}

}  // namespace ui
