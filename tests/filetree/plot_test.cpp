// The PostScript plot of real trees: the exact text of the file, the size
// shown, the paper check, the print road through /tmp/plexa.plot, and a plot
// that Ghostscript renders.
#include "filetree/plot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "core/globals.h"
#include "tree_fixture.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/plot_setup.h"

using namespace tree_test;
using namespace plexa;

namespace {

// getline drops the newline of the last line instead of starting another one, so a text of 40
// newline-ended lines gives 40 entries and an empty text gives none. The line count and the fixed
// indexes in the byte-for-byte test rest on this.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Drives the plot window on trees made from real files. Tests set scale and font first, because
// plot_to sets just the destination and the file name before it plots.
class Plot : public TreeTest {
protected:
    PlotSetup& ps() { return w().plot_setup; }
    // Plots to the given path and reads the result back. It doesn't look at the footer, so a
    // refused plot shows up as whatever the path holds afterwards, which is the empty string when
    // no file was made.
    std::string plot_to(const std::string& file) {
        ps().destination.set(1);
        ps().file_name.set(file);
        Plot_to_file(ps());
        return plexa_test::read_file(file);
    }
};

// Pins the whole output for one node at a known place. Any change to the prologue, the title box
// or the margins has to be made here too, since the lines are compared by index.
TEST_F(Plot, ASingleRootByteForByte) {
    make_dir(tmp.file("src"));
    user_name = "tester";
    ft().font_size.set(1);
    ps().scale.set(2);  // 100 %
    ui::TreeNode* r = root(tmp.file("src"));
    // The coordinates checked further down follow from this position, so the test stops here if
    // the layout differs.
    ASSERT_EQ(tree().position(*r), (ui::TreePoint{10, 20}));
    std::vector<std::string> l = lines_of(plot_to(tmp.file("out.ps")));
    ASSERT_EQ(l.size(), 40u);
    EXPECT_EQ(ps().left_footer(), "");
    // A point is 1/72 inch, so 21 points are 21 * 25.4 / 72 = 7.4 mm, which agrees with the 7
    // shown.
    EXPECT_EQ(ps().width.value(), 7);  // 21 points
    EXPECT_EQ(ps().height.value(), 0);
    const std::vector<std::string> head{
        "%!PS-Adobe-3.0",
        "%%Creator: Plexa Command Center",
        "%%Title: " + tmp.file("out.ps"),
    };
    // The creation line at index 3 depends on the clock, so the text is compared in two blocks
    // around it: the first 3 lines here and the 31 lines from index 4 to 34 below.
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 3), head);
    EXPECT_EQ(l[3].rfind("%%CreationDate: ", 0), 0u);
    const std::vector<std::string> fixed{
        "%%DocumentFonts: Courier-Bold Courier",
        "% Plot file generated from Plexa Command Center",
        "%%StartProlog",
        "/FSD {findfont exch scalefont def} bind def",
        "/SMS {setfont moveto show} bind def",
        "%%EndProlog",
        "%%BeginSetup",
        "/F1 12 /Helvetica FSD",
        "/F2 12 /Helvetica-Bold FSD",
        "/F3 6  /Times FSD",
        "/F4 8  /Helvetica FSD",
        "%%EndSetup",
        "%%Page: ? 1",
        "0.5 setlinewidth",
        "50 20 moveto",
        "500 0 rlineto",
        "0 20 rlineto",
        "-500 0 rlineto",
        "0 -20 rlineto",
        "stroke",
        "400 20 moveto",
        "0 20 rlineto",
        "stroke",
        "470 20 moveto",
        "0 20 rlineto",
        "stroke",
        "(Root Directory) 52 42 F3 SMS",
        "(For) 402 42 F3 SMS",
        "(Date) 472 42 F3 SMS",
        "(" + tmp.file("src") + ") 52 23 F4 SMS",
        "(tester) 402 23 F4 SMS",
    };
    EXPECT_EQ(std::vector<std::string>(l.begin() + 4, l.begin() + 35), fixed);
    // Date and time as in the creation line, three blanks apart.
    std::string date = l[3].substr(16, 10), time = l[3].substr(28);
    // The prefix is 16 characters long, the date takes 10 and two blanks follow, which puts the
    // time at index 28. Putting the line together again from the pieces proves that those offsets
    // hold before the pieces are used to check the title box.
    EXPECT_EQ(l[3], "%%CreationDate: " + date + "  " + time);
    EXPECT_EQ(l[35], "(" + date + "   " + time + ") 472 23 F4 SMS");
    EXPECT_EQ(l[36], "0 setlinewidth");
    // With x 10 as the left edge, x becomes 10 - 10 + 50 = 50. With y 20 as the lowest node, the
    // top is 20 + 16 = 36 and y becomes 36 - (20 + 8) + 70 = 78.
    EXPECT_EQ(l[37], "(src) 50 78 F2 SMS");
    EXPECT_EQ(l[38], "showpage");
    EXPECT_EQ(l[39], "%%EOF");
}

