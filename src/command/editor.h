// Two rules shared by every window that starts an editor or reads a double
// click on a list row.
//
// The editor command, for a file text FILE (each caller says how FILE is
// written): the head chosen by the Text Editor Setup window, FILE, the window
// options for "vi" or "nedit", then " &\n".
#pragma once

#include <string>
#include <string_view>

namespace plexa {

// "user def" chosen with an empty "User Editor:": the callers refuse with
// "User editor not specified".
bool user_editor_missing();

// "open -a /Applications/TextEdit.app ", ..., or the "User Editor:" text and
// a blank for "user def".
std::string editor_head();

// " -Wp x y -Ws w h -Wx size -WT lucidasans-10": the "vi" window options.
std::string textedit_command();
// " -geometry WxH+X+Y" and " -font NAME" when a font name is set: "nedit".
std::string nedit_command();

// The whole command for file (inserted as given).
std::string editor_command(std::string_view file);

// A press of a mouse button on a list row.
struct ClickEvent {
    bool select_press = false;  // a press of the select (left) button
    long sec = 0, usec = 0;     // when
    int x = 0, y = 0;           // where, in pixels
    // A select press at the current time.
    static ClickEvent press_now(int x = 0, int y = 0);
};

// 1 when ev completes a double click on row: a select press within the
// drag_threshold square of the last one, on the same row, less than
// multiclick_timeout microseconds after it. Every select press is remembered
// (one memory for all lists); other events change nothing and give 0.
int doubleclick(const ClickEvent& ev, int row);

}  // namespace plexa
