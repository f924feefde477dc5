#include "ui/qt/idle_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ui::qt {

namespace {

struct Mapping {
    unsigned long start = 0, end = 0;
    bool candidate = false;  // read-only, private, of a file
    long rss_kb = 0;
    long own_kb = -1;  // Anonymous: the pages the process made its own
    long locked_kb = 0;
};

// "start-end perms offset dev inode path": a file's mapping has an inode
// and a path that is not a device's.
bool header(const char* line, Mapping& m) {
    char perms[8] = {};
    unsigned long inode = 0;
    int path_at = 0;
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %lu %n", &m.start, &m.end, perms, &inode, &path_at) <
        4)
        return false;
    const char* path = line + path_at;
    m.candidate = inode != 0 && perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p' &&
                  path[0] == '/' && std::strncmp(path, "/dev/", 5) != 0;
    return true;
}

bool field(const char* line, const char* name, long& kb) {
    size_t n = std::strlen(name);
    if (std::strncmp(line, name, n) != 0) return false;
    kb = std::strtol(line + n, nullptr, 10);
    return true;
}

size_t release(const Mapping& m) {
    if (!m.candidate || m.own_kb != 0 || m.locked_kb != 0 || m.rss_kb == 0) return 0;
    if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) != 0) return 0;
    return static_cast<size_t>(m.rss_kb) * 1024;
}

}  // namespace

size_t release_idle_file_pages() {
    FILE* f = std::fopen("/proc/self/smaps", "re");
    if (!f) return 0;
    size_t released = 0;
    Mapping m;
    bool have = false;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        if (field(line, "Rss:", m.rss_kb) || field(line, "Anonymous:", m.own_kb) ||
            field(line, "Locked:", m.locked_kb))
            continue;
        Mapping next;
        // Field lines start with a capital letter; a header with an address.
        if (line[0] >= 'A' && line[0] <= 'Z') continue;
        if (!header(line, next)) continue;
        if (have) released += release(m);
        m = next;
        have = true;
    }
    if (have) released += release(m);
    std::fclose(f);
    return released;
}

}  // namespace ui::qt
