#include "core/place_holders.h"

#include <cstdlib>

#include "text/quote.h"
#include "text/strutil.h"
#include "ui/services.h"

namespace plexa {

namespace {

constexpr size_t kMaxSelection = 999;

}  // namespace

std::function<std::string()>& tree_selection_provider() {
    static std::function<std::string()> provider;
    return provider;
}

std::string get_seln() {
    std::string s = ui::selection();
    if (s.size() > kMaxSelection) return {};
    return s;
}

void set_tree_selection_provider(std::function<std::string()> provider) {
    tree_selection_provider() = std::move(provider);
}

std::string GetFileTreeName() {
    if (!tree_selection_provider()) return {};
    std::string path = tree_selection_provider()();
    // No node holds a longer path; a cut one would name another file.
    if (path.size() > kMaxLine) return {};
    return path;
}

std::string fix_command(std::string_view command, bool csh, bool typed) {
    if (command.size() > kMaxLine) return {};
    if (size_t at = command.find("$$$"); at != std::string_view::npos) {
        // get_seln keeps within 999 bytes, so the line always fits the 1000 allowed.
        std::string line = get_seln();
        remove_nl(line);
        if (command.size() - 3 + line.size() > kMaxLine) return {};
        return replace_text(command, "$$$", line);
    }
    if (size_t at = command.find("???"); at != std::string_view::npos) {
        std::string path = GetFileTreeName();
        // Nothing selected leaves nothing in its place, not an empty word.
        std::string quoted = path.empty() ? path : quote_in_template(command, at, path, csh);
        // No safe form for the name in that place: no command at all.
        if (quoted.empty() && !path.empty()) return {};
        if (typed) quoted = typed_keys(quoted);
        if (command.size() - 3 + quoted.size() > kMaxLine) return {};
        return replace_text(command, "???", quoted);
    }
    return std::string(command);
}

std::string fix_command(std::string_view command) {
    const char* shell = std::getenv("SHELL");
    return fix_command(command, shell_is_csh(shell ? shell : ""), true);
}

}  // namespace plexa
