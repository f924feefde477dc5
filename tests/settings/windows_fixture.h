// The program's windows without the rest of start-up: enough for the setup
// file, whose loader and saver work on the window records alone.
#pragma once

#include <gtest/gtest.h>

#include "app/startup.h"
#include "support/program_state.h"
#include "ui/windows/windows.h"

namespace plexa_test {

class WindowsTest : public ProgramStateTest {
protected:
    WindowsTest() { g_windows = new Windows; }
    ~WindowsTest() override { plexa::destroy_windows(); }
    // Fresh windows: every control back at its built-in value.
    void reset_windows() {
        plexa::destroy_windows();
        g_windows = new Windows;
    }
    Windows& w() { return W(); }
};

}  // namespace plexa_test
