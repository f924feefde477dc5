// Listing a directory of 9,999 entries (the most the File List shows) into the
// File List's list record, against `ls -l` and `ls -U` on the same directory
// in the same run. Runs alternate between the three so that a drift of the
// machine's speed hits all of them alike; the figures are medians and their
// ratios. A second listing into a list that already holds every row (the
// usual re-listing) is measured too: filling must not cost more when the list
// is full.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "filelist/listing.h"
#include "ui/list.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for the toolkit's item model: what a fill announces.
struct ModelStub : ui::ListView {
    int resets = 0, other = 0;
    void rows_reset() override { ++resets; }
    void rows_changed(int, int) override { ++other; }
    void rows_inserted(int, int) override { ++other; }
    void rows_removed(int, int) override { ++other; }
};

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A whole ls process, its output thrown away.
double time_ls(const char* flag, const std::string& dir) {
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        execlp("ls", "ls", flag, dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double ms = ms_since(t0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "ls %s failed\n", flag);
        std::exit(1);
    }
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    char tmpl[] = "/tmp/plexa-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    // 9,997 entries besides "." and "..": 300 directories, the rest files.
    char name[64];
    for (int i = 0; i < 9997; ++i) {
        std::snprintf(name, sizeof name, "/%s%05d", i < 300 ? "dir" : "file", (i * 7919) % 9997);
        std::string p = dir + name;
        if (i < 300)
            mkdir(p.c_str(), 0755);
        else
            close(open(p.c_str(), O_CREAT | O_WRONLY, 0644));
    }

    ui::List list{"file list", 12, 450};
    ModelStub model;
    list.view = &model;
    int count = 0;
    // Warm-up: the directory in the cache for everyone, the list at its size.
    time_ls("-l", dir);
    time_ls("-U", dir);
    if (plexa::add_name_to_list(list, dir, count) != plexa::kListed || count != 9997) {
        std::fprintf(stderr, "listing failed\n");
        return 1;
    }

    std::vector<double> empty_fill, full_fill, ls_l, ls_u;
    for (int r = 0; r < runs; ++r) {
        list.view = nullptr;
        list.clear();
        list.view = &model;
        model.resets = model.other = 0;
        auto t0 = Clock::now();
        plexa::add_name_to_list(list, dir, count);
        empty_fill.push_back(ms_since(t0));
        t0 = Clock::now();
        plexa::add_name_to_list(list, dir, count);
        full_fill.push_back(ms_since(t0));
        if (model.resets != 2 || model.other != 0) {
            std::fprintf(stderr, "a fill announced more than one reset\n");
            return 1;
        }
        ls_l.push_back(time_ls("-l", dir));
        ls_u.push_back(time_ls("-U", dir));
    }
    list.view = nullptr;
    std::filesystem::remove_all(dir);

    const double e = median(empty_fill), f = median(full_fill), l = median(ls_l), u = median(ls_u);
    std::printf("file list, 9,999 entries, %d runs (medians)\n", runs);
    std::printf("  into an empty list   %8.2f ms\n", e);
    std::printf("  into a full list     %8.2f ms\n", f);
    std::printf("  ls -l                %8.2f ms\n", l);
    std::printf("  ls -U                %8.2f ms\n", u);
    std::printf("  ratio full list / ls -l   %.2f\n", f / l);
    std::printf("  ratio full list / ls -U   %.2f\n", f / u);
    std::printf("  ratio full / empty list   %.2f\n", f / e);
    return 0;
}