// The label size is the font's size times the scale. Font 1 is 12 points at 100 %, so the 9
// expected for scale 1 means 75 %, and the 28 expected at 200 % means 14 points for font 2.
TEST_F(Plot, ScaleAndFontSizeGiveTheLabelFont) {
    make_dir(tmp.file("src"));
    struct Case {
        int scale, font, size;
    } cases[] = {{0, 0, 5}, {4, 2, 28}, {1, 1, 9}};
    root(tmp.file("src"));
    for (const Case& c : cases) {
        ps().scale.set(c.scale);
        ft().font_size.set(c.font);
        std::string text = plot_to(tmp.file("out.ps"));
        // The search includes the blank before the number and the font name after it, so a size
        // that merely contains the digits doesn't match. F1 and F2 must get the same size.
        EXPECT_NE(text.find("/F1 " + std::to_string(c.size) + " /Helvetica FSD\n"),
                  std::string::npos)
            << c.scale;
        EXPECT_NE(text.find("/F2 " + std::to_string(c.size) + " /Helvetica-Bold FSD\n"),
                  std::string::npos);
    }
}

// Works out the expected coordinates from the canvas's own positions, so it checks the conversion
// to page coordinates without fixing where the layout puts the nodes.
TEST_F(Plot, LinesAndNamesOfATree) {
    make_dir(tmp.file("top"));
    touch(tmp.file("top/a(1)"));
    ps().scale.set(2);
    ui::TreeNode* r = root(tmp.file("top"));
    ui::TreeNode* a = r->children().at(0);
    std::string text = plot_to(tmp.file("out.ps"));
    // The name is escaped inside its string, so it cannot end it.
    const ui::TreePoint pr = tree().position(*r), pa = tree().position(*a);
    // The extent supplies the left edge and the lowest y, which the conversion needs as its
    // origin.
    TreeExtent e = find_tree_size(tree(), 12);
    EXPECT_EQ(e.xmin, pr.x);
    EXPECT_EQ(e.ymax, std::max(pr.y, pa.y));
    // Canvas y grows downwards and PostScript y grows upwards, so each y is subtracted from this
    // top before the margin of 70 is added. x just moves by the left edge and the margin of 50.
    const long long top = e.ymax + 16;
    char label[128];
    // The file's label uses F1, while the root in the single-root test uses F2. The doubled
    // backslashes are C++ escapes: the plot holds one backslash before each parenthesis.
    std::snprintf(label, sizeof label, "(a\\(1\\)) %lld %lld F1 SMS\n", pa.x - e.xmin + 50,
                  top - (pa.y + 8) + 70);
    EXPECT_NE(text.find(label), std::string::npos) << text;
    auto line = tree().line_to_parent(*a);
    char stroke[160];
    // The first end of the line is drawn 3 points further left than the canvas has it, and the
    // second end keeps its x. Both go through the same flip as the label, but without the 8 that
    // lowers the text.
    std::snprintf(stroke, sizeof stroke, "%lld %lld moveto\n%lld %lld lineto\nstroke\n",
                  line->x0 - 3 - e.xmin + 50, top - line->y0 + 70, line->x1 - e.xmin + 50,
                  top - line->y1 + 70);
    EXPECT_NE(text.find(stroke), std::string::npos) << text;
    // A node whose file went is left out.
    ASSERT_EQ(unlink(tmp.file("top/a(1)").c_str()), 0);
    // The tree isn't built again after the unlink, so the node is still on the canvas and the plot
    // itself has to notice that its file is gone.
    EXPECT_EQ(plot_to(tmp.file("out.ps")).find("(a\\(1\\))"), std::string::npos);
}

