/*
 * Handles the base window's tool actions, mostly by passing text between the selection, the
 * command line and the shell. The handlers clear the footer before they do anything else, so a
 * message found there afterwards comes from the latest action. Failures are reported in that
 * footer and end the handler before anything is typed or changed.
 */
#include "command/base_tools.h"

#include "command/command_capture.h"
#include "command/history.h"
#include "core/editor.h"
#include "core/globals.h"
#include "core/place_holders.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

BaseWindow& base() {
    return W().base;
}

void resize_base(int width, int height) {
    base().clear_footer();
    base().resize(width, height);
    SetupTimer(500);
    // The offset is read after the resize and passed negated, so an offset of 12 is sent as -12 to
    // take the view back to the end of the output.
    base().term.scroll_view(-base().term.scroll_offset());
}

}  // namespace

void edit_selected_file(bool editor_first, const char* no_selection) {
    // Besides answering, this puts the message into the footer, so it must run only where that
    // message should win.
    auto editor_missing = [] {
        if (!user_editor_missing()) return false;
        base().set_left_footer("User editor not specified");
        return true;
    };
    // With both the editor and the selection missing, the flag decides which of the two is
    // reported, as only the first failure found is shown.
    if (editor_first && editor_missing()) return;
    std::string file = get_seln();
    remove_nl(file);
    if (file.empty()) {
        base().set_left_footer(no_selection);
        return;
    }
    if (!editor_first && editor_missing()) return;
    // The user selected the name: it goes in as selected, its blanks guarded.
    type_into_shell(editor_command(ConvertSpaces(file), shell_is_csh(shell_name)));
}

void Start_edit_file() {
    base().clear_footer();
    edit_selected_file(true, "No selection made or selection too long");
}

void PlexaWindowCopyButton() {
    base().clear_footer();
    std::string s = get_seln();
    remove_nl(s);
    if (s.empty()) {
        base().set_left_footer("No selection made or selection too long");
        return;
    }
    // No newline is added, so the text waits at the prompt where the user can still edit it.
    type_into_shell(s);
}

void BaseWindowClearCommand() {
    base().clear_footer();
    base().command_line.set("");
}

void BaseWindowLastCommand() {
    base().clear_footer();
    const std::string& last = W().defaults.last_command.value();
    if (last.empty()) {
        base().set_left_footer("No command saved");
        return;
    }
    // The saved command replaces whatever the command line held and stays saved for another
    // recall.
    base().command_line.set(last);
}

void BaseWindowMoveButton() {
    base().clear_footer();
    move_command_line(kMoveCapture);
}

void Bottom_buttons_menu() {
    base().clear_footer();
    if (!rebuild_history_menu()) base().set_left_footer("Couldn't generate history menu");
}

void BaseWindowScrollUp() {
    base().clear_footer();
    history_previous(true);
}

void BaseWindowScrollDown() {
    base().clear_footer();
    history_next(true);
}

void Set_large_font() {
    base().clear_footer();
    base().term.clear_scrollback();
    base().term.clear_display();
}

// Only the width is preset; the current height is passed back unchanged. The height preset further
// down does the reverse.
void Set_wide_screen() {
    resize_base(1130, base().height());
}
void Set_normal_width() {
    resize_base(735, 550);
}
void Set_small_font() {
    resize_base(base().width(), 840);
}

}  // namespace plexa
