/*
 * Edits, trims and classifies byte strings, keeping nothing between calls. Functions that take a
 * std::string& change the caller's string in place; those that take a view leave the input alone
 * and return a new string or, for GetFileType, a code. Comment removal overwrites with blanks, so
 * a caller that wants the text gone trims afterwards, as clean_host does with
 * remove_trailing_spaces. Only GetFileType asks the file system.
 */
#include "text/strutil.h"

#include <sys/stat.h>

namespace plexa {

namespace {

std::string without(std::string_view src, std::string_view drop) {
    std::string out;
    out.reserve(src.size());
    for (char c : src)
        if (drop.find(c) == std::string_view::npos) out += c;
    return out;
}

std::string cut(std::string s) {
    if (s.size() > kMaxLine) s.resize(kMaxLine);
    return s;
}

}  // namespace

std::string remove_spaces(std::string_view src) {
    return without(src, " ");
}

std::string remove_nontext(std::string_view src) {
    return without(src, " \n\t");
}

std::string remove_leading_blanks(std::string_view src) {
    size_t i = src.find_first_not_of(" \t");
    return i == std::string_view::npos ? std::string() : std::string(src.substr(i));
}

void remove_trailing_spaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

void remove_trailing_slashes(std::string& s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
}

void remove_nl(std::string& s) {
    size_t i = s.find('\n');
    if (i != std::string::npos) s.resize(i);
}

void remove_comments1(std::string& s) {
    bool inside = false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool two = i + 1 < s.size();
        if (two && s[i] == '/' && s[i + 1] == '*') {
            s[i] = s[i + 1] = ' ';
            inside = true;
            ++i;
        } else if (two && s[i] == '*' && s[i + 1] == '/') {
            s[i] = s[i + 1] = ' ';
            inside = false;
            ++i;
        } else if (inside) {
            s[i] = ' ';
        }
    }
}

void remove_comments2(std::string& s) {
    bool inside = false;
    for (size_t i = 0; i < s.size(); ++i) {
        // Tested before the blanking below, so the newline itself survives and the next line
        // starts outside a comment.
        if (s[i] == '\n') {
            inside = false;
        } else if (!inside && s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            inside = true;
        }
        if (inside) s[i] = ' ';
    }
}

std::string ConvertSpaces(std::string_view src) {
    std::string out;
    out.reserve(src.size() + 8);
    for (char c : src) {
        if (c == ' ') out += '\\';
        out += c;
    }
    return out;
}

std::string convert_tolower(std::string_view src) {
    std::string out(src);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string convert_toupper(std::string_view src) {
    std::string out(src);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string replace_text(std::string_view text, std::string_view pattern,
                         std::string_view replacement) {
    size_t at = text.find(pattern);
    if (at == std::string_view::npos) return cut(std::string(text));
    std::string out;
    // The subtraction cannot wrap: a pattern that was found is no longer than the text.
    out.reserve(text.size() - pattern.size() + replacement.size());
    out.append(text.substr(0, at)).append(replacement).append(text.substr(at + pattern.size()));
    return cut(std::move(out));
}

std::string getfilename(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string get_name(std::string_view path) {
    return cut(getfilename(path));
}

std::string getdirname(std::string_view path) {
    size_t slash = path.rfind('/');
    return cut(std::string(slash == std::string_view::npos ? path : path.substr(0, slash)));
}

int GetFileType(std::string_view path) {
    if (path.empty()) return -1;
    // A name holding a NUL byte names no file; stat would see a shorter one.
    if (path.find('\0') != std::string_view::npos) return -2;
    // stat needs a terminated string, which a view does not promise.
    std::string p(path);
    struct stat st;
    if (stat(p.c_str(), &st) != 0) return -2;
    // The name outranks the kind of file, so an existing directory "/srv/a.html" gives 4, not 0.
    if (path.find(".htm") != std::string_view::npos) return 4;
    if (path.find(".pdf") != std::string_view::npos) return 5;
    if (S_ISDIR(st.st_mode)) return 0;
    if (S_ISREG(st.st_mode)) return 1;
    return 6;
}

}  // namespace plexa
