// The terminal pane's widget: paints the pane's grid (dirty rows only, at
// most once per display frame), shows the scrollback on a vertical scroll
// bar, and turns key, mouse and wheel events into ui::TermEvent for
// TermPane::deliver(). It binds itself as the pane's view and follows the
// widget's size with TermPane::resize().
#pragma once

#include <QWidget>

namespace ui {
class TermPane;
}

namespace ui::qt {

QWidget* make_termpane_view(ui::TermPane& pane, QWidget* parent);

}  // namespace ui::qt
