// The Text Editor Setup window: which editor "edit" actions start, and the
// geometry and font options given to it.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct TextEditorSetup : ui::Window {
    explicit TextEditorSetup(ui::Window* owner);
    ui::Choice text_editor{
        "Text Editor",
        {"TextEdit.app", "Smultron.app", "vi", "nedit", "gedit", "xemacs", "user def"}};
    ui::Text user_editor{"User Editor:", 40, 80};  // the command for "user def"
    ui::Label position_label{"Window Position (pixels)"};
    ui::Number x{"X coordinate:", 0, 2000, 200};
    ui::Number y{"Y coordinate:", 0, 2000, 80};
    ui::Label size_label{"Window Size  (pixels)"};
    ui::Number width_px{"Width:", 0, 2000, 750};
    ui::Number height_px{"Height:", 0, 2000, 600};
    ui::Label chars_label{"Window Size (chars)"};
    ui::Number width_chars{"Width:", 0, 1000, 100};
    ui::Number height_chars{"Height:", 0, 1000, 50};
    // Start-up sets "Medium" before the setup file is read.
    ui::Choice font_size{"Font Size:", {"Small", "Medium", "Large", "Extra large"}, 1};
    ui::Text font_name{"Font Name:", 40, 80};
};
