/*
 * Draws the file tree as a one-page PostScript plot and saves it or sends it to a print command.
 * Plot_to_file measures the tree, shows the size, asks if it exceeds the paper, and then writes
 * header, nodes and trailer into memory before any file is written. Canvas coordinates are
 * multiplied by the scale percentage and divided by 100 to give points. The measuring and drawing
 * steps must use the same font size and scale, or the drawing would not match its extent.
 */
#include "filetree/plot.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/globals.h"
#include "core/shell_run.h"
#include "files/safe_file.h"
#include "filetree/tree_state.h"
#include "text/subst.h"
#include "ui/services.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/plot_setup.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

struct Paper {
    int height, width;  // points
};
// Indexed directly by the paper format setting, so the rows must keep the order of its choices,
// and the setting must lie in 0 to 4. The first row, 595 points wide and 841 high, is A4 upright.
constexpr Paper kPapers[] = {{841, 595}, {1190, 841}, {1684, 1190}, {2381, 1684}, {3367, 2381}};

// Undoes the factor of a percentage, cutting off the fraction: 150 percent of 12 is D(1800) = 18.
long long D(long long v) {
    return v / 100;
}
// Half of what D gives, used to centre text vertically: D2(1600) = 8.
long long D2(long long v) {
    return v / 200;
}

// A point is 1/72 inch, so 595 points give 209 mm after truncation. The limits keep the conversion
// to int in range: negative lengths become 0 and huge ones stop at 1000000000.
int to_mm(long long points) {
    double mm = static_cast<double>(points) * 25.4 / 72;
    if (mm < 0) return 0;
    if (mm > 1e9) return 1000000000;
    return static_cast<int>(mm);
}

}  // namespace

// An index outside 0 to 3 falls back to entry 1, size 12.
int plot_font_size(int font_index) {
    static const int sizes[] = {10, 12, 14, 16};
    return sizes[font_index < 0 || font_index > 3 ? 1 : font_index];
}

// An index outside 0 to 4 falls back to entry 0, 50 percent.
int plot_percent(int scale_index) {
    static const int percents[] = {50, 75, 100, 150, 200};
    return percents[scale_index < 0 || scale_index > 4 ? 0 : scale_index];
}

TreeExtent find_tree_size(ui::TreeCanvas& tree, int font_size) {
    TreeExtent e;
    for (const ui::TreeNode* n : tree.all_nodes()) {
        const FileRecord* rec = file_record(n);
        if (!rec) continue;
        const ui::TreePoint p = tree.position(*n);
        const auto right =
            static_cast<long long>(p.x + 0.6 * static_cast<double>(rec->name.size()) * font_size);
        if (p.x < e.xmin) e.xmin = p.x;
        if (p.y < e.ymin) e.ymin = p.y;
        if (right > e.xmax) e.xmax = right;
        if (p.y > e.ymax) e.ymax = p.y;
    }
    return e;
}

// Parentheses delimit PostScript strings and the backslash escapes, so each gets a backslash in
// front. Without it a file name such as a(b would leave the string open and break the plot.
std::string ps_string(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        out += c;
    }
    return out;
}

