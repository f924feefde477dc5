/*
 * Turns field text, selections and button presses into lines typed into the shell, and keeps the
 * history and the "Command" menu in step. A command field's text goes to the shell first, and only
 * when it was typed does it reach the history and the last command. The selection buttons type a
 * quoted name and record nothing. rebuild_command_menu checks the commands directory for both the
 * menu and the list window, which differ in what they do when it fails.
 */
#include "command/command_line.h"

#include <sys/stat.h>

#include "command/history.h"
#include "core/globals.h"
#include "core/openers.h"
#include "core/place_holders.h"
#include "core/shell_hook.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "menus/directory_menu.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/status_display.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

constexpr size_t kLongestStored = 79;

// The selection's first line, or "" with the footer message.
std::string selected_line(const char* message) {
    std::string s = get_seln();
    remove_nl(s);
    if (s.empty()) W().base.set_left_footer(message);
    return s;
}

const char* const kNoSelection = "No selection made or selection too long";

}  // namespace

std::string history_file_path() {
    const std::string& dir = W().history_setup.stored.value() == 0 ? home_dir : startup_dir;
    return dir + "/.plexa-history";
}

bool record_command(std::string_view command) {
    Windows& w = W();
    const CommandHistorySetup& s = w.history_setup;
    // With "longer than" at 3, "ls" and "cat" are left out and "make" is stored; 79 bytes are
    // still stored, 80 are not.
    if (command.size() <= static_cast<size_t>(s.store_longer_than.value()) ||
        command.size() > kLongestStored || s.history_list.value() != 0)
        return false;
    append_history_row(w.history.list, command);
    // One past the last row, so that the next step back lands on the newest command: with 5 rows
    // the position is 5 and history_previous shows row 4.
    w.history.position.set(w.history.list.size());
    if (s.save_to_file.value() == 0) save_history_after_command();
    return true;
}

void send_command_field(ui::Text& field) {
    Windows& w = W();
    w.base.clear_footer();
    std::string text = field.value();
    // Not typed (the user cancelled): the field keeps it, the history has
    // nothing new.
    if (!type_into_shell(text + "\n")) return;
    SetupTimer(500);
    // The shell has already received the text as it stood in the field; only the copy meant for
    // the history and the last command is trimmed.
    remove_nl(text);
    record_command(text);
    if (w.defaults.clear_command_line.value() == 1) field.set("");
    // Set whatever record_command answered, so a command too short or too long for the history can
    // still be recalled.
    set_last_command(text);
}

void Command_text_line() {
    send_command_field(W().base.command_line);
}

void Execute_FG_button() {
    W().base.clear_footer();
    std::string s = selected_line(kNoSelection);
    if (s.empty()) return;
    // The quotes keep a name with blanks one word: my prog is typed as "my prog".
    type_into_shell("\"" + s + "\"\n");
    SetupTimer(500);
}

void Execute_BG_button() {
    W().base.clear_footer();
    std::string s = selected_line(kNoSelection);
    if (s.empty()) return;
    type_into_shell("\"" + s + "\" &\n");
    SetupTimer(500);
}

void Directory_up_button() {
    W().base.clear_footer();
    type_into_shell("cd ..\n");
    // A line of its own, so the listing also runs when the cd before it failed, and then shows the
    // unchanged directory.
    type_into_shell("ls -aF\n");
    SetupTimer(500);
}

void Directory_down_button() {
    W().base.clear_footer();
    std::string s = selected_line(kNoSelection);
    if (s.empty()) return;
    type_into_shell("cd \"" + s + "\"\n");
    type_into_shell("ls -aF\n");
    SetupTimer(500);
}

void BaseWindowSetAlias() {
    Windows& w = W();
    w.base.clear_footer();
    const std::string& file = w.status_display.status_file.value();
    if (file.empty()) {
        w.base.set_left_footer("Plexa status file not defined");
        return;
    }
    bool clearcase = w.clearcase_setup.enable.value() == 1;
    // "Precmd:" holds the user's own pre command, never the hook: the shell
    // reads the hook from a file of ours, so that its text does not show.
    const std::string user_precmd = w.environment.precmd.value();
    auto install = [&](bool csh) {
        if (w.status_display.display.value() != 0) return;
        SetupTimer(500);
        const std::string reread =
            hook_reread_command(shell_name, status_command(csh, clearcase, file), user_precmd);
        // An empty result means there is no short command to make the shell reread the hook, so
        // the hook's whole text is typed instead.
        if (!reread.empty())
            type_into_shell(reread + "\n");
        else
            type_into_shell(shell_hook_text(csh, clearcase, file) + "\n");
        // A shell that marks its prompts runs our get discipline already,
        // which runs PROMPT_COMMAND.
        if (!csh && !w.base.term.shell_marks()) type_into_shell(ksh_prompt_discipline());
        SetupTimer(500);
    };
    // Matched as a part of the name, so "tcsh" counts as csh. A shell with none of these names,
    // such as "zsh", gets nothing typed.
    if (shell_name.find("csh") != std::string::npos) install(true);
    if (shell_name.find("bash") != std::string::npos || shell_name.find("ksh") != std::string::npos)
        install(false);
}

bool rebuild_command_menu() {
    Windows& w = W();
    w.base.clear_footer();
    std::string dir = w.command_list_setup.commands_dir.value();
    if (dir.empty()) {
        w.base.set_left_footer("Commands directory not defined");
        return false;
    }
    // Only the local copy is expanded; the setup field keeps what the user entered.
    dir = expand_path(dir);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        w.base.set_left_footer("Directory not found");
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        w.base.set_left_footer("Commands directory not a directory");
        return false;
    }
    // A failure here is reported but still returns true, so Command_menu_before_show leaves the
    // button's menu alone and Command_popup_window opens the list.
    if (!attach_command_menu()) w.base.set_left_footer("Illegal command directory");
    return true;
}

void Command_menu_before_show() {
    if (rebuild_command_menu()) return;
    // What the directory no longer gives is not offered.
    W().base.command.set_menu(nullptr);
    command_menu_set = 0;
}

void Command_popup_window() {
    Windows& w = W();
    if (!rebuild_command_menu()) return;
    // Goes to the list window's own footer, so a message the rebuild left in the base window stays
    // readable.
    w.command_list.set_left_footer("Double-click to execute a command");
    show_popup(w.command_list);
}

}  // namespace plexa
