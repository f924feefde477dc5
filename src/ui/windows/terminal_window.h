// A terminal window of its own: one pane running one command ("plexa -e"),
// the window that editors and pagers open in. It is not one of the tool's
// windows: a process that shows it shows nothing else.
#pragma once

#include <string>

#include "ui/termpane.h"
#include "ui/window.h"

struct TerminalWindow : ui::Window {
    TerminalWindow(const std::string& title, int width, int height);
    ui::TermPane term;
};
