// Shared test fixtures: the headless backend, and temporary directories.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/temp_files.h"
#include "ui/headless.h"

namespace plexa_test {

// Installs a fresh HeadlessBackend for the whole test program.
class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

ui::HeadlessBackend& headless();

}  // namespace plexa_test
