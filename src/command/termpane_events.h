// The terminal pane's two event handlers: termpane_event_proc sees every key
// and mouse event first; termpane_event_proc2 is the pane's own procedure.
#pragma once

#include "ui/termpane.h"

namespace plexa {

void termpane_event_proc(ui::TermPane& pane, const ui::TermEvent& ev);
void termpane_event_proc2(ui::TermPane& pane, const ui::TermEvent& ev);
void install_termpane_handlers(ui::TermPane& pane);

}  // namespace plexa
