#include "core/document_commands.h"

#include "core/editor.h"
#include "text/quote.h"

namespace plexa {

std::string viewer_command(std::string_view viewer_variable, std::string_view path) {
    std::string cmd = "open -a ";
    cmd += viewer_variable;
    cmd += " \"" + quote_in_double(path, false) + "\" &\n";
    return cmd;
}

std::string pager_command(std::string_view path) {
    return "shelltool -c less " + quote_word(path, false) + textedit_command() + " &\n";
}

std::string application_command(std::string_view app_in_quotes,
                                std::string_view document_in_quotes) {
    std::string app(app_in_quotes), doc(document_in_quotes);
    if (doc.empty()) return "open \"" + app + "\"\n";
    return "open -a \"" + app + "\" \"" + doc + "\"\n";
}

std::string print_pipe_command(std::string_view name_word, std::string_view path_word) {
    std::string cmd = "mp -s ";
    cmd += name_word;
    cmd += ' ';
    cmd += path_word;
    cmd += " | lp -c ";
    return cmd;
}

}  // namespace plexa
