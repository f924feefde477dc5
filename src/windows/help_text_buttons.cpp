#include "ui/windows/help_text_buttons.h"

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
    ui::Column c(*this, nullptr, 10, 10, 22);
    for (ui::Label& l : lines) c.add(l);
}
