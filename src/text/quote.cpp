#include "text/quote.h"

#include <cstdint>
#include <vector>

namespace plexa {

namespace {

bool is_control(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

// ksh's emacs editor takes a backslash typed just before an editing key as
// that key's guard: it drops the backslash and inserts the key, so a name's
// backslash before a control byte would be lost there. The sh forms put an
// empty pair of quotes between the two.
bool guard_backslash(std::string_view name, size_t i, bool csh) {
    return !csh && name[i] == '\\' && i + 1 < name.size() && is_control(name[i + 1]);
}

bool is_high(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

size_t editor_takes(std::string_view s, size_t i) {
    auto byte = [s](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    size_t len = 0;
    uint32_t code = 0, least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        len = 2, code = lead & 0x1fu, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        len = 3, code = lead & 0x0fu, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        len = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (len > s.size() - i) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xc0u) != 0x80u) return 0;
        code = code << 6 | (byte(i + k) & 0x3fu);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    if (code <= 0x9f || code == 0x2028 || code == 0x2029) return 0;
    return len;
}

bool editor_changes(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = editor_takes(s, i);
        if (n == 0) return true;
        i += n;
    }
    return false;
}

bool shell_is_csh(std::string_view shell_name) {
    return shell_name.find("csh") != std::string_view::npos;
}

std::string quote_in_double(std::string_view name, bool csh) {
    std::string out;
    out.reserve(name.size() + 8);
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool special = c == '"' || c == '$' || c == '`' || c == '\\';
        if (!csh && is_high(c)) {
            size_t end = i;
            while (end < name.size() && is_high(name[end]) && editor_takes(name, end) == 0) ++end;
            if (end == i) {
                end = i + editor_takes(name, i);
                out.append(name.substr(i, end - i));
            } else {
                // Between single quotes for the typed form (typed_keys).
                out += "\"'";
                out.append(name.substr(i, end - i));
                out += "'\"";
            }
            i = end - 1;
            continue;
        }
        if (c == '!' || (csh && special)) {
            // Leave the quotes: a bare backslash is the only guard every shell
            // honours for these.
            out += "\"\\";
            out += c;
            out += '"';
        } else if (special) {
            out += '\\';
            out += c;
            if (guard_backslash(name, i, csh)) out += "\"\"";
        } else if (csh && c == '\n') {
            out += "\\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string quote_word(std::string_view name, bool csh) {
    std::string out = "'";
    out.reserve(name.size() + 8);
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (guard_backslash(name, i, csh)) {
            out += "\\''";
        } else if (c == '\'') {
            out += "'\\''";
        } else if (csh && (c == '!' || c == '\n')) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

namespace {

enum class Context { Bare, Single, Double };

// Where a place holder stands: the quoting around it in the command that
// reads it, and the backquotes that command sits in, innermost first (true
// for one that stands inside double quotes).
struct Place {
    Context context = Context::Bare;
    std::vector<bool> backquotes;
};

// The index of the backquote that closes the one before `from`, or the
// text's size when none does.
size_t backquote_end(std::string_view t, size_t from) {
    for (size_t i = from; i < t.size(); ++i) {
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '`')
            return i;
    }
    return t.size();
}

// The body of a backquote as the shell reads it again: a backslash before
// '$', '`' or '\' goes (before '"' too when the backquote is in double
// quotes). at[k] is where body byte k came from.
std::string backquote_body(std::string_view t, bool in_double, std::vector<size_t>& at) {
    std::string body;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\\' && i + 1 < t.size()) {
            char n = t[i + 1];
            if (n == '$' || n == '`' || n == '\\' || (in_double && n == '"')) ++i;
        }
        body += t[i];
        at.push_back(i);
    }
    return body;
}

Place place_of(std::string_view t, size_t pos, bool csh) {
    // Top level, double quotes, or the command of a "$(" with the number of
    // "(" open inside it.
    struct Frame {
        enum Kind { Top, Double, Command } kind;
        int open = 0;
    };
    std::vector<Frame> frames{{Frame::Top}};
    bool single = false;
    for (size_t i = 0; i < pos; ++i) {
        char c = t[i];
        if (single) {
            if (c == '\'') single = false;
            continue;
        }
        Frame& f = frames.back();
        if (c == '`') {
            size_t end = backquote_end(t, i + 1);
            if (end < pos) {
                i = end;
                continue;
            }
            bool in_double = f.kind == Frame::Double;
            std::string_view span = t.substr(i + 1, end - i - 1);
            Place inner;
            if (csh) {
                // csh reads the body again as it stands.
                inner = place_of(span, pos - i - 1, true);
            } else {
                std::vector<size_t> at;
                std::string body = backquote_body(span, in_double, at);
                size_t k = 0;
                while (k < at.size() && at[k] < pos - i - 1) ++k;
                inner = place_of(body, k, false);
            }
            inner.backquotes.push_back(in_double);
            return inner;
        }
        // "$(" opens a command of its own, in double quotes or not.
        if (!csh && c == '$' && i + 1 < t.size() && t[i + 1] == '(') {
            frames.push_back({Frame::Command});
            ++i;
            continue;
        }
        if (f.kind == Frame::Double) {
            // In csh a backslash inside double quotes does not guard a quote.
            if (c == '\\' && !csh)
                ++i;
            else if (c == '"')
                frames.pop_back();
            continue;
        }
        if (c == '\\')
            ++i;
        else if (c == '\'')
            single = true;
        else if (c == '"')
            frames.push_back({Frame::Double});
        else if (f.kind == Frame::Command && c == '(')
            ++f.open;
        else if (f.kind == Frame::Command && c == ')' && f.open-- == 0)
            frames.pop_back();
    }
    Place p;
    if (single)
        p.context = Context::Single;
    else if (frames.back().kind == Frame::Double)
        p.context = Context::Double;
    return p;
}

// One more backquote around a form: the backslashes the shell takes off
// again when it reads the body.
std::string in_backquote(std::string_view form, bool in_double) {
    std::string out;
    for (char c : form) {
        if (c == '\\' || c == '`' || c == '$' || (in_double && c == '"')) out += '\\';
        out += c;
    }
    return out;
}

bool holds_any(std::string_view name, std::string_view bytes) {
    return name.find_first_of(bytes) != std::string_view::npos;
}

}  // namespace

std::string quote_in_template(std::string_view templ, size_t pos, std::string_view name, bool csh) {
    if (pos > templ.size()) pos = templ.size();
    Place p = place_of(templ, pos, csh);
    if (csh && !p.backquotes.empty()) {
        bool in_double = false;
        for (bool d : p.backquotes) in_double = in_double || d;
        // csh substitutes history and variables in a backquote's body before
        // the command in it sees any quote of ours.
        if (holds_any(name, "!`\n") || (in_double && holds_any(name, "$\""))) return {};
    }
    std::string form;
    switch (p.context) {
        case Context::Double:
            form = quote_in_double(name, csh);
            break;
        case Context::Single:
            form = "'" + quote_word(name, csh) + "'";
            break;
        case Context::Bare:
            form = quote_word(name, csh);
            break;
    }
    if (!csh)
        for (bool in_double : p.backquotes) form = in_backquote(form, in_double);
    return form;
}

std::string typed_keys(std::string_view quoted) {
    std::string out;
    out.reserve(quoted.size() + 4);
    for (size_t i = 0; i < quoted.size(); ++i) {
        char c = quoted[i];
        if (is_high(c)) {
            size_t n = editor_takes(quoted, i);
            if (n == 0) {
                out += kLiteralNext;
                out += c;
            } else {
                out.append(quoted.substr(i, n));
                i += n - 1;
            }
            continue;
        }
        if (is_control(c)) out += kLiteralNext;
        out += c;
    }
    return out;
}

}  // namespace plexa
