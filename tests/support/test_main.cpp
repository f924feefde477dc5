// Test entry: every test runs against the headless backend.
#include <gtest/gtest.h>

#include <csignal>

#include "support/fixtures.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::AddGlobalTestEnvironment(new plexa_test::HeadlessEnvironment);
    return RUN_ALL_TESTS();
}
