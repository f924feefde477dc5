/*
 * Expands a typed path in a fixed order: trim the blanks, resolve backslashes and variables, then
 * replace a leading tilde, and cut the result last. Separately, replace_dot resolves a leading "."
 * or ".." purely as text, without looking at the file system. The expansion reads the environment
 * and the password database, so the same input can give different results as these change.
 */
#include "text/subst.h"

#include <pwd.h>

#include <cstdlib>

#include "text/strutil.h"

namespace plexa {

namespace {

constexpr size_t kWorkBuffer = 1040;  // expansion room before the cut to kMaxLine

std::string cut(std::string s) {
    if (s.size() > kMaxLine) s.resize(kMaxLine);
    return s;
}

bool is_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Backslashes and variables of s, into at most kWorkBuffer - 1 bytes.
std::string expand_variables(std::string_view s) {
    std::string work;
    // The room left never goes below zero, because work only grows through here and so stops at
    // kWorkBuffer - 1 bytes; a value that does not fit is cut, not refused.
    auto put = [&work](std::string_view t) {
        work.append(t.substr(0, kWorkBuffer - 1 - work.size()));
    };
    size_t k = 0;
    while (k < s.size() && work.size() < kWorkBuffer - 1) {
        char c = s[k];
        if (c == '\\') {
            // A lone backslash at the very end guards nothing and is dropped.
            if (k + 1 == s.size()) break;
            put(s.substr(k + 1, 1));
            k += 2;
            continue;
        }
        if (c == '$') {
            bool braced = k + 1 < s.size() && s[k + 1] == '{';
            size_t start = k + 1 + (braced ? 1 : 0);
            size_t end = start;
            while (end < s.size() && is_name_byte(s[end])) ++end;
            // With "${HOME" the brace never closes, so the "$" falls through to the plain copy
            // below and the rest follows as ordinary bytes. A "$" with no name after it goes the
            // same way.
            bool closed = !braced || (end < s.size() && s[end] == '}');
            if (end > start && closed) {
                size_t after = end + (braced ? 1 : 0);
                std::string name(s.substr(start, end - start));
                const char* value = std::getenv(name.c_str());
                // The value goes in as it is and is not scanned again, so a "$" or backslash
                // inside it stays. An unset "${X}" is copied with its braces.
                put(value ? std::string_view(value) : s.substr(k, after - k));
                k = after;
                continue;
            }
        }
        put(s.substr(k, 1));
        ++k;
    }
    return work;
}

}  // namespace

int expand_path(std::string& source, std::string& dest) {
    // Cleared before source is read, so the two arguments must be different strings.
    dest.clear();
    while (!source.empty() && is_white(source.back())) source.pop_back();
    size_t first = 0;
    while (first < source.size() && is_white(source[first])) ++first;
    std::string_view s = std::string_view(source).substr(first);
    if (s.empty()) return 0;

    // Must be decided on the unexpanded text: afterwards "\~" and "~" look the same. A tilde that
    // comes from a variable's value at the start is still expanded.
    bool literal_tilde = s.size() >= 2 && s[0] == '\\' && s[1] == '~';
    std::string work = expand_variables(s);

    if (!literal_tilde && !work.empty() && work[0] == '~') {
        size_t slash = work.find('/');
        // For "~bob/src" the slash is at 4, so 3 bytes from index 1 give "bob" and the rest is
        // "src". A bare "~" or "~/" leaves both empty and gives HOME alone.
        std::string user =
            work.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        std::string rest = slash == std::string::npos ? std::string() : work.substr(slash + 1);
        const char* home = nullptr;
        if (user.empty()) {
            home = std::getenv("HOME");
        } else if (const passwd* pw = getpwnam(user.c_str())) {
            home = pw->pw_dir;
        }
        if (home) {
            // Copied at once, since home points into storage owned by the environment or by
            // getpwnam, which a later call may overwrite.
            dest = home;
            if (!rest.empty()) dest.append("/").append(rest);
            dest = cut(std::move(dest));
            return 0;
        }
    }
    dest = cut(std::move(work));
    return 0;
}

std::string expand_path(std::string_view source) {
    // Works on a copy, so the trimming of trailing blanks does not reach the caller's text.
    std::string src(source), dest;
    expand_path(src, dest);
    return dest;
}

std::string replace_dot(std::string_view path, std::string_view directory) {
    std::string dir(directory);
    if (path == ".") return cut(dir);
    if (path == "..") {
        size_t slash = dir.rfind('/');
        return cut(slash == std::string::npos ? std::string(path) : dir.substr(0, slash));
    }
    if (path.starts_with("./")) return cut(dir + "/" + std::string(path.substr(2)));
    if (path.starts_with("../")) {
        // Against "/a/b/c", "../../x" takes off "c" and then "b", and the remaining "x" gives
        // "/a/x". The test for a bare ".." catches a last component without a slash, as in
        // "../..", which leaves path empty and returns the directory alone.
        while (path == ".." || path.starts_with("../")) {
            path.remove_prefix(path.size() == 2 ? 2 : 3);
            size_t slash = dir.rfind('/');
            // Above the top: what is left of the directory, nothing more.
            if (slash == std::string::npos) return cut(dir);
            dir.resize(slash);
        }
        return cut(path.empty() ? dir : dir + "/" + std::string(path));
    }
    return cut(std::string(path));
}

}  // namespace plexa
