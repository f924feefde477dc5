#include "core/shell_run.h"

#include "core/globals.h"
#include "core/pane_text.h"
#include "desktop/desktop.h"
#include "text/line_keys.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {

bool type_into_shell(std::string_view text) {
    ui::TermPane& pane = W().base.term;
    if (text.find(kLiteralNext) == std::string_view::npos) {
        pane.ttysw_input(text);
        return true;
    }
    TerminalState state;
    state.zsh = shell_name.find("zsh") != std::string::npos;
    std::string keys, why;
    // Without a shell the bytes wait for none: they go as they are.
    if (!pane.line_state(state.modes, state.shell_in_front)) {
        pane.ttysw_input(text);
        return true;
    }
    if (!keys_for_terminal(text, state, keys, why)) {
        W().base.set_left_footer(why);
        W().base.bell();
        return false;
    }
    pane.ttysw_input(keys);
    return true;
}

bool run_system(const std::string& command, bool log) {
    if (log) display_message(W().message_board.pane, command);
    return desktop::spawn({"/bin/sh", "-c", command});
}

void set_last_command(std::string_view command) {
    W().defaults.last_command.set(command);
}

}  // namespace plexa
