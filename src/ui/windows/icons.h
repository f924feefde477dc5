// The program's 16-by-16 one-bit pictures: list glyphs and icon buttons.
#pragma once

#include "ui/image.h"

namespace icons {

extern const ui::Image arrow, directory, document;
extern const ui::Image clear_command, last_command, move, history, history_up, history_down,
    add_bookmark, lookup;
extern const ui::Image large_font, dir_up, dir_down, edit_file, execute_fg, execute_bg, copy,
    bookmark, floating_command, set_alias, copy_to_board, wide_screen, normal_width, small_font;

}  // namespace icons
