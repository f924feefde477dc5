// Stacking controls down a panel for windows whose controls are simply listed
// one per row: each add() puts the control at the left margin, one row lower.
#pragma once

#include "ui/window.h"

namespace ui {

class Column {
public:
    Column(Window& w, Panel* p = nullptr, int x = 10, int y = 10, int step = 30)
        : w_(w), p_(p), x_(x), y_(y), step_(step) {}
    template <class C>
    C& add(C& c, int extra = 0) {
        w_.add(c, p_, x_, y_);
        y_ += step_ + extra;
        return c;
    }
    int y() const { return y_; }
    void skip(int dy) { y_ += dy; }

private:
    Window& w_;
    Panel* p_;
    int x_, y_, step_;
};

}  // namespace ui
