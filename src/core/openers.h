// Opening popups: a popup is placed 740 pixels right of and 100 pixels below
// the base window's current position and shown; showing a window that is
// already shown moves it back there.
//
// Opening a hyperlink the terminal pane showed.
#pragma once

#include <string>
#include <string_view>

#include "ui/window.h"

namespace plexa {

void show_popup(ui::Window& w, int dx = 740, int dy = 100);

// A link's URI comes from whatever program printed it: only http, https,
// ftp, file and mailto links open, and the URI goes to xdg-open as one word
// of its argument list, never through a shell. The run is recorded on the
// Message Board; a refused link or a failed start says why in the base
// window's footer. True when xdg-open started.
bool open_hyperlink(const std::string& uri);

// The schemes open_hyperlink accepts (letter case aside), for its callers'
// checks and tests.
bool hyperlink_scheme_allowed(std::string_view uri);

}  // namespace plexa
