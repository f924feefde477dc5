// The PostScript plot of the file tree: every node's label where the drawing
// has it, the lines to the parents, and a title box at the foot of the page.
// The output is kept in a file the user names, or written afresh to
// /tmp/plexa.plot (never through a symbolic link) for a print command.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "ui/tree_canvas.h"

struct PlotSetup;

namespace plexa {

inline constexpr const char* kPlotTempFile = "/tmp/plexa.plot";

// Drawing pixels; one pixel is one point at 100 %. With no node the extent
// keeps its start values.
struct TreeExtent {
    long long xmin = 100000000, ymin = 100000000, xmax = 0, ymax = 0;
};

// Points of the labels by the File Tree Browser's "Font Size" index.
int plot_font_size(int font_index);
// Percent by the "Scale To:" index.
int plot_percent(int scale_index);

// Over the nodes that carry a file record; a label reaches 0.6 of the font
// size per character to the right of its node.
TreeExtent find_tree_size(ui::TreeCanvas& tree, int font_size);

// A text as a PostScript string body: backslash and both parentheses are
// escaped, so a name shows as it is and never ends the string.
std::string ps_string(std::string_view text);

// The three sections of the file. The header takes the date and time once,
// the "Root Directory:" text and the login name.
void generate_psheader(std::FILE* f, const std::string& title, int scale_index, int font_size);
void generate_psfile(ui::TreeCanvas& tree, std::FILE* f, int scale_index, int font_size,
                     const TreeExtent& extent);
void generate_pstrailer(std::FILE* f);

// The Plot Setup Window's "Plot" button.
void Plot_to_file(PlotSetup& w);

}  // namespace plexa
