/*
 * Places the plot settings and passes the whole window to Plot_to_file when plot is pressed, so
 * the settings can be read at that moment.
 */
#include "ui/windows/plot_setup.h"

#include "filetree/plot.h"

PlotSetup::PlotSetup(ui::Window* owner) : ui::Window("Plot Setup Window", 544, 260, owner) {
    add(destination, nullptr, 20, 20);
    add(paper_format, nullptr, 240, 20);
    add(scale, nullptr, 20, 70);
    add(file_name, nullptr, 20, 120);
    add(plot_command, nullptr, 20, 160);
    // The caption heads the row of width and height, 30 below it.
    add(size_caption, nullptr, 20, 200);
    add(plot, nullptr, 430, 220);
    add(width, nullptr, 20, 230);
    add(height, nullptr, 220, 230);
    plot.notify = [this](ui::Button&) { plexa::Plot_to_file(*this); };
}
