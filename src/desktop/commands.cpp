/*
 * Builds shell command lines as text and starts nothing itself. The platform constant, a search of
 * PATH or the environment picks the form of a command, and editor_command passes three of its
 * editors on to open_with_command or terminal_command.
 */
#include <cstdlib>

#include "desktop/desktop.h"
#include "text/quote.h"

namespace desktop {
namespace {

#ifdef __APPLE__
constexpr bool kMacOpen = true;
#else
constexpr bool kMacOpen = false;
#endif

constexpr std::string_view kOpener = "xdg-open";

bool variable_set(std::string_view var) {
    // Copied because getenv needs a terminating NUL, which a string_view does not promise; a
    // variable set to nothing counts as unset.
    const char* v = std::getenv(std::string(var).c_str());
    return v && *v;
}

// An empty file adds no blank, so the head stands alone as a command.
std::string joined(std::string_view head, std::string_view file) {
    std::string out(head);
    if (!file.empty()) {
        out += ' ';
        out += file;
    }
    return out;
}

}  // namespace

std::string open_command(std::string_view file) {
    return joined(kMacOpen ? "open" : kOpener, file);
}

std::string open_with_command(std::string_view app, std::string_view file, bool csh) {
    const std::string word = plexa::quote_word(app, csh);
    // On macOS, "-a" names the application that opens a file; without a file, the application
    // itself is what gets opened.
    if (kMacOpen)
        return file.empty() ? "open " + word : "open -a " + word + " " + std::string(file);
    // An application bundle or a path that is no program here: the document
    // (or, alone, the application's folder) goes to its default application.
    if (!on_path(app)) return open_command(file.empty() ? word : file);
    return joined(word, file);
}

std::string open_with_variable_command(std::string_view var, std::string_view file) {
    if (variable_set(var)) return joined("$" + std::string(var), file);
    return kMacOpen ? "open " + std::string(file) : joined(kOpener, file);
}

std::string terminal_command(std::string_view command, std::string_view window_options, bool csh) {
    // The options carry their own leading blank, so none is added before them.
    if (on_path("shelltool"))
        return "shelltool -c " + std::string(command) + std::string(window_options);
    // CMD as one word: the window's /bin/sh reads it as this shell would have.
    return plexa::quote_word(program_path(), csh) + std::string(window_options) + " -e " +
           plexa::quote_word(command, csh);
}

std::string print_command(std::string_view name, std::string_view path) {
    // Here lp prints what mp pipes to it; in the other form it is given the path.
    if (on_path("mp")) return "mp -s " + std::string(name) + " " + std::string(path) + " | lp -c ";
    return "lp -c -t " + std::string(name) + " " + std::string(path) + " ";
}

std::string editor_command(const EditorChoice& choice, std::string_view file, bool csh) {
    switch (choice.editor) {
        case TextEdit:
            return open_with_command("/Applications/TextEdit.app", file, csh);
        case Smultron:
            return open_with_command("/Applications/Smultron.app", file, csh);
        case Vi:
            return terminal_command("vi " + std::string(file), choice.window_options, csh);
        case Nedit:
            return "nedit " + std::string(file) + choice.nedit_options;
        case Gedit:
            return "gedit " + std::string(file);
        case Xemacs:
            return "xemacs " + std::string(file);
        // Takes UserDef and also an index outside the enum.
        default:
            return choice.user_editor + " " + std::string(file);
    }
}

}  // namespace desktop
