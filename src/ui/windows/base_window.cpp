#include "ui/windows/base_window.h"

#include "ui/windows/icons.h"

namespace {

constexpr int kFrameWidth = 734;
constexpr int kFrameHeight = 550;
// This is the height of the top panel and also the y at which the icon column and the user row
// begin, so changing it moves them and the pane too.
constexpr int kTopHeight = 110;
constexpr int kIconWidth = 43;

}  // namespace

BaseWindow::BaseWindow()
    : ui::Window("Plexa Command Tool", kFrameWidth, kFrameHeight),
      clear_command(&icons::clear_command, "Clear the command line"),
      last_command(&icons::last_command, "Recall the last command"),
      move_button(&icons::move, "Move the selection to the command line"),
      history(&icons::history, "Command history"),
      history_up(&icons::history_up, "Previous history entry"),
      history_down(&icons::history_down, "Next history entry"),
      add_bookmark(&icons::add_bookmark, "Add a bookmark"),
      lookup(&icons::lookup, "Lookup directories"),
      large_font(&icons::large_font, "Large font"),
      dir_up(&icons::dir_up, "Directory up"),
      dir_down(&icons::dir_down, "Change to the selected directory"),
      edit_file(&icons::edit_file, "Edit the selected file"),
      execute_fg(&icons::execute_fg, "Execute the selection"),
      execute_bg(&icons::execute_bg, "Execute the selection in the background"),
      copy(&icons::copy, "Copy the selection to the command line"),
      bookmark(&icons::bookmark, "Bookmarks"),
      floating_command(&icons::floating_command, "Floating command line"),
      set_alias(&icons::set_alias, "Install the shell status hook"),
      copy_to_board(&icons::copy_to_board, "Copy selection to notebook"),
      wide_screen(&icons::wide_screen, "Wide screen"),
      normal_width(&icons::normal_width, "Normal width"),
      small_font(&icons::small_font, "Small font"),
      user_buttons{ui::Button("Button1"), ui::Button("Button2"), ui::Button("Button3"),
                   ui::Button("Button4"), ui::Button("Button5"), ui::Button("Button6")} {
    add(top, nullptr, 0, 0, -1, kTopHeight);
    add(icons, nullptr, 0, kTopHeight, kIconWidth, -1);
    icons.border = true;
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
    const IconSpot column[] = {
        {&large_font, "Plexa:button14"}, {&dir_up, "Plexa:button25"},
        {&dir_down, "Plexa:button26"},   {&edit_file, "Plexa:button28"},
        {&execute_fg, "Plexa:button46"}, {&execute_bg, ""},
        {&copy, ""},                     {&bookmark, ""},
        {&floating_command, "Plexa:button15"}, {&set_alias, "Plexa:button27"},
        {&copy_to_board, "Plexa:button45"},    {&wide_screen, "Plexa:button67"},
        {&normal_width, "Plexa:button41"},     {&small_font, "Plexa:button10"},
    };
    int y = 10;
    for (const auto& s : column) {
        add(*s.b, &icons, 10, y, 16, 16);
        s.b->help_key = s.help;
        y += 30;
    }

    for (int i = 0; i < 6; ++i) add(user_buttons[i], &user_row, 10 + 110 * i, 10);

    add(term, nullptr, kIconWidth + 2, kTopHeight + 1 + 2, -1, -1);
    layout_user_row(false);
}

void BaseWindow::layout_user_row(bool show) {
    user_row_shown_ = show;
    int row_height = show ? 39 : 1;
    user_row.geom.h = row_height;
    user_row.set_shown(show);
    // Shown, the row pushes the pane 39 pixels down; hidden, the pane starts at
    // the top panel's bottom edge.
    term.geom.y = show ? kTopHeight + 39 : kTopHeight;
    term.geom.h = -1;
    term.changed();
}
