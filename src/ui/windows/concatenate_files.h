// The Concatenate Files window: a script that joins the regular files selected
// in the tree, whole or their first lines, into one output file.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct ConcatenateFiles : ui::Window {
    explicit ConcatenateFiles(ui::Window* owner);
    ui::Button run{"Run"};
    ui::Number lines{"Number of lines Included  ( 0 = All ) :", 0, 10000, 0, 8};
    ui::Text output{"Output File Name:", 70, 1024};
};
