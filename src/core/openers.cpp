#include "core/openers.h"

#include "ui/windows/base_window.h"
#include "ui/windows/windows.h"

namespace plexa {

void show_popup(ui::Window& w, int dx, int dy) {
    const BaseWindow& base = W().base;
    w.move(base.x() + dx, base.y() + dy);
    w.show();
}

}  // namespace plexa