void generate_psheader(std::FILE* f, const std::string& title, int scale_index, int font_size) {
    char date[32], time_of_day[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::strftime(time_of_day, sizeof time_of_day, "%H:%M:%S", &local);
    // The node fonts grow with the scale, so labels keep their proportion to the tree: size 12 at
    // 150 percent gives 18. The fonts of the title box keep their fixed sizes.
    const int n =
        static_cast<int>(D(static_cast<long long>(plot_percent(scale_index)) * font_size));

    std::fputs("%!PS-Adobe-3.0\n", f);
    std::fputs("%%Creator: Plexa Command Center\n", f);
    std::fprintf(f, "%%%%Title: %s\n", title.c_str());
    std::fprintf(f, "%%%%CreationDate: %s  %s\n", date, time_of_day);
    std::fputs("%%DocumentFonts: Courier-Bold Courier\n", f);
    std::fputs("% Plot file generated from Plexa Command Center\n", f);
    std::fputs("%%StartProlog\n", f);
    // FSD defines a font from name, size and font name; SMS takes string, x, y and font and shows
    // the text there. Both must be defined before the setup and drawing lines that use them.
    std::fputs("/FSD {findfont exch scalefont def} bind def\n", f);
    std::fputs("/SMS {setfont moveto show} bind def\n", f);
    std::fputs("%%EndProlog\n", f);
    std::fputs("%%BeginSetup\n", f);
    std::fprintf(f, "/F1 %d /Helvetica FSD\n", n);
    std::fprintf(f, "/F2 %d /Helvetica-Bold FSD\n", n);
    std::fputs("/F3 6  /Times FSD\n", f);
    std::fputs("/F4 8  /Helvetica FSD\n", f);
    std::fputs("%%EndSetup\n", f);
    std::fputs("%%Page: ? 1\n", f);
    std::fputs("0.5 setlinewidth\n", f);
    // The title box spans x 50 to 550 and y 20 to 40, with dividers at 400 and 470. Its captions
    // sit just above it at y 42, which is why the tree starts higher up.
    std::fputs("50 20 moveto\n500 0 rlineto\n0 20 rlineto\n-500 0 rlineto\n0 -20 rlineto\n", f);
    std::fputs("stroke\n400 20 moveto\n0 20 rlineto\nstroke\n", f);
    std::fputs("470 20 moveto\n0 20 rlineto\nstroke\n", f);
    std::fputs("(Root Directory) 52 42 F3 SMS\n", f);
    std::fputs("(For) 402 42 F3 SMS\n", f);
    std::fputs("(Date) 472 42 F3 SMS\n", f);
    std::fprintf(f, "(%s) 52 23 F4 SMS\n", ps_string(W().file_tree.root_dir.value()).c_str());
    std::fprintf(f, "(%s) 402 23 F4 SMS\n", ps_string(user_name).c_str());
    std::fprintf(f, "(%s   %s) 472 23 F4 SMS\n", date, time_of_day);
    std::fputs("0 setlinewidth\n", f);
}

void generate_psfile(ui::TreeCanvas& tree, std::FILE* f, int scale_index, int font_size,
                     const TreeExtent& e) {
    const long long S = plot_percent(scale_index);
    // PostScript's y grows upwards and the canvas's downwards, so heights are subtracted from top.
    // It includes a line of text, font size plus 4, for the lowest node.
    const long long top = D((e.ymax + font_size + 4) * S);
    const long long shift = D(S * e.xmin);
    for (const ui::TreeNode* n : tree.all_nodes()) {
        const FileRecord* rec = file_record(n);
        if (!rec) continue;
        struct stat st;
        // A file that has gone from the disk is left out, together with the line to its parent.
        if (stat(rec->path.c_str(), &st) != 0) continue;
        const ui::TreePoint p = tree.position(*n);
        const long long x = D(p.x * S) - shift + 50;
        // With ymax 200, size 12 and 100 percent, top is 216; a node at y 100 lands at 216 - (100
        // + 8) + 70 = 178. The offsets 50 and 70 are the left and bottom margins that Plot_to_file
        // also takes off the paper size.
        const long long y = top - (D(p.y * S) + D2((font_size + 4) * S)) + 70;
        std::fprintf(f, "(%s) %lld %lld %s SMS\n", ps_string(rec->name).c_str(), x, y,
                     S_ISDIR(st.st_mode) ? "F2" : "F1");
        const auto line = tree.line_to_parent(*n);
        if (!line) continue;
        long long x0 = D(line->x0 * S), y0 = D(line->y0 * S);
        long long x1 = D(line->x1 * S), y1 = D(line->y1 * S);
        // Scaling can shrink a short line to a single point, which is not drawn.
        if (x0 == x1 && y0 == y1) continue;
        const FileRecord* parent = file_record(n->parent());
        const long long parent_len = parent ? static_cast<long long>(parent->name.size())
                                            : static_cast<long long>(n->parent()->label().size());
        // The parent's end is moved left by one scaled unit per character of the parent's name: 12
        // characters at 150 percent make 18 points. A parent without a record is measured by its
        // label.
        x0 = x0 - D(S * parent_len) - shift + 50;
        x1 = x1 - shift + 50;
        y0 = top - y0 + 70;
        y1 = top - y1 + 70;
        std::fprintf(f, "%lld %lld moveto\n%lld %lld lineto\nstroke\n", x0, y0, x1, y1);
    }
}

void generate_pstrailer(std::FILE* f) {
    std::fputs("showpage\n%%EOF\n", f);
}

void Plot_to_file(PlotSetup& w) {
    const std::string name = w.file_name.value();
    const std::string command = w.plot_command.value();
    // Destination 0 is the printer, which needs a command; any other value needs a file name.
    const bool to_printer = w.destination.value() == 0;
    const int paper = w.paper_format.value();
    const int scale = w.scale.value();
    const int font_index = W().file_tree.font_size.value();
    w.clear_footer();
    if (to_printer && command.empty()) {
        w.set_left_footer("Plot command not specified");
        return;
    }
    if (!to_printer && name.empty()) {
        w.set_left_footer("Plot file name not specified");
        return;
    }
    const int font_size = plot_font_size(font_index);

    ui::TreeCanvas& tree = W().file_tree.canvas;
    const TreeExtent e = find_tree_size(tree, font_size);
    const long long S = plot_percent(scale);
    const long long width = D((e.xmax - e.xmin) * S);
    const long long height = D((e.ymax - e.ymin) * S);
    // Set before the question about the paper, so the size is already in the window when the user
    // decides.
    w.width.set(to_mm(width));
    w.height.set(to_mm(height));
    const Paper& p = kPapers[paper];
    // Asked before any file is touched, so "Cancel" leaves an older plot of
    // that name as it was.
    if ((p.width - 50 < width || p.height - 70 < height) &&
        ui::notice(&w, {"Plot too big to fit size of paper", "Continue?"}, "Yes", "Cancel") != 1)
        return;

    // The whole text first: an older plot is replaced only by a complete one,
    // and the print file exists only when it was written in full.
    const std::string title = to_printer ? kPlotTempFile : name;
    char* buf = nullptr;
    size_t size = 0;
    // The buffer and its size are final only after fclose, and the buffer must be released with
    // free. The error flag has to be read before closing, as the stream is gone afterwards.
    std::FILE* f = open_memstream(&buf, &size);
    if (!f) {
        w.set_left_footer("Can't open plot file");
        return;
    }
    generate_psheader(f, title, scale, font_size);
    generate_psfile(tree, f, scale, font_size, e);
    generate_pstrailer(f);
    const bool clean = !std::ferror(f);
    const bool made = std::fclose(f) == 0 && clean;
    const std::string text = made ? std::string(buf, size) : std::string();
    std::free(buf);
    const bool saved = made && (to_printer ? write_fresh_file(kPlotTempFile, text)
                                           : write_file_safely(expand_path(name), text));
    if (!saved) {
        w.set_left_footer("Can't open plot file");
        return;
    }
    // The trailing & runs the print command in the background.
    if (to_printer) run_system(command + " " + kPlotTempFile + "&\n", true, &w);
}

}  // namespace plexa
