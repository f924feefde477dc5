#include "ui/windows/define_label.h"

#include "settings/setup_windows.h"
#include "ui/windows/layout.h"

DefineLabel::DefineLabel(ui::Window* owner) : ui::Window("Define Label", 500, 100, owner) {
    ui::Column c(*this);
    c.add(set);
    c.add(label);
    set.notify = [](ui::Button&) { plexa::DefineLabelSet(); };
}
