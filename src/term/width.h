// How many columns a character takes on the terminal's grid: 0 for
// combining marks and other zero-width characters, 2 for wide (East Asian
// wide and full-width) ones, 1 for the rest. The same answer whatever the
// program's locale is.
#pragma once

namespace term {

int char_width(char32_t c);

}  // namespace term
