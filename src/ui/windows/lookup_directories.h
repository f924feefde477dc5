// The two "Lookup Directories" windows, which walk the hierarchy by
// directories only: the base window's, with its own "Dir:" field and "cd" and
// "ls" for the shell, and the file tree's, on the tree's "Root Directory:".
#pragma once

#include "ui/control.h"
#include "ui/list.h"
#include "ui/window.h"

struct LookupDirectories : ui::Window {
    explicit LookupDirectories(ui::Window* owner);
    ui::Button display{"Display"}, current{"Current"}, up{"Up"}, ls{"ls"}, cd{"cd"};
    ui::List list{"directories", 22, 300};
    ui::Text dir{"Dir:", 43, 1024};
};

struct LookupTree : ui::Window {
    explicit LookupTree(ui::Window* owner);
    ui::Button display{"Display"}, up{" Up "};
    ui::Button set_root{"Set Root"};  // the file tree wires it
    ui::List list{"directories", 18, 200};
};