// Each refusal must leave its own message in the footer. The empty fields are tried before the
// path that can't be opened, and no tree is shown yet, so the size question can't get in the way.
TEST_F(Plot, RefusalsAndTheTooBigQuestion) {
    ps().destination.set(0);
    ps().plot_command.set("");
    Plot_to_file(ps());
    EXPECT_EQ(ps().left_footer(), "Plot command not specified");
    ps().destination.set(1);
    ps().file_name.set("");
    Plot_to_file(ps());
    EXPECT_EQ(ps().left_footer(), "Plot file name not specified");
    ps().file_name.set(tmp.file("no/such/dir/out.ps"));
    Plot_to_file(ps());
    EXPECT_EQ(ps().left_footer(), "Can't open plot file");

    // With no tree the size shown is nothing, and the page fits.
    plot_to(tmp.file("empty.ps"));
    EXPECT_EQ(ps().width.value(), 0);
    EXPECT_EQ(ps().height.value(), 0);
    EXPECT_TRUE(plexa_test::headless().notices.empty());

    // A name of 100 characters at 200 % is wider than A4 allows.
    std::string wide(100, 'w');
    make_dir(tmp.file(wide));
    root(tmp.file(wide));
    ps().scale.set(4);
    // The answer is queued before the call because the question is asked during it. 0 cancels and
    // 1 continues.
    plexa_test::headless().answers = {0};
    EXPECT_EQ(plot_to(tmp.file("big.ps")), "");
    // Exactly one notice also proves that the earlier plots and refusals in this test asked
    // nothing.
    ASSERT_EQ(plexa_test::headless().notices.size(), 1u);
    EXPECT_EQ(plexa_test::headless().notices[0].lines,
              (std::vector<std::string>{"Plot too big to fit size of paper", "Continue?"}));
    plexa_test::headless().answers = {1};
    EXPECT_NE(plot_to(tmp.file("big.ps")).find("(" + wide + ") "), std::string::npos);
}

// The question comes before the file is touched: "Cancel" leaves an older
// plot of that name as it was and makes no new one; a FIFO of that name is
// refused, never opened to wait for a reader.
TEST_F(Plot, TooBigCancelTouchesNoFile) {
    std::string wide(100, 'w');
    make_dir(tmp.file(wide));
    root(tmp.file(wide));
    ps().scale.set(4);
    plexa_test::write_file(tmp.file("older.ps"), "older plot\n");
    ASSERT_EQ(mkfifo(tmp.file("fifo.ps").c_str(), 0600), 0);
    // Row order matters: "older.ps" is cancelled while it still holds its first text, and the last
    // row replaces that text. The FIFO row answers 1 so that it gets past the question to the
    // refusal.
    const struct {
        const char* name;
        int answer;
        const char* footer;
        bool plotted;
    } cases[] = {
        {"older.ps", 0, "", false},
        {"new.ps", 0, "", false},
        {"fifo.ps", 1, "Can't open plot file", false},
        {"older.ps", 1, "", true},
    };
    for (const auto& c : cases) {
        plexa_test::headless().answers = {c.answer};
        const std::string path = tmp.file(c.name);
        // Taken before the plot, since afterwards a file that was there already can't be told from
        // a new one.
        const bool existed = plexa_test::file_exists(path);
        ps().destination.set(1);
        ps().file_name.set(path);
        // Called directly and not through plot_to, which would read the path afterwards; reading a
        // FIFO that has no writer blocks.
        Plot_to_file(ps());
        EXPECT_EQ(ps().left_footer(), c.footer) << c.name;
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st) == 0, existed || c.plotted) << c.name;
        // existed is tested first because st isn't filled in when lstat fails, as it must for
        // "new.ps". The FIFO stops at the second test and is never read.
        if (!existed || !S_ISREG(st.st_mode)) continue;
        const std::string text = plexa_test::read_file(path);
        if (c.plotted) {
            EXPECT_NE(text.find("(" + wide + ") "), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(text, "older plot\n") << c.name;
        }
    }
    // One question for each of the four rows, so the FIFO is refused after the question and not
    // before it.
    EXPECT_EQ(plexa_test::headless().notices.size(), 4u);
}

