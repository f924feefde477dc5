#include "core/editor.h"

#include <cstdio>

#include "core/globals.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

enum Editor { TextEdit, Smultron, Vi, Nedit, Gedit, Xemacs, UserDef };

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

}  // namespace plexa
