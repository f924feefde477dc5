// The Plot Setup Window: where the PostScript plot of the file tree goes, on
// what paper and at what scale; "Width:" and "Height:" show the last plot's
// size in millimetres.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct PlotSetup : ui::Window {
    explicit PlotSetup(ui::Window* owner);
    ui::Choice destination{"Destination:", {"Printer", "File"}};
    ui::Choice paper_format{"Paper Format:", {"A4", "A3", "A2", "A1", "A0"}};
    ui::Choice scale{"Scale To:", {"50%", "75%", "100%", "150%", "200%"}};
    ui::Text file_name{"File Name:", 45, 150};
    ui::Text plot_command{"Plot Command:", 42, 80};
    ui::Label size_caption{"Plot Size [mm]"};
    ui::Button plot{"Plot"};
    ui::Number width{"Width:", 0, 10000, 0, 10};
    ui::Number height{"Height:", 0, 10000, 0, 10};
};
