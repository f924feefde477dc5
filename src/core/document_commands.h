// The commands that open a document in a viewer, page a file, start an
// application bundle or print through the desktop's own programs. Every
// window that needs one composes it here, so the programs they name live in
// one place. Each takes the paths as found on disk and quotes them itself.
#pragma once

#include <string>
#include <string_view>

namespace plexa {

// Run by /bin/sh: the viewer the shell variable names (such as "$OPENHTML")
// on path, in the background, with its newline.
std::string viewer_command(std::string_view viewer_variable, std::string_view path);

// Run by /bin/sh: path in a pager window of its own, in the background.
std::string pager_command(std::string_view path);

// Typed into the user's shell: start the application bundle on the document,
// or alone when there is no document; with its newline. Both come quoted for
// a place inside double quotes of the user's shell (text/quote.h).
std::string application_command(std::string_view app_in_quotes,
                                std::string_view document_in_quotes);

// Run by /bin/sh: the print pipe used when no print command is set, up to the
// caller's "&\n"; name and path come as the caller quoted them.
std::string print_pipe_command(std::string_view name_word, std::string_view path_word);

}  // namespace plexa
