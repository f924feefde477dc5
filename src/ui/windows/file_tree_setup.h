// The File Tree Browser Setup window. Nothing opens it, so its "Font Size"
// stays at its first choice; the File List Browser's copy into the tree gives
// that index to the node it adds.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct FileTreeSetup : ui::Window {
    explicit FileTreeSetup(ui::Window* owner);
    ui::Choice font_size{"Font Size", {"Extra small", "Small", "Medium", "Large"}, 0};
};
