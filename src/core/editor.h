// The editor command shared by every window that starts an editor.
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

}  // namespace plexa
