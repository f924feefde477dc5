// The editor command shared by every window that starts an editor.
//
// The editor command, for a file text FILE (each caller says how FILE is
// written): the editor chosen by the Text Editor Setup window started on FILE
// (desktop/desktop.h says what each becomes on this desktop), then " &\n".
#pragma once

#include <string>
#include <string_view>

namespace plexa {

// "user def" chosen with an empty "User Editor:": the callers refuse with
// "User editor not specified".
bool user_editor_missing();

// " -Wp x y -Ws w h -Wx size -WT lucidasans-10": the "vi" window options.
std::string textedit_command();
// " -geometry WxH+X+Y" and " -font NAME" when a font name is set: "nedit".
std::string nedit_command();

// The whole command for file (inserted as given). csh: the line is typed into
// the user's csh or tcsh, which reads this program's own path in it.
std::string editor_command(std::string_view file, bool csh = false);

}  // namespace plexa
