/*
 * Puts fuzz input on disk, builds the windows once, and works out independently what a line reader
 * should deliver. Paths and files all lie under one directory, created on first use, which also
 * serves as the program's home. A failed check aborts the process, so a target can call these
 * helpers in sequence without testing for errors.
 */
#include "fuzz_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/globals.h"
#include "ui/headless.h"
#include "ui/list.h"
#include "ui/windows/windows.h"

namespace fuzz {

namespace {

// One directory a process: libFuzzer's parallel workers never share a file.
const std::string& scratch_dir() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string& dir = *new std::string([] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/plexa-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // Runs on a normal exit only: abort() skips exit handlers, so a failed check leaves the
        // directory behind.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch_dir(), ec);
        });
        return tmpl;
    }());
    return dir;
}

}  // namespace

std::string scratch_path(const std::string& name) {
    return scratch_dir() + "/" + name;
}

std::string scratch_file(const std::string& name, std::string_view content) {
    const std::string path = scratch_path(name);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    check(fd >= 0, "cannot make a scratch file");
    size_t done = 0;
    // write() may take fewer bytes than asked, so each pass resumes at done; empty content skips
    // the loop and leaves an empty file.
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        check(n > 0, "cannot write a scratch file");
        done += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Windows& windows() {
    if (!g_windows) {
        // Static because the backend is registered by address and must outlive this call.
        static ui::HeadlessBackend backend;
        ui::set_backend(&backend);
        plexa::home_dir = scratch_dir();
        plexa::startup_dir = scratch_dir();
        setenv("HOME", scratch_dir().c_str(), 1);
        // Rows in the fixed font must be told from rows in the default one.
        plexa::fixed_font = ui::Font::by_family(ui::Font::Fixed);
        g_windows = new Windows;
    }
    return W();
}

void check(bool ok, const char* why) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", why);
    std::abort();
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        // "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a". The views point into the
        // caller's buffer, which must outlive them.
        out.push_back(text.substr(0, nl));
        text.remove_prefix(nl == text.npos ? text.size() : nl + 1);
    }
    return out;
}

std::string as_read(std::string_view line) {
    // Without a NUL, find gives npos and the whole line stays. A 2000-byte line yields 1023 bytes,
    // and the rest is dropped.
    line = line.substr(0, line.find('\0'));
    return std::string(line.substr(0, 1023));
}

std::vector<std::string> texts(const ui::List& list) {
    std::vector<std::string> out;
    for (const ui::ListRow& r : list.rows()) out.push_back(r.text);
    return out;
}

}  // namespace fuzz
