// The tree canvas's widget: a scroll area in units of ten pixels on both axes
// that paints only the labels and lines meeting the exposed part, measures
// labels with the real fonts, turns presses into clicks (Ctrl adds or removes
// a node) and double clicks, opens the canvas's menu on the right button, and
// reports its visible size to the canvas.
#pragma once

#include <QWidget>

#include "ui/tree_canvas.h"

namespace ui::qt {

QWidget* make_tree_canvas_view(ui::TreeCanvas& canvas, QWidget* parent);

}  // namespace ui::qt
