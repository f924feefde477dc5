// The File Tree Browser Setup window (Setup > File Tree Browser): its "Font
// Size" is the index the File List Browser's copy into the tree gives the
// node it adds.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct FileTreeSetup : ui::Window {
    explicit FileTreeSetup(ui::Window* owner);
    ui::Choice font_size{"Font Size", {"Extra small", "Small", "Medium", "Large"}, 0};
};
