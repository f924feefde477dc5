/*
 * Builds the shell command that opens a file in the configured editor, and decides whether a press
 * on a list row completes a double click. The command is put together from the setup window's
 * current values on each call; callers ask user_editor_missing first, as the head would otherwise
 * be a lone blank. Double clicks are judged against a single record of the last select press,
 * which doubleclick both reads and replaces.
 */
#include "command/editor.h"

#include <sys/time.h>

#include <cstdio>

#include "core/globals.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// The order must match the choice numbers of the setup window's editor setting, which is compared
// with these values directly.
enum Editor { TextEdit, Smultron, Vi, Nedit, Gedit, Xemacs, UserDef };

struct PressMemory {
    long sec = 0, usec = 0;
    int left = 0, top = 0, side = 0;
    int row = -1;  // none yet
};
// While side is 0 no point lies inside the square, so the first press cannot complete a double
// click.
PressMemory memory;

}  // namespace

bool user_editor_missing() {
    const TextEditorSetup& t = W().text_editor;
    return t.text_editor.value() == UserDef && t.user_editor.empty();
}

std::string editor_head() {
    const TextEditorSetup& t = W().text_editor;
    switch (t.text_editor.value()) {
        case TextEdit:
            return "open -a /Applications/TextEdit.app ";
        case Smultron:
            return "open -a /Applications/Smultron.app ";
        case Vi:
            return "shelltool -c vi ";
        case Nedit:
            return "nedit ";
        case Gedit:
            return "gedit ";
        case Xemacs:
            return "xemacs ";
        default:
            // Also reached by a value outside the enum, which is then treated like "user def".
            return t.user_editor.value() + " ";
    }
}

std::string textedit_command() {
    const TextEditorSetup& t = W().text_editor;
    static const char* const sizes[] = {" -Wx small", " -Wx medium", " -Wx large",
                                        " -Wx extra_large"};
    char buf[128];
    std::snprintf(buf, sizeof buf, " -Wp %d %d -Ws %d %d", t.x.value(), t.y.value(),
                  t.width_px.value(), t.height_px.value());
    // The mask keeps the index within the four names: 1 gives medium, and so would 5.
    return std::string(buf) + sizes[t.font_size.value() & 3] + " -WT lucidasans-10";
}

std::string nedit_command() {
    const TextEditorSetup& t = W().text_editor;
    char buf[128];
    std::snprintf(buf, sizeof buf, " -geometry %dx%d+%d+%d", t.width_px.value(),
                  t.height_px.value(), t.x.value(), t.y.value());
    std::string out = buf;
    if (!t.font_name.empty()) out += " -font " + t.font_name.value();
    return out;
}

std::string editor_command(std::string_view file) {
    std::string cmd = editor_head();
    cmd += file;
    int e = W().text_editor.text_editor.value();
    if (e == Vi) cmd += textedit_command();
    if (e == Nedit) cmd += nedit_command();
    cmd += " &\n";
    return cmd;
}

ClickEvent ClickEvent::press_now(int x, int y) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    ClickEvent ev;
    ev.select_press = true;
    ev.sec = tv.tv_sec;
    ev.usec = tv.tv_usec;
    ev.x = x;
    ev.y = y;
    return ev;
}

int doubleclick(const ClickEvent& ev, int row) {
    if (!ev.select_press) return 0;
    PressMemory& m = memory;
    // The right and bottom edges are excluded. With a drag_threshold of 4, a press at x 100 stored
    // left 96 and side 8, so 96 to 103 count as inside.
    bool inside =
        ev.x >= m.left && ev.x < m.left + m.side && ev.y >= m.top && ev.y < m.top + m.side;
    // Stays -1, and so fails the test below, unless the presses fall in the same or in successive
    // seconds. From 10 s 900000 to 11 s 100000 the sum is 100000 - 900000 + 1000000 = 200000
    // microseconds.
    long elapsed = -1;
    if (ev.sec == m.sec)
        elapsed = ev.usec - m.usec;
    else if (ev.sec == m.sec + 1)
        elapsed = ev.usec - m.usec + 1000000;
    int result = inside && elapsed >= 0 && elapsed < multiclick_timeout && row == m.row;
    // Stored after a completed double click too, so a quick third press on the same spot gives 1
    // again.
    m.sec = ev.sec;
    m.usec = ev.usec;
    m.left = ev.x - drag_threshold;
    m.top = ev.y - drag_threshold;
    m.side = 2 * drag_threshold;
    m.row = row;
    return result;
}

}  // namespace plexa
