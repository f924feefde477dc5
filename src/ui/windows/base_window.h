// The base window: menu buttons, the "Command:" and "Cwd:" fields and icon
// buttons in the top panel, the icon column at the left, the user-button row
// and the terminal pane.
#pragma once

#include "ui/control.h"
#include "ui/services.h"
#include "ui/termpane.h"
#include "ui/window.h"

struct BaseWindow : ui::Window {
    BaseWindow();

    // areas
    ui::Panel top{"top panel"};
    ui::Panel icons{"icon column"};
    ui::Panel user_row{"user buttons"};

    // top panel
    ui::MenuButton help{"Help"}, setup{"Setup"}, browse{"Browse"};
    ui::Button command{"Command"};
    ui::MenuButton bm{"BM"}, edit{"Edit"}, user{"User"};
    ui::Button quit{"Quit"};
    ui::Button clear_command, last_command, move_button, history, history_up, history_down;
    ui::Text command_line{"Command:", 50, 512};
    ui::Button add_bookmark, lookup;
    ui::Text cwd{"Cwd:", 70, 1024};

    // icon column, top to bottom
    ui::Button large_font, dir_up, dir_down, edit_file, execute_fg, execute_bg, copy, bookmark,
        floating_command, set_alias, copy_to_board, wide_screen, normal_width, small_font;

    ui::Button user_buttons[6];

    ui::TermPane term;

    // The status timer (one-shot; arming replaces the pending expiry).
    ui::Timer status_timer;

    // Lays out the user-button row: "Show" makes it 39 high, "Hide" 1 high;
    // the terminal pane starts 2 pixels below it and extends to the bottom.
    void layout_user_row(bool show);
    bool user_row_shown() const { return user_row_shown_; }

private:
    bool user_row_shown_ = false;
};
