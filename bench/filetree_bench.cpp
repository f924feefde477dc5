// The file tree's layout and painting on forests of 10^3, 10^4 and 10^5 nodes,
// built by expanding real generated directories and synthetically, and on a
// 10,000-deep chain and a 10,000-child star; then the PostScript plot of a
// 10^4-node forest and its rendering by Ghostscript.
//
// Figures are medians. Layout is reported per node, against one plain walk
// over the same nodes (the least any layout must do), and as t(10n)/t(n).
// Painting a screenful is the canvas's visible-part query with a stand-in
// painter; its time on 10^5 nodes is reported against 10^3. Ghostscript's
// time on the plot is reported against its time on the plot of no tree.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/globals.h"
#include "filetree/construction.h"
#include "filetree/plot.h"
#include "ui/headless.h"
#include "ui/tree_canvas.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/plot_setup.h"
#include "ui/windows/windows.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Takes its own copy, so the sort leaves the caller's samples in the order they were taken. An odd
// count gives the middle value and an even one the mean of the middle two: 3 samples give v[1], 4
// give (v[1] + v[2]) / 2. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Clocks each call separately, so one slow run shifts the median little. runs must be at least 1,
// since median needs a sample.
double timed(int runs, const std::function<void()>& fn) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        fn();
        t.push_back(ms_since(t0));
    }
    return median(t);
}

const ui::Font kFont = ui::Font::by_points(ui::Font::Default, ui::Font::Normal, 10);

// Varied fan-outs and depths: each node hangs below one made before it.
void synthetic(ui::TreeCanvas& c, int count) {
    std::vector<ui::TreeNode*> nodes;
    nodes.reserve(static_cast<size_t>(count));
    // A fixed seed gives the same forest in every run of the program, which keeps figures
    // comparable. The unsigned arithmetic wraps by definition, so the overflow in the next step is
    // harmless.
    unsigned seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The first node has no parent, which also keeps the modulo from dividing by zero. Every
        // later node picks among those already made, so the forest is one tree without cycles.
        ui::TreeNode* parent = i == 0 ? nullptr : nodes[(seed >> 8) % nodes.size()];
        // Labels are 3 to 14 characters long, so node widths vary too.
        nodes.push_back(c.add_node(parent, std::string(3 + (seed >> 4) % 12, 'n'), kFont));
    }
}

// dirs directories of files entries each under one root directory.
std::string generate(const std::string& base, int dirs, int files) {
    // The name depends on dirs alone, so calls sharing a base must differ in dirs; main uses 2, 20
    // and 200.
    std::string root = base + "/r" + std::to_string(dirs);
    mkdir(root.c_str(), 0755);
    char name[64];
    for (int d = 0; d < dirs; ++d) {
        std::snprintf(name, sizeof name, "/dir%04d", d);
        std::string dir = root + name;
        mkdir(dir.c_str(), 0755);
        for (int f = 0; f < files; ++f) {
            std::snprintf(name, sizeof name, "/file%04d.c", f);
            // Each descriptor is closed at once; the largest tree has 100,000 files, far more than
            // a process may usually hold open.
            close(open((dir + name).c_str(), O_CREAT | O_WRONLY, 0644));
        }
    }
    return root;
}

// Sets the root and double-clicks every directory of it, as a user would.
double expand_real(const std::string& root) {
    // Clearing the previous forest happens before the clock starts, so its cost is not part of the
    // build time.
    W().file_tree.canvas.destroy_all();
    auto t0 = Clock::now();
    plexa::SetRootDisplay(root);
    ui::TreeNode* r = W().file_tree.canvas.roots().back();
    for (ui::TreeNode* d : r->children()) plexa::AddInstanceNames(d);
    return ms_since(t0);
}

// Times are medians in milliseconds; the table in main converts paint to microseconds and layout
// to nanoseconds per node.
struct Figures {
    double layout, walk, paint;
    size_t nodes;
};

// Layout from scratch, one walk, and a screenful in the middle of the forest.
Figures measure(ui::TreeCanvas& c, int runs) {
    Figures f{};
    f.nodes = c.node_count();
    // Runs before the painting part, which takes the tree's height from the finished layout.
    f.layout = timed(runs, [&] { c.layout(); });
    // seen, like drawn below, gathers something from each run and is tested at the end, so the
    // measured work has a visible result.
    size_t seen = 0;
    f.walk = timed(runs, [&] { seen += c.all_nodes().size(); });
    const ui::TreeRect screen{0, c.tree_height() / 2, 1005, 500};
    long drawn = 0;
    auto paint = [&] {
        c.visit_visible(
            screen, [&](const ui::TreeNode& n) { drawn += n.width(); },
            [&](const ui::TreeLine& l) { drawn += l.x1 - l.x0; });
    };
    // Painting gets twenty times the samples of the other figures: 7 runs make 140 paints.
    f.paint = timed(runs * 20, paint);
    if (drawn == 0 || seen == 0) std::fprintf(stderr, "nothing painted\n");
    return f;
}

