// The program's windows without start-up, a temporary directory to list, and
// small helpers to build directory trees and read list rows.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "core/globals.h"
#include "support/fixtures.h"
#include "support/program_state.h"
#include "ui/list.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace filelist_test {

inline std::vector<std::string> texts(const ui::List& l) {
    std::vector<std::string> out;
    for (const auto& r : l.rows()) out.push_back(r.text);
    return out;
}

inline void touch(const std::string& path) {
    plexa_test::write_file(path, "");
}
inline void make_dir(const std::string& path) {
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
}

// Fills dir with files f0000 ... up to count entries besides "." and "..".
inline void fill_entries(const std::string& dir, int count, int from = 0) {
    char name[32];
    for (int i = from; i < from + count; ++i) {
        std::snprintf(name, sizeof name, "/f%05d", i);
        touch(dir + name);
    }
}

class WindowsTest : public plexa_test::ProgramStateTest {
protected:
    WindowsTest() { g_windows = new Windows; }
    ~WindowsTest() override { plexa::destroy_windows(); }
    Windows& w() { return W(); }
    FileListBrowser& fl() { return W().file_list; }
    const std::string& board() { return W().message_board.pane.text(); }

    plexa_test::TempDir tmp;
};

}  // namespace filelist_test

#include "core/click.h"

namespace filelist_test {

// Select presses on a clock of their own, far apart unless paired.
inline plexa::ClickEvent press_at(long usec_after_last = 10000000) {
    static long now_usec = 1000000000;
    now_usec += usec_after_last;
    plexa::ClickEvent e;
    e.select_press = true;
    e.sec = now_usec / 1000000;
    e.usec = now_usec % 1000000;
    return e;
}

}  // namespace filelist_test
