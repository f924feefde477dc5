/*
 * Places popups relative to the base window and passes checked links to the desktop, with refusals
 * and failed starts told in the footer and by a bell.
 */
#include "core/openers.h"

#include <cerrno>
#include <cstring>

#include "core/globals.h"
#include "core/pane_text.h"
#include "desktop/desktop.h"
#include "ui/windows/base_window.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {

void show_popup(ui::Window& w, int dx, int dy) {
    const BaseWindow& base = W().base;
    w.move(base.x() + dx, base.y() + dy);
    w.show();
}

bool hyperlink_scheme_allowed(std::string_view uri) {
    return desktop::url_openable(uri);
}

bool open_hyperlink(const std::string& uri) {
    BaseWindow& base = W().base;
    base.clear_footer();
    bool printable = !uri.empty();
    // Blanks, control bytes and everything from 0x7f up are refused, so a raw UTF-8 letter fails
    // where its form %C3%A9 passes.
    for (char c : uri)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            printable = false;
    if (!printable || !hyperlink_scheme_allowed(uri)) {
        base.set_left_footer("Only http, https, ftp, file and mailto links are opened");
        base.bell();
        return false;
    }
    std::string shown;
    const bool started = desktop::open_url(uri, &shown);
    // Written before started is tested, so a failed start still leaves whatever text open_url
    // gave.
    if (!shown.empty()) display_message(W().message_board.pane, shown + "\n");
    if (!started) {
        // ENOENT is named directly, not read from errno, which the calls in between may have
        // changed.
        base.set_left_footer(desktop::on_path("xdg-open")
                                 ? "Cannot run xdg-open"
                                 : "Cannot run xdg-open: " + std::string(std::strerror(ENOENT)));
        base.bell();
        return false;
    }
    return true;
}

}  // namespace plexa