TEST_F(Plot, PrinterGetsAFreshFileNeverThroughALink) {
    make_dir(tmp.file("src"));
    root(tmp.file("src"));
    std::string victim = tmp.file("victim");
    plexa_test::write_file(victim, "keep");
    // The path is fixed and lies outside the test's own directory, so a leftover would make
    // symlink fail. The test removes the file again at its end.
    unlink(kPlotTempFile);
    ASSERT_EQ(symlink(victim.c_str(), kPlotTempFile), 0);
    ps().destination.set(0);
    // A command that succeeds on a regular file and prints nothing, so no printer is needed.
    ps().plot_command.set("test -f");
    Plot_to_file(ps());
    EXPECT_EQ(ps().left_footer(), "");
    EXPECT_EQ(plexa_test::read_file(victim), "keep");
    struct stat st;
    // lstat looks at the path itself. stat would follow a link to the victim and report a regular
    // file even if the link were still there.
    ASSERT_EQ(lstat(kPlotTempFile, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::string text = plexa_test::read_file(kPlotTempFile);
    EXPECT_NE(text.find("%%Title: /tmp/plexa.plot\n"), std::string::npos);
    EXPECT_NE(text.find("(src) "), std::string::npos);
    EXPECT_EQ(board(), "test -f /tmp/plexa.plot&\n");
    unlink(kPlotTempFile);
}

TEST_F(Plot, GhostscriptRendersARealTree) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gs";
    make_dir(tmp.file("proj"));
    // Unbalanced or unescaped parentheses and backslashes are what PostScript strings trip over,
    // so two directory names hold them.
    for (const char* d : {"src", "doc", "odd (name)", "back\\slash"}) {
        make_dir(tmp.file(std::string("proj/") + d));
        touch(tmp.file(std::string("proj/") + d + "/file.c"));
    }
    ui::TreeNode* r = root(tmp.file("proj"));
    // Opens the directories so that the plot also has the files below them and the lines to their
    // parents.
    for (ui::TreeNode* c : r->children()) double_click(c);
    ft().root_dir.set("/a (b");  // unbalanced in the title box
    ps().scale.set(1);
    plot_to(tmp.file("tree.ps"));
    // The nullpage device interprets the whole plot but draws nothing. With -q there is no banner,
    // so what lands in gs.out is a complaint, and the test wants it empty as well as an exit
    // status of 0.
    std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + tmp.file("tree.ps") +
                      " >" + tmp.file("gs.out") + " 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << plexa_test::read_file(tmp.file("gs.out"));
    EXPECT_EQ(plexa_test::read_file(tmp.file("gs.out")), "");
}

// Read without the C++ escapes, a(b)c becomes a\(b\)c and x\y becomes x\\y. The backslash has to
// be doubled too, or PostScript would take it as the start of an escape.
TEST(PsString, EscapesWhatWouldEndTheString) {
    EXPECT_EQ(ps_string("plain name.c"), "plain name.c");
    EXPECT_EQ(ps_string("a(b)c"), "a\\(b\\)c");
    EXPECT_EQ(ps_string("x\\y"), "x\\\\y");
}

}  // namespace
