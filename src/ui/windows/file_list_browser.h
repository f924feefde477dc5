// The File List Browser window record.
#pragma once

#include "ui/control.h"
#include "ui/list.h"
#include "ui/window.h"

struct FileListBrowser : ui::Window {
    explicit FileListBrowser(ui::Window* owner);
    ui::Text directory{"Directory:", 50, 1024};
    ui::Text file_name{"File Name:", 30, 1024};
    ui::List list{"file list", 20, 400};
};

