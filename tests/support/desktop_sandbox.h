// A desktop of the test's own for xdg-open: its configuration and data
// directories in a temporary directory, no desktop environment named (so
// xdg-open takes its generic road) and no browser variable. Made without
// handlers, xdg-open finds no application and opens nothing; record() makes
// a small recording application the default for the types given, set with
// xdg-mime as a user would. The environment it changes is put back by the
// ProgramSnapshot of the test (or stays, for the whole test program).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace plexa_test {

class DesktopSandbox {
public:
    DesktopSandbox() {
        mkdir(dir_.file("applications").c_str(), 0755);
        mkdir(dir_.file("config").c_str(), 0755);
        setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", dir_.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        setenv("XDG_DATA_DIRS", dir_.path().c_str(), 1);
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "BROWSER", "WAYLAND_DISPLAY"})
            unsetenv(name);
        // xdg-open looks for applications only with a display named; none is
        // opened, the name is enough. Without record() there is no handler.
        setenv("DISPLAY", ":97", 1);
    }

    // The recorder appends each argument it gets as a line to log().
    void record(const std::vector<std::string>& mime_types) {
        dir_.write("recorder",
                   "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done >> '" + log() + "'\n");
        chmod(dir_.file("recorder").c_str(), 0755);
        std::string types;
        for (const std::string& t : mime_types) types += t + ";";
        dir_.write("applications/plexa-recorder.desktop",
                   "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                       dir_.file("recorder") + " %u\nMimeType=" + types + "\n");
        std::string cmd = "xdg-mime default plexa-recorder.desktop";
        for (const std::string& t : mime_types) cmd += " " + t;
        if (std::system(cmd.c_str()) != 0) std::abort();
    }
    std::string log() const { return dir_.file("opened"); }

private:
    TempDir dir_;
};

}  // namespace plexa_test
