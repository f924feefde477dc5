// The capabilities of the terminal type the pane's programs are told
// (TERM=xterm-256color), as its terminfo entry gives them, with xterm's
// extra names TN (the name), Co (colours) and RGB (bits a colour part):
// what a termcap query (XTGETTCAP) answers.
#pragma once

#include <string_view>

namespace term {

struct Capability {
    std::string_view name;
    std::string_view value;  // the string, or a number in decimal
    bool flag;               // a boolean capability: no value
};

// The capability of that terminfo name, or null.
const Capability* find_capability(std::string_view name);

}  // namespace term
