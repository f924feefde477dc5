// The Pack / Unpack Using Tar window: a script that packs the tree's selection
// into a tar file or unpacks one, typed into the shell; gzip and gunzip.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct PackUnpackUsingTar : ui::Window {
    explicit PackUnpackUsingTar(ui::Window* owner);
    ui::Choice file_names{"File Names", {"Relative", "Absolute"}};
    ui::Button get_destination{"Get Destination"};
    ui::Button pack{"Pack"}, unpack{"Unpack"}, gzip{"Gzip"}, gunzip{"Gunzip"};
    ui::Text tar_file{"Tar File:", 40, 80};
    ui::Text destination{"Destination Dir:", 60, 1024};
};
