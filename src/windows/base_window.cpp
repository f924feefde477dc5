/*
 * Builds the main window: a top panel with menus and the command line, an icon column at the left,
 * a row of six user buttons, and the terminal pane in the remaining space. The constructor places
 * the controls, hides the user row through layout_user_row and then connects the menus and
 * buttons. The handlers set here only pass the event on to functions declared elsewhere. Where
 * they need another window they ask W() at the time they run, not while this window is being
 * built.
 */
#include "ui/windows/base_window.h"

#include <initializer_list>
#include <memory>

#include "command/base_tools.h"
#include "command/command_line.h"
#include "command/command_window.h"
#include "command/notebook.h"
#include "command/quit.h"
#include "command/termpane_events.h"
#include "command/user_commands.h"
#include "core/openers.h"
#include "filelist/lookup.h"
#include "menus/bookmarks.h"
#include "menus/directory_menu.h"
#include "menus/menu_bar.h"
#include "menus/user_menu.h"
#include "settings/setup_file.h"
#include "tools/send_email.h"
#include "ui/menu.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_tree_setup.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/icons.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/process_information.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/usb_memory.h"
#include "ui/windows/user_buttons.h"
#include "ui/windows/windows.h"

namespace {

constexpr int kFrameWidth = 734;
constexpr int kFrameHeight = 550;
// The icon column, the user row and the terminal all take their y from this, so a taller top panel
// moves them down together. The lowest control in the panel starts at y 80.
constexpr int kTopHeight = 110;
// The user row and the terminal start two pixels further right, at x 45.
constexpr int kIconWidth = 43;

using Fn = void (*)();

// One menu line. The action is a plain function pointer, so a lambda fits here only if it captures
// nothing.
struct Item {
    const char* label;
    Fn action;
};

std::shared_ptr<ui::Menu> pinnable_menu(ui::Window* owner, const char* title,
                                        std::initializer_list<Item> items) {
    auto menu = std::make_shared<ui::Menu>(title, true, title);
    menu->owner = owner;
    // Each handler copies the function pointer, because the items live in the caller's braced
    // list, which is gone after the call; a captured reference to i would dangle.
    for (const Item& i : items)
        menu->add(i.label, [fn = i.action](ui::Menu&, ui::MenuItem&) { fn(); });
    return menu;
}

// Shown 740 right of and 100 below the base window.
#define WINDOW(member) [] { plexa::show_popup(W().member); }

// The menus of the top panel; "Edit" and "User" fill themselves from
// directories and the user's menu file.
void wire_menus(BaseWindow& b) {
    using namespace plexa;
    b.help.set_menu(pinnable_menu(&b, "Help",
                                  {{"To Get Started", Help_menu_get_started},
                                   {"About", Help_menu_about},
                                   {"User Guide", Help_menu_user_guide},
                                   {"Buttons", Help_menu_buttons}}));
    // A WINDOW entry looks up its popup when it is chosen, not when the menu is made. That lets
    // the menu be built while g_windows is still null, as it is until start-up has created the
    // windows.
    b.setup.set_menu(pinnable_menu(&b, "Setup",
                                   {{"Save Setup", Setup_menu_save},
                                    {"Bookmarks", WINDOW(bookmarks)},
                                    {"ClearCase", WINDOW(clearcase_setup)},
                                    {"Command List", WINDOW(command_list_setup)},
                                    {"Command History", WINDOW(history_setup)},
                                    {"Default Settings", WINDOW(defaults)},
                                    {"Environment", WINDOW(environment)},
                                    {"File Tree Browser", WINDOW(file_tree_setup)},
                                    {"Function Keys", WINDOW(function_keys)},
                                    {"Label", WINDOW(define_label)},
                                    {"Process", WINDOW(process_info)},
                                    {"Remote Hosts", WINDOW(remote_hosts)},
                                    {"Remote File Transfer", WINDOW(remote_transfer)},
                                    {"Status Display", WINDOW(status_display)},
                                    {"Text Editor", WINDOW(text_editor)},
                                    {"User Buttons", WINDOW(user_buttons)}}));
    b.browse.set_menu(pinnable_menu(&b, "Browse",
                                    {{"File Tree", Browse_menu_file_tree},
                                     {"File Tree Full Size", Browse_menu_file_tree_full},
                                     {"File List", Browse_menu_file_list},
                                     {"Command History", WINDOW(history)},
                                     {"Message Board", WINDOW(message_board)},
                                     {"Notebook", WINDOW(notebook)},
                                     {"Send Email", open_send_email},
                                     {"USB Memory", WINDOW(usb)}}));
    b.edit.set_menu(make_edit_menu(&b));
    b.user.set_menu(make_user_menu(&b));
    // Menus of data are built again from it just before they show.
    b.user.before_menu = UserMenuUpdate;
    // This button, command and history get only a hook here and no set_menu call.
    b.bm.before_menu = [] { refresh_bookmark_menus(W().base); };
    b.command.before_menu = Command_menu_before_show;
    b.history.before_menu = Bottom_buttons_menu;
}

#undef WINDOW

void wire_buttons(BaseWindow& b) {
    using namespace plexa;
    b.command_line.notify = [](ui::Text&) { Command_text_line(); };
    struct Wire {
        ui::Button* button;
        Fn handler;
    };
    // The command button is listed although it also has a menu hook: a press runs
    // Command_popup_window, while Command_menu_before_show runs ahead of its menu. The history
    // button has just the hook, so it is not in the table.
    const Wire wires[] = {
        {&b.command, Command_popup_window},
        {&b.quit, Quit_button},
        {&b.clear_command, BaseWindowClearCommand},
        {&b.last_command, BaseWindowLastCommand},
        {&b.move_button, BaseWindowMoveButton},
        {&b.history_up, BaseWindowScrollUp},
        {&b.history_down, BaseWindowScrollDown},
        {&b.add_bookmark, BaseWindowAddBookmark},
        {&b.lookup, OpenLookupWindow},
        {&b.large_font, Set_large_font},
        {&b.dir_up, Directory_up_button},
        {&b.dir_down, Directory_down_button},
        {&b.edit_file, Start_edit_file},
        {&b.execute_fg, Execute_FG_button},
        {&b.execute_bg, Execute_BG_button},
        {&b.copy, PlexaWindowCopyButton},
        {&b.bookmark, BaseWindowBookmark},
        {&b.floating_command, FloatingCommandLine},
        {&b.set_alias, BaseWindowSetAlias},
        {&b.copy_to_board, CopyToMessageBoard},
        {&b.wide_screen, Set_wide_screen},
        {&b.normal_width, Set_normal_width},
        {&b.small_font, Set_small_font},
    };
    // The function pointer is copied out of the table, which is local and gone when this function
    // returns, while the buttons keep their handlers.
    for (const Wire& w : wires) w.button->notify = [h = w.handler](ui::Button&) { h(); };
    // Capturing n by value gives each button its own index, counted from 0: the one created as
    // "Button3" calls UserButton(2).
    for (int n = 0; n < 6; ++n) b.user_buttons[n].notify = [n](ui::Button&) { UserButton(n); };
    // The window system's close asks as Quit does.
    b.on_close = [] { Quit_button(); };
    install_termpane_handlers(b.term);
    // Ctrl-click on a hyperlink in the pane.
    b.term.on_hyperlink = [](const std::string& uri) { open_hyperlink(uri); };
}

}  // namespace

