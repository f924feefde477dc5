// Shared test fixtures: the headless backend, temporary directories.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/headless.h"

namespace plexa_test {

// Installs a fresh HeadlessBackend for the whole test program.
class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

ui::HeadlessBackend& headless();

// A temporary directory removed (recursively) at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);

}  // namespace plexa_test
