// The tree's commands that open a document in a viewer, page a file, start
// an application or print, in the forms its operations type or run; the
// desktop room (desktop/desktop.h) names the programs. Each takes the paths as found on disk and
// quotes them itself.
#pragma once

#include <string>
#include <string_view>

namespace plexa {

// Run by /bin/sh: the viewer the shell variable names (such as "$OPENHTML")
// on path, in the background, with its newline.
std::string viewer_command(std::string_view viewer_variable, std::string_view path);

// Run by /bin/sh: path in a pager window of its own, in the background.
std::string pager_command(std::string_view path);

// Typed into the user's shell: start the application on the document (a word
// already written for that shell), or alone when there is no document; with
// its newline. The application comes as found on disk and is quoted here.
std::string application_command(std::string_view app, std::string_view document_word, bool csh);

// Run by /bin/sh: the print pipe used when no print command is set, up to the
// caller's "&\n"; name and path come as the caller quoted them.
std::string print_pipe_command(std::string_view name_word, std::string_view path_word);

}  // namespace plexa
