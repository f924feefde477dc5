#include "command/termpane_events.h"

#include "core/status.h"

namespace plexa {

void termpane_event_proc(ui::TermPane& pane, const ui::TermEvent& ev) {
    pane.next_event(ev);
    // The shell may have changed directory: read its status once it has
    // printed its next prompt.
    bool return_up = ev.type == ui::TermEvent::KeyUp && ev.key == ui::Key::Return;
    bool left_up = ev.type == ui::TermEvent::ButtonUp && ev.button == 1;
    if (return_up || left_up) SetupTimer(500);
}

void termpane_event_proc2(ui::TermPane& pane, const ui::TermEvent& ev) { pane.default_event(ev); }

void install_termpane_handlers(ui::TermPane& pane) {
    pane.set_event_proc(termpane_event_proc2);
    pane.interpose(termpane_event_proc);
}

}  // namespace plexa
