/*
 * Builds a window around one terminal, with title and size from the caller, no footer and no owner
 * passed on.
 */
#include "ui/windows/terminal_window.h"

TerminalWindow::TerminalWindow(const std::string& title, int width, int height)
    : ui::Window(title, width, height) {
    has_footer = false;
    add(term, nullptr, 0, 0, -1, -1);
}
