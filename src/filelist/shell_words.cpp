#include "filelist/shell_words.h"

#include "core/globals.h"
#include "text/quote.h"

namespace plexa {
namespace {

// Length of a leading "~" or "~user" that the shell would expand, with the
// '/' after it (the shells end the prefix at the first unquoted slash): a
// user name of letters, digits, '.', '_' and '-'.
size_t tilde_prefix(std::string_view p) {
    if (p.empty() || p[0] != '~') return 0;
    size_t i = 1;
    while (i < p.size() && p[i] != '/') {
        char c = p[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return 0;
        ++i;
    }
    return i < p.size() ? i + 1 : i;
}

std::string word(std::string_view path, bool csh) {
    size_t n = tilde_prefix(path);
    std::string out(path.substr(0, n));
    if (n == 0 || n < path.size()) out += quote_word(path.substr(n), csh);
    return out;
}

}  // namespace

std::string shell_word(std::string_view path) {
    return typed_keys(word(path, shell_is_csh(shell_name)));
}

std::string sh_word(std::string_view path) {
    return word(path, false);
}

std::string script_word(std::string_view path, bool csh) {
    return word(path, csh);
}

std::string join_path(std::string_view dir, std::string_view name) {
    std::string out;
    out.reserve(dir.size() + name.size() + 1);
    out += dir;
    out += '/';
    out += name;
    return out;
}

}  // namespace plexa
