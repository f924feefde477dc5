// Opening popups: a popup is placed 740 pixels right of and 100 pixels below
// the base window's current position and shown; showing a window that is
// already shown moves it back there.
#pragma once

#include "ui/window.h"

namespace plexa {

void show_popup(ui::Window& w, int dx = 740, int dy = 100);

}  // namespace plexa
