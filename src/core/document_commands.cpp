/*
 * Builds command lines by quoting the path for its place and passing it to the desktop room, then
 * adding the ending the caller relies on.
 */
#include "core/document_commands.h"

#include "core/editor.h"
#include "desktop/desktop.h"
#include "text/quote.h"

namespace plexa {

std::string viewer_command(std::string_view viewer_variable, std::string_view path) {
    // The name may come with or without its "$": "$OPENHTML" is passed on as "OPENHTML".
    if (!viewer_variable.empty() && viewer_variable.front() == '$')
        viewer_variable.remove_prefix(1);
    return desktop::open_with_variable_command(viewer_variable,
                                               "\"" + quote_in_double(path, false) + "\"") +
           " &\n";
}

std::string pager_command(std::string_view path) {
    return desktop::terminal_command("less " + quote_word(path, false), textedit_command(), false) +
           " &\n";
}

// No "&" here, unlike the viewer and pager commands: the line ends with the newline alone.
std::string application_command(std::string_view app, std::string_view document_word, bool csh) {
    return desktop::open_with_command(app, document_word, csh) + "\n";
}

std::string print_pipe_command(std::string_view name_word, std::string_view path_word) {
    return desktop::print_command(name_word, path_word);
}

}  // namespace plexa
