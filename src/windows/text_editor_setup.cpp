/*
 * Stacks the settings in one column, so the order of the calls is the order in the window and each
 * label must come just before the fields it heads.
 */
#include "ui/windows/text_editor_setup.h"

#include "ui/windows/layout.h"

TextEditorSetup::TextEditorSetup(ui::Window* owner)
    : ui::Window("Text Editor Setup", 600, 420, owner) {
    ui::Column c(*this);
    c.add(text_editor);
    // With text_editor at 6, editing the history runs the command given here and refuses when
    // there is none.
    c.add(user_editor);
    c.add(position_label);
    c.add(x);
    c.add(y);
    c.add(size_label);
    c.add(width_px);
    c.add(height_px);
    c.add(chars_label);
    c.add(width_chars);
    c.add(height_chars);
    c.add(font_size);
    c.add(font_name);
}
