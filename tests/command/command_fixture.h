// The program's windows with a temporary home and start-up directory, without
// a shell: for the handlers whose effect is on the records and the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/globals.h"
#include "support/fixtures.h"
#include "support/program_state.h"
#include "ui/list.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/windows.h"

namespace plexa_test {

class CommandTest : public ProgramStateTest {
protected:
    CommandTest() {
        g_windows = new Windows;
        plexa::home_dir = home.path();
        plexa::startup_dir = startup.path();
        setenv("HOME", home.path().c_str(), 1);
    }
    ~CommandTest() override { plexa::destroy_windows(); }
    Windows& w() { return W(); }
    ui::List& history() { return W().history.list; }
    void set_rows(ui::List& list, const std::vector<std::string>& rows) {
        list.clear();
        for (const auto& r : rows) list.insert(-1, r);
    }

    TempDir home, startup;
};

inline std::vector<std::string> texts(const ui::List& list) {
    std::vector<std::string> out;
    for (const auto& r : list.rows()) out.push_back(r.text);
    return out;
}

}  // namespace plexa_test
