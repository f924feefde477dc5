// Writing into the program's text panes (the message board, the notebook).
#pragma once

#include <string_view>

#include "ui/textpane.h"

namespace plexa {

void display_message(ui::TextPane& pane, std::string_view text);  // append, end in view
void show_caret(ui::TextPane& pane);    // insertion point to the end, in view
void clear_window(ui::TextPane& pane);  // emptied, never asks to save

}  // namespace plexa
