/*
 * Forwards each call to the pane's own method, keeping no state between calls.
 */
#include "core/pane_text.h"

namespace plexa {

void display_message(ui::TextPane& pane, std::string_view text) {
    pane.append(text);
}

void show_caret(ui::TextPane& pane) {
    pane.show_end();
}

void clear_window(ui::TextPane& pane) {
    pane.reset();
}

}  // namespace plexa
