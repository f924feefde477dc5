/*
 * Turns the Text Editor Setup window's current values into a command line. The fields are read
 * anew on each call, so a changed setting applies to the next editor started. The option strings
 * are built here, while the desktop room assembles the command around them.
 */
#include "core/editor.h"

#include <cstdio>

#include "core/globals.h"
#include "desktop/desktop.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/windows.h"

namespace plexa {

bool user_editor_missing() {
    const TextEditorSetup& t = W().text_editor;
    return t.text_editor.value() == desktop::UserDef && t.user_editor.empty();
}

std::string textedit_command() {
    const TextEditorSetup& t = W().text_editor;
    static const char* const sizes[] = {" -Wx small", " -Wx medium", " -Wx large",
                                        " -Wx extra_large"};
    char buf[128];
    std::snprintf(buf, sizeof buf, " -Wp %d %d -Ws %d %d", t.x.value(), t.y.value(),
                  t.width_px.value(), t.height_px.value());
    // The mask keeps the index inside the four sizes whatever the field holds: 5 selects entry 1.
    return std::string(buf) + sizes[t.font_size.value() & 3] + " -WT lucidasans-10";
}

std::string nedit_command() {
    const TextEditorSetup& t = W().text_editor;
    char buf[128];
    // Size comes before position here, the reverse of textedit_command: 600 by 400 at 10, 20 gives
    // "600x400+10+20".
    std::snprintf(buf, sizeof buf, " -geometry %dx%d+%d+%d", t.width_px.value(),
                  t.height_px.value(), t.x.value(), t.y.value());
    std::string out = buf;
    if (!t.font_name.empty()) out += " -font " + t.font_name.value();
    return out;
}

std::string editor_command(std::string_view file, bool csh) {
    const TextEditorSetup& t = W().text_editor;
    desktop::EditorChoice choice;
    choice.editor = t.text_editor.value();
    choice.user_editor = t.user_editor.value();
    // Only the chosen editor's options are filled in; the other string keeps its default.
    if (choice.editor == desktop::Vi) choice.window_options = textedit_command();
    if (choice.editor == desktop::Nedit) choice.nedit_options = nedit_command();
    return desktop::editor_command(choice, file, csh) + " &\n";
}

}  // namespace plexa
