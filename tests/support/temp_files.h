// Temporary directories and whole-file reads and writes for tests; nothing of
// the program, so tests of the pure rooms (text, files, term) use it too.
#pragma once

#include <string>

namespace plexa_test {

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