// Before "::" the compiler considers only namespaces and types, so icons::lookup names the picture
// even though the window has a panel member called icons. Some member names differ from what the
// tooltips say: large_font clears the terminal, and small_font makes the window tall.
BaseWindow::BaseWindow()
    : ui::Window("Plexa Command Tool", kFrameWidth, kFrameHeight),
      clear_command(&icons::clear_command, "Clear the command line"),
      last_command(&icons::last_command, "Recall the last command"),
      move_button(&icons::move, "Move the half-typed shell line to the command line"),
      history(&icons::history, "Show the command history menu, newest command first"),
      history_up(&icons::history_up, "Previous history entry"),
      history_down(&icons::history_down, "Next history entry"),
      add_bookmark(&icons::add_bookmark, "Bookmark the current directory"),
      lookup(&icons::lookup, "Lookup directories"),
      large_font(&icons::large_font, "Clear the terminal and its scrollback"),
      dir_up(&icons::dir_up, "Directory up"),
      dir_down(&icons::dir_down, "Change to the selected directory"),
      edit_file(&icons::edit_file, "Edit the selected file"),
      execute_fg(&icons::execute_fg, "Execute the selection"),
      execute_bg(&icons::execute_bg, "Execute the selection in the background"),
      copy(&icons::copy, "Type the selection into the shell"),
      bookmark(&icons::bookmark, "Bookmark the selected file"),
      floating_command(&icons::floating_command, "Floating command line"),
      set_alias(&icons::set_alias, "Install the shell status hook"),
      copy_to_board(&icons::copy_to_board, "Copy selection to notebook"),
      wide_screen(&icons::wide_screen, "Wide screen"),
      normal_width(&icons::normal_width, "Normal size"),
      small_font(&icons::small_font, "Make the window tall"),
      user_buttons{ui::Button("Button1"), ui::Button("Button2"), ui::Button("Button3"),
                   ui::Button("Button4"), ui::Button("Button5"), ui::Button("Button6")} {
    add(top, nullptr, 0, 0, -1, kTopHeight);
    add(icons, nullptr, 0, kTopHeight, kIconWidth, -1);
    icons.border = true;
    // The height of 39 holds only until layout_user_row(false) below reduces it to 1.
    add(user_row, nullptr, kIconWidth + 2, kTopHeight, -1, 39);
    user_row.border = true;

    add(help, &top, 10, 10);
    add(setup, &top, 100, 10);
    add(browse, &top, 190, 10);
    add(command, &top, 290, 10);
    add(bm, &top, 410, 10);
    add(edit, &top, 480, 10);
    add(user, &top, 554, 10);
    add(quit, &top, 660, 10);
    add(clear_command, &top, 500, 40);
    add(last_command, &top, 530, 40);
    add(move_button, &top, 560, 40);
    add(history, &top, 590, 40);
    add(history_up, &top, 650, 40);
    add(history_down, &top, 680, 40);
    add(command_line, &top, 10, 50);
    add(add_bookmark, &top, 650, 70);
    add(lookup, &top, 680, 70);
    add(cwd, &top, 10, 80);
    cwd.read_only = true;

    struct IconSpot {
        ui::Button* b;
        const char* help;
    };
    // The order here is the order on screen. The Help Text Buttons window describes the same
    // column top to bottom in 14 lines, so adding, removing or moving an icon needs the same
    // change there.
    const IconSpot column[] = {
        {&large_font, "Plexa:button14"},
        {&dir_up, "Plexa:button25"},
        {&dir_down, "Plexa:button26"},
        {&edit_file, "Plexa:button28"},
        {&execute_fg, "Plexa:button46"},
        {&execute_bg, ""},
        {&copy, ""},
        {&bookmark, ""},
        {&floating_command, "Plexa:button15"},
        {&set_alias, "Plexa:button27"},
        {&copy_to_board, "Plexa:button45"},
        {&wide_screen, "Plexa:button67"},
        {&normal_width, "Plexa:button41"},
        {&small_font, "Plexa:button10"},
    };
    // Counted from the top of the icon column, not of the window. The 14 buttons stand at 10, 40
    // and so on up to 400, so the last one ends at 416 in the column, which is 526 in the window
    // and within its starting height of 550.
    int y = 10;
    for (const auto& s : column) {
        add(*s.b, &icons, 10, y, 16, 16);
        s.b->help_key = s.help;
        y += 30;
    }

    // The buttons stand 110 pixels apart, from x 10 to x 560 within the row.
    for (int i = 0; i < 6; ++i) add(user_buttons[i], &user_row, 10 + 110 * i, 10);

    // The x of 45 stays, but the y of 113 is only a first value: the next call sets it to 110.
    add(term, nullptr, kIconWidth + 2, kTopHeight + 1 + 2, -1, -1);
    // Has to follow the add() calls for the row and the terminal, since it replaces geometry given
    // there.
    layout_user_row(false);

    command.set_tip("Open the Command List Manager");
    wire_menus(*this);
    wire_buttons(*this);
}

// Shows or hides the user-button row and fits the terminal to it. Shown, the row covers y 110 to
// 148 and the pane starts at 149; hidden, the pane starts at 110. Each value is set outright
// rather than adjusted from the old one, so repeated calls with the same argument do not shift
// anything.
void BaseWindow::layout_user_row(bool show) {
    user_row_shown_ = show;
    // The 39 is written again in the pane's y below and in the constructor; changing it in one
    // place alone would make the row and the pane overlap or leave a gap.
    int row_height = show ? 39 : 1;
    user_row.geom.h = row_height;
    // Shown, the row pushes the pane 39 pixels down; hidden, the pane starts at
    // the top panel's bottom edge. The pane's place is set before the row's
    // view hears of the change and lays the window out again.
    term.geom.y = show ? kTopHeight + 39 : kTopHeight;
    // The same value the constructor gave, so only the pane's top edge depends on the row.
    term.geom.h = -1;
    user_row.set_shown(show);
    // Comes last, once the pane's y and height both hold their new values.
    term.changed();
}
