/*
 * Loads and saves the settings of kMore in a text file of their own. Loading looks each line's
 * name up in the table and hands the rest of the line to the control through set_from_setup_line;
 * saving walks the same table and builds the whole text before write_file_safely gets it. An entry
 * added to kMore is therefore both read and written with no other change.
 */
#include "settings/setup_more.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "files/line_file.h"
#include "files/safe_file.h"
#include "settings/setup_format.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

constexpr const char* kKeyword = "$PLEXA_SETUP_MORE";

const NamedSetting kMore[] = {
    // The family of the shell a remote login runs: how Set Display sets DISPLAY.
    {"remote_shell", [](Windows& w) -> ui::Control& { return w.remote_hosts.remote_shell; }},
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::span<const NamedSetting> more_settings() {
    return kMore;
}

std::string setup_more_path(const std::string& setup_path) {
    return setup_path + ".more";
}

int load_setup_more(const std::string& setup_path) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(setup_more_path(setup_path).c_str(), "r"));
    if (!f) return 0;
    std::string line;
    // An empty file counts as a wrong keyword, and either ends the load before a control is
    // touched.
    if (!read_line(f.get(), line) || line.find("PLEXA_SETUP_MORE") == std::string::npos) return -1;
    Windows& w = W();
    while (read_line(f.get(), line)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        // Only the first blank splits the line, so a value may hold blanks; "remote_shell 1" gives
        // "remote_shell" and "1". The view points into line and is good until the next read.
        const std::string_view name(line.data(), blank);
        for (const NamedSetting& s : kMore)
            if (name == s.name) set_from_setup_line(s.control(w), line.substr(blank + 1));
    }
    return 1;
}

int save_setup_more(const std::string& setup_path) {
    std::string text = std::string(kKeyword) + "\n";
    Windows& w = W();
    for (const NamedSetting& s : kMore)
        text += std::string(s.name) + " " + setup_line_of(s.control(w)) + "\n";
    return write_file_safely(setup_more_path(setup_path), text) ? 1 : 0;
}

}  // namespace plexa