// Times a whole Ghostscript process, start-up included, and returns -1 if it could not be run or
// ended with an error.
double gs_ms(const std::string& file) {
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(fd, 2);
        std::string out = "-sOutputFile=/dev/null";
        execlp("gs", "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r72",
               out.c_str(), file.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails. The parent sees status 127 and returns -1; _exit also
        // keeps the child from flushing its copy of the parent's buffered output.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ms_since(t0);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    ui::HeadlessBackend backend;
    ui::set_backend(&backend);
    g_windows = new Windows;
    plexa::user_name = "bench";
    FileTreeBrowser& w = W().file_tree;
    // Equals the number of files that generate is asked to put in each directory below.
    w.max_files.set(500);
    ui::TreeCanvas& c = w.canvas;

    char tmpl[] = "/tmp/plexa-tree-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string base = tmpl;

    std::printf("file tree, %d runs (medians)\n", runs);
    std::printf("  %-24s %8s %10s %9s %10s %9s %10s\n", "forest", "nodes", "layout ms", "ns/node",
                "/ one walk", "build ms", "screen us");
    struct Row {
        const char* name;
        Figures f;
        double build;
    };
    // The order of insertion matters: the ratios at the end find their rows by index.
    std::vector<Row> rows;
    {
        auto t0 = Clock::now();
        ui::TreeNode* n = c.add_node(nullptr, "chain", kFont);
        // With its root the chain has 10,001 nodes, as does the star below.
        for (int i = 0; i < 10000; ++i) n = c.add_node(n, "link", kFont);
        rows.push_back({"chain 10,000 deep", measure(c, runs), ms_since(t0)});
        c.destroy_all();
        t0 = Clock::now();
        ui::TreeNode* hub = c.add_node(nullptr, "star", kFont);
        for (int i = 0; i < 10000; ++i) c.add_node(hub, "ray", kFont);
        rows.push_back({"star of 10,000", measure(c, runs), ms_since(t0)});
    }
    c.destroy_all();
    // On disk this makes 1,003, 10,021 and 100,201 entries, counting the files, their directories
    // and the root.
    for (int dirs : {2, 20, 200}) {
        std::string root = generate(base, dirs, 500);
        double build = expand_real(root);
        rows.push_back({"real directories", measure(c, runs), build});
        // Only the middle size is plotted, while its tree is still on the canvas and after it has
        // been measured.
        if (dirs == 20) {
            w.font_size.set(1);
            W().plot_setup.scale.set(0);
            W().plot_setup.paper_format.set(4);
            W().plot_setup.destination.set(1);
            backend.answers.assign(100, 1);
            std::string ps = base + "/forest.ps";
            W().plot_setup.file_name.set(ps);
            double plot = timed(runs, [] { plexa::Plot_to_file(W().plot_setup); });
            // Empties the canvas so that the next plot holds no tree. The node count printed later
            // comes from the figures already saved in rows, and expand_real starts from an empty
            // canvas anyway.
            c.destroy_all();
            std::string empty_ps = base + "/empty.ps";
            W().plot_setup.file_name.set(empty_ps);
            plexa::Plot_to_file(W().plot_setup);
            std::vector<double> g, e;
            for (int r = 0; r < 3; ++r) {
                g.push_back(gs_ms(ps));
                e.push_back(gs_ms(empty_ps));
            }
            struct stat st {};
            stat(ps.c_str(), &st);
            std::printf("  plot of %zu nodes: %.2f ms to write %lld bytes", rows.back().f.nodes,
                        plot, static_cast<long long>(st.st_size));
            // A failure counts as -1 and sorts first, so of three runs two must fail to make the
            // median negative: -1, 40, 42 still gives 40.
            if (median(g) < 0)
                std::printf("; gs failed or missing\n");
            else
                std::printf("; gs renders it in %.1f ms, %.2f times its time on no tree\n",
                            median(g), median(g) / median(e));
        }
    }
    for (int n : {1000, 10000, 100000}) {
        c.destroy_all();
        auto t0 = Clock::now();
        synthetic(c, n);
        double build = ms_since(t0);
        rows.push_back({"synthetic", measure(c, runs), build});
    }
    // For example, a layout of 2 ms over 10,000 nodes prints as 200 ns per node.
    for (const Row& r : rows)
        std::printf("  %-24s %8zu %10.3f %9.1f %10.2f %9.1f %10.2f\n", r.name, r.f.nodes,
                    r.f.layout, r.f.layout * 1e6 / static_cast<double>(r.f.nodes),
                    r.f.layout / r.f.walk, r.build, r.f.paint * 1000);
    // Rows 0 and 1 are the chain and the star, 2 to 4 the real directories and 5 to 7 the
    // synthetic forests, each group growing about tenfold per row. Layout ratios near 10 mean
    // linear growth; a screen ratio near 1 means painting does not depend on the forest's size.
    for (size_t k : {size_t{2}, size_t{5}}) {
        std::printf(
            "  %s: layout t(10n)/t(n) %.2f and %.2f (one walk: %.2f and %.2f); "
            "screen at 10^5 / 10^3 %.2f\n",
            rows[k].name, rows[k + 1].f.layout / rows[k].f.layout,
            rows[k + 2].f.layout / rows[k + 1].f.layout, rows[k + 1].f.walk / rows[k].f.walk,
            rows[k + 2].f.walk / rows[k + 1].f.walk, rows[k + 2].f.paint / rows[k].f.paint);
    }

    // The canvas belongs to the windows, so c must not be used once they are destroyed. The
    // backend is a local of main and is unset after the windows that were created under it are
    // gone.
    c.destroy_all();
    plexa::destroy_windows();
    ui::set_backend(nullptr);
    std::filesystem::remove_all(base);
    return 0;
}
