/*
 * Builds a legend with a picture beside each of its fixed texts. The texts are set in the
 * initialiser list; the constructor body then gives line i the picture at index i and adds it to
 * the column. Both lists must therefore keep the same order and have kLines entries.
 */
#include "ui/windows/help_text_buttons.h"

#include "ui/windows/icons.h"
#include "ui/windows/layout.h"

HelpTextButtons::HelpTextButtons(ui::Window* owner)
    : ui::Window("Help Text Buttons", 360, 14 * 22 + 40, owner),
      lines{ui::Label("Clear screen"),
            ui::Label("Directory up (cd ..)"),
            ui::Label("Open selected directory (cd \"selection\")"),
            ui::Label("Edit selected file"),
            ui::Label("Execute selected file in foregoround"),
            ui::Label("Execute selected file in background"),
            ui::Label("Copy selection to command line"),
            ui::Label("Save selection as bookmark"),
            ui::Label("Open floating command line"),
            ui::Label("Set pre command"),
            ui::Label("Copy selection to notebook"),
            ui::Label("Set window size wide"),
            ui::Label("Set window size normal"),
            ui::Label("Set window size tall")} {
    // Each line beside the icon it tells of, in the icon column's order.
    const ui::Image* pictures[kLines] = {
        &icons::large_font,       &icons::dir_up,     &icons::dir_down,      &icons::edit_file,
        &icons::execute_fg,       &icons::execute_bg, &icons::copy,          &icons::bookmark,
        &icons::floating_command, &icons::set_alias,  &icons::copy_to_board, &icons::wide_screen,
        &icons::normal_width,     &icons::small_font};
    // The 22 is also in the window height, 14 * 22 + 40 = 348, so a change of step or of the
    // number of lines concerns both places.
    ui::Column c(*this, nullptr, 10, 10, 22);
    for (int i = 0; i < kLines; ++i) {
        // Index 1, for example, joins "Directory up (cd ..)" to dir_up. The table is local, but
        // the icons it points to live as long as the program.
        lines[i].image = pictures[i];
        c.add(lines[i]);
    }
}
