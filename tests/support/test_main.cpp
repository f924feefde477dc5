// Test entry: every test runs against the headless backend.
#include <gtest/gtest.h>

#include <csignal>

#include "support/desktop_sandbox.h"
#include "support/fixtures.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    // Documents the tests' commands open go to a desktop without applications,
    // never to the desktop of whoever runs the tests.
    plexa_test::DesktopSandbox quiet;
    ::testing::AddGlobalTestEnvironment(new plexa_test::HeadlessEnvironment);
    return RUN_ALL_TESTS();
}
