// The program's windows with their menus installed, but no shell: a
// temporary home (HOME and home_dir) and start-up directory, and helpers to
// read menus.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/globals.h"
#include "menus/menu_bar.h"
#include "support/fixtures.h"
#include "support/program_state.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace menus_test {

inline std::vector<std::string> labels(const ui::Menu& m, size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < m.items.size(); ++i) out.push_back(m.items[i].label);
    return out;
}

inline void make_dir(const std::string& path, mode_t mode = 0755) {
    ASSERT_EQ(mkdir(path.c_str(), mode), 0) << path;
}

class MenusTest : public plexa_test::ProgramStateTest {
protected:
    MenusTest() {
        plexa::home_dir = home.path();
        plexa::startup_dir = startup.path();
        setenv("HOME", home.path().c_str(), 1);
        g_windows = new Windows;
    }
    ~MenusTest() override { plexa::destroy_windows(); }
    Windows& w() { return W(); }
    // The base window's "move" icon hides the window's own move().
    void move_base(int x, int y) { static_cast<ui::Window&>(W().base).move(x, y); }
    const std::string& board() { return W().message_board.pane.text(); }

    plexa_test::TempDir home, startup;
};

}  // namespace menus_test
