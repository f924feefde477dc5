#include "text/quote.h"

namespace plexa {

bool shell_is_csh(std::string_view shell_name) {
    return shell_name.find("csh") != std::string_view::npos;
}

std::string quote_in_double(std::string_view name, bool csh) {
    std::string out;
    out.reserve(name.size() + 8);
    for (char c : name) {
        bool special = c == '"' || c == '$' || c == '`' || c == '\\';
        if (c == '!' || (csh && special)) {
            // Leave the quotes: a bare backslash is the only guard every shell
            // honours for these.
            out += "\"\\";
            out += c;
            out += '"';
        } else if (special) {
            out += '\\';
            out += c;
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
    for (char c : name) {
        if (c == '\'') {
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

std::string quote_in_template(std::string_view templ, size_t pos, std::string_view name,
                              bool csh) {
    enum { Bare, Single, Double } state = Bare;
    if (pos > templ.size()) pos = templ.size();
    for (size_t i = 0; i < pos; ++i) {
        char c = templ[i];
        switch (state) {
        case Bare:
            if (c == '\\') ++i;
            else if (c == '\'') state = Single;
            else if (c == '"') state = Double;
            break;
        case Single:
            if (c == '\'') state = Bare;
            break;
        case Double:
            // In csh a backslash inside double quotes does not guard a quote.
            if (c == '\\' && !csh) ++i;
            else if (c == '"') state = Bare;
            break;
        }
    }
    switch (state) {
    case Double: return quote_in_double(name, csh);
    case Single: return "'" + quote_word(name, csh) + "'";
    default: return quote_word(name, csh);
    }
}

}  // namespace plexa
