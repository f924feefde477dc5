// Views of the window records: built the first time a window is shown, then
// kept bound to the records both ways.
#pragma once

#include <QWidget>

#include "ui/window.h"

class QMenu;

namespace ui {
class Menu;
}

namespace ui::qt {

// The frame widget of a window record, built on first use.
QWidget* window_widget(ui::Window& w);
// A QMenu that rebuilds itself from the record each time it is shown.
QMenu* make_menu(std::shared_ptr<ui::Menu> m, QWidget* parent);
QPixmap to_pixmap(const ui::Image& img);

}  // namespace ui::qt
